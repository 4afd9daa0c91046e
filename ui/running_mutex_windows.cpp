#include "ui/running_mutex.h"

#include <windows.h>

void HoldRunningMutex() {
  // A second Quenlay opens the same mutex; one of another user, whose mutex
  // this user may not open, is found by the installer all the same. The
  // handle is never closed.
  if (CreateMutexW(nullptr, FALSE, L"Global\\Quenlay.Running") == nullptr)
    CreateMutexW(nullptr, FALSE, L"Local\\Quenlay.Running");
}
