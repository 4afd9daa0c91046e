// While Quenlay runs on Windows it holds a mutex of a fixed name, by which
// its installer and uninstaller (cmake/nsis/NSIS.template.in) find it and
// ask for it to be closed before they replace or remove its files, which
// Windows keeps while they are in use. Elsewhere nothing is done.
#pragma once

#ifdef _WIN32
// Takes the mutex "Global\Quenlay.Running" (seen from every session of the
// computer: the installer runs for the whole machine), or where that cannot
// be had "Local\Quenlay.Running" (this session). Windows lets it go when the
// program ends, however it ends.
void HoldRunningMutex();
#else
inline void HoldRunningMutex() {}
#endif
