#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include "ui/build_info.h"

void SetUpApplication(QApplication& application) {
  const QString title = QLatin1String(quenlay::build::kProductName);
  // The name only: a display name would be added to every window title the
  // platform shows ("确认 — Quenlay"), and the boxes' captions must stay as set.
  application.setApplicationName(title);
  application.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
  // Qt's own texts in Chinese on any system, from the translation compiled in.
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm"))) application.installTranslator(translator);
}
