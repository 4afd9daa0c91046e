// The start-up steps that the program and its start-up measurement share.
#pragma once

class QApplication;

// Sets the application title "Quenlay" and the program icon, and loads Qt's
// own Chinese texts (context menus, box buttons).
void SetUpApplication(QApplication& application);
