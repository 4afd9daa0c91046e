// Quenlay start-up: initialise the application, set its title, create the
// window (which loads the region tables) and run until it is closed.
#include <QApplication>
#include <QIcon>

#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QLatin1String(TForm1::kApplicationTitle));
  QApplication::setApplicationDisplayName(QLatin1String(TForm1::kApplicationTitle));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.ico")));
  TForm1 form;
  form.show();
  return QApplication::exec();
}
