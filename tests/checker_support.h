// What the tests of quenlay-check's parts share: the day they take as today
// and the region sources.
#pragma once

#include <string>

#include "idnumber/check_digit.h"
#include "region/region_table.h"

namespace quenlay::checker::test_support {

// 2024-06-30, as the fixture runs pass with --today.
inline constexpr int kToday = 20240630;

inline const RegionTables& Tables() {
  static const RegionTables tables = LoadRegionTables();
  return tables;
}

// Seventeen digits and their check character.
inline std::string WithCheck(const std::string& seventeen) { return seventeen + CalcCheckDigit(seventeen); }

}  // namespace quenlay::checker::test_support
