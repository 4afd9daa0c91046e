// The start-up steps that the program and its start-up measurement share.
#pragma once

class QApplication;

// Sets the application title "Quenlay" and the program icon.
void SetUpApplication(QApplication& application);
