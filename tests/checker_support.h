// What the tests of quenlay-check's parts share: the day they take as today
// and the region sources.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "checker/platform.h"
#include "idnumber/check_digit.h"
#include "region/region_table.h"

namespace quenlay::checker::test_support {

// 2024-06-30, as the fixture runs pass with --today.
inline constexpr int kToday = 20240630;

inline const RegionTables& Tables() {
  static const RegionTables tables = LoadRegionTables();
  return tables;
}

// A temporary file for a run's standard streams: the platform's, as the
// program makes its own (std::tmpfile on Windows tries the root of the
// drive, and tests that run side by side under Wine may find no name there).
inline std::FILE* TemporaryFile() {
  std::string error;
  std::FILE* file = OpenTemporaryFile(error);
  if (!file) {
    std::fprintf(stderr, "no temporary file: %s\n", error.c_str());
    std::abort();
  }
  return file;
}

// Seventeen digits and their check character.
inline std::string WithCheck(const std::string& seventeen) { return seventeen + CalcCheckDigit(seventeen); }

}  // namespace quenlay::checker::test_support
