#include "ui/application.h"

#include <QApplication>
#include <QIcon>

#include "ui/Unit1.h"

void SetUpApplication(QApplication& application) {
  const QString title = QLatin1String(TForm1::kApplicationTitle);
  application.setApplicationName(title);
  application.setApplicationDisplayName(title);
  application.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
}
