// The levels of an administrative division code, read from the first six
// bytes of a text (a code row's RowText, a lookup key or a typed entry).
//
// Positions count bytes from 1. A position beyond the end of a short text is
// empty, so a short text never has "0000" at positions 3-6 nor "00" at 5-6.
#pragma once

#include <cstddef>
#include <string_view>

namespace quenlay {

// text[first..last], 1-based and inclusive; shorter or empty where the text ends.
constexpr std::string_view Positions(std::string_view text, std::size_t first, std::size_t last) {
  return first <= text.size() ? text.substr(first - 1, last - first + 1) : std::string_view{};
}

// text[first..last] == expected, compared in place byte by byte: the name
// lookups ask this of every line of the table, where a call of the library's
// compare for two or four bytes would cost more than the comparison.
constexpr bool PositionsEqual(std::string_view text, std::size_t first, std::size_t last, std::string_view expected) {
  const std::string_view part = Positions(text, first, last);
  if (part.size() != expected.size()) return false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] != expected[i]) return false;
  }
  return true;
}

// A province-level code: digits 3-6 are "0000" (110000 北京市).
constexpr bool IsProvinceLevel(std::string_view code) { return PositionsEqual(code, 3, 6, "0000"); }

// A prefecture-level code: digits 5-6 are "00" and digits 3-6 are not "0000" (110100 市辖区).
constexpr bool IsPrefectureLevel(std::string_view code) {
  return !IsProvinceLevel(code) && PositionsEqual(code, 5, 6, "00");
}

// A county-level code: digits 5-6 are not "00" (110101 东城区).
constexpr bool IsCountyLevel(std::string_view code) { return !PositionsEqual(code, 5, 6, "00"); }

// Digits 3-4 are not "00": the code names something below its province. The
// lookups of a typed prefix ask this of city and county rows, so that 460000
// is no city of 46 and the Hainan rows 460001-460039 of the 1999 list are no
// counties.
constexpr bool IsBelowProvince(std::string_view code) { return !PositionsEqual(code, 3, 4, "00"); }

// A typed entry of more than four digits whose digits 5-6 are not "00" fixes
// a county: the prefix query page has no data for it unless a county is
// named. (The prefix lookup still takes no row with digits 3-4 "00" as a
// county, so an entry 460001 fixes a county that no list names.)
constexpr bool FixesCounty(std::string_view entry) { return entry.size() > 4 && IsCountyLevel(entry); }

}  // namespace quenlay
