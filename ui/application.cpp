#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>

#include "ui/build_info.h"
#include "ui/gbk_qt.h"
#include "ui/texts.h"

bool SetUpApplication(QApplication& application) {
  const QString title = QLatin1String(quenlay::build::kProductName);
  application.setApplicationName(title);
  application.setApplicationDisplayName(title);
  application.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
  if (quenlay::GbkAvailable()) return true;
  std::fprintf(stderr, "%s: this Qt build cannot convert GBK (code page 936); Qt needs ICU for it.\n",
               quenlay::build::kProductName);
  QMessageBox::critical(nullptr, title, QString::fromUtf8(quenlay::texts::kNoGbk.data(),
                                                          static_cast<qsizetype>(quenlay::texts::kNoGbk.size())));
  return false;
}
