// A Windows program's arguments as UTF-16, read again from the wide command
// line: argv holds them in the system's ANSI code page, which loses file and
// column names outside it. Windows only.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

namespace quenlay {

// Every argument, the program's name first; empty if Windows cannot split
// the command line.
inline std::vector<std::wstring> WideArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    arguments.assign(wide, wide + count);
    LocalFree(wide);
  }
  return arguments;
}

}  // namespace quenlay
#endif
