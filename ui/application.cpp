#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

#include "ui/build_info.h"
#include "ui/gbk_qt.h"
#include "ui/texts.h"

bool SetUpApplication(QApplication& application) {
  const QString title = QLatin1String(quenlay::build::kProductName);
  // The name only: a display name would be added to every window title the
  // platform shows ("确认 — Quenlay"), and the boxes' captions must stay as set.
  application.setApplicationName(title);
  application.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
  // Qt's own texts in Chinese on any system, from the translation compiled in.
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm"))) application.installTranslator(translator);
  if (quenlay::GbkAvailable()) return true;
  std::fprintf(stderr, "%s: this Qt build cannot convert GBK (code page 936); Qt needs ICU for it.\n",
               quenlay::build::kProductName);
  QMessageBox::critical(nullptr, title, QString::fromUtf8(quenlay::texts::kNoGbk.data(),
                                                          static_cast<qsizetype>(quenlay::texts::kNoGbk.size())));
  return false;
}
