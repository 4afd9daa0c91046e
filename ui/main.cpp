// Quenlay start-up: show the installer that it runs (Windows), initialise
// the application, set its title, create the window (which loads the region
// tables) and run until it is closed.
#include <QApplication>

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/running_mutex.h"

int main(int argc, char* argv[]) {
  HoldRunningMutex();
  QApplication application(argc, argv);
  SetUpApplication(application);
  TForm1 form;
  form.show();
  return QApplication::exec();
}
