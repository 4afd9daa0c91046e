// Shared pieces of the libFuzzer targets: failing with a readable message,
// hex dumps, reference walks over GBK character boundaries and an index of
// the region tables to check returned names against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "region/code_lookup.h"
#include "region/gbk_text.h"
#include "region/region_table.h"

namespace quenlay::fuzz {

inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char byte : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

[[noreturn]] inline void Fail(const char* condition, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "\n%s:%d: property violated: %s\n%s\n", file, line, condition, detail.c_str());
  std::abort();
}

// Aborts (a crash for libFuzzer) when `condition` is false; `detail` is any
// expression giving a std::string, evaluated only on failure.
#define FUZZ_CHECK(condition, detail)                                                      \
  do {                                                                                     \
    if (!(condition)) ::quenlay::fuzz::Fail(#condition, __FILE__, __LINE__, (detail)); \
  } while (false)

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Trims bytes up to 0x20 from both ends, written out again for comparison.
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// boundaries[p] is true where a character starts, walking from byte 0 with
// GbkCharLength; the end of the text is a boundary too.
inline std::vector<bool> Boundaries(std::string_view text) {
  std::vector<bool> boundaries(text.size() + 1);
  for (std::size_t p = 0; p < text.size(); p += GbkCharLength(text, p)) boundaries[p] = true;
  boundaries[text.size()] = true;
  return boundaries;
}

// RowText[first..last], 1-based and inclusive, shorter or empty where the text ends.
inline std::string_view Positions(std::string_view text, std::size_t first, std::size_t last) {
  return first <= text.size() ? text.substr(first - 1, last - first + 1) : std::string_view{};
}

// Checks that the table's fields of every line equal the free line readers
// applied to the raw line.
inline void CheckLineReaders(const RegionTable& table) {
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    const std::string_view line = table.Line(i);
    const std::string detail = "line " + std::to_string(i) + ": " + Hex(line);
    FUZZ_CHECK(table.Text(i) == RowText(line), detail);
    FUZZ_CHECK(table.Code(i) == RowCode(line), detail);
    FUZZ_CHECK(table.Name(i) == RowName(line), detail);
    FUZZ_CHECK(table.IsBlank(i) == RowText(line).empty(), detail);
  }
}

// Which (code, name) pairs the two tables hold, to check looked-up names.
class RegionIndex {
 public:
  explicit RegionIndex(const RegionTables& tables) {
    for (const RegionTable* table : {&tables.Table2006, &tables.Table1999}) {
      CheckLineReaders(*table);
      for (std::size_t i = 0; i < table->LineCount(); ++i) {
        codeNames_.emplace(table->Code(i), table->Name(i));
        if (table == &tables.Table1999) codes1999_.emplace(table->Code(i));
      }
    }
  }

  // Checks the names looked up for the code (or entry) `x`: each non-empty
  // name is RowName of a line of either table whose code is the level's key
  // (X[1..2] + "0000", X[1..4] + "00", X[1..6]) and passes the level's test;
  // an empty name means the 1999 table, the last one searched from its start,
  // has no such line. `prefixLevels` selects ResolvePrefixRegion's tests.
  void CheckNames(const RegionNames& names, std::string_view x, bool prefixLevels) const {
    const std::string keys[3] = {std::string(x.substr(0, 2)) + "0000", std::string(x.substr(0, 4)) + "00",
                                 std::string(x.substr(0, 6))};
    const std::string* found[3] = {&names.Province, &names.City, &names.County};
    for (int level = 0; level < 3; ++level) {
      const std::string& key = keys[level];
      const bool passes = key.size() == 6 && (!prefixLevels || level == 0 ||
                                              (key.substr(2, 2) != "00" && (level == 1 || key.substr(4, 2) != "00")));
      const std::string& name = *found[level];
      const std::string detail =
          "entry " + Hex(x) + ", level " + std::to_string(level) + ", key " + Hex(key) + ", name " + Hex(name);
      if (!name.empty()) {
        FUZZ_CHECK(passes && codeNames_.contains({key, name}), detail);
      } else {
        FUZZ_CHECK(!(passes && codes1999_.contains(key)), detail);
      }
    }
  }

 private:
  std::set<std::pair<std::string, std::string>> codeNames_;
  std::set<std::string> codes1999_;
};

// The check character of 17 digits by ISO 7064 MOD 11-2, computed apart from
// the library: with weights 2^(18-i), the 18 values must sum to 1 mod 11.
inline char CheckCharacter(std::string_view seventeenDigits) {
  int sum = 0;
  for (char digit : seventeenDigits) sum = (sum + (digit - '0')) * 2 % 11;
  const int value = (12 - sum) % 11;
  return value == 10 ? 'X' : static_cast<char>('0' + value);
}

inline bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace quenlay::fuzz
