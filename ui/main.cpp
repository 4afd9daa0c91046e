// Quenlay start-up: initialise the application, set its title, create the
// window (which loads the region tables) and run until it is closed.
#include <QApplication>

#include "ui/Unit1.h"
#include "ui/application.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  SetUpApplication(application);
  TForm1 form;
  form.show();
  return QApplication::exec();
}
