// The start-up steps that the program and its start-up measurement share.
#pragma once

class QApplication;

// Sets the application title "Quenlay" and the program icon, loads Qt's own
// Chinese texts (context menus, box buttons), and checks that this Qt build
// converts GBK. When it does not, says so (on standard error and in a box)
// and returns false: the program must then stop.
bool SetUpApplication(QApplication& application);
