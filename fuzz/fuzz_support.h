// Shared pieces of the libFuzzer targets: failing with a readable message,
// hex dumps, and the reference's view of the compiled-in sources.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reference.h"
#include "region/embedded_tables.h"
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
#define FUZZ_CHECK(condition, detail)                                                  \
  do {                                                                                 \
    if (!(condition)) ::quenlay::fuzz::Fail(#condition, __FILE__, __LINE__, (detail)); \
  } while (false)

// The UTF-8 bytes of a code point: the targets' own encoder, written apart
// from the checker's (text/utf8.h), which some of them test.
inline std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The compiled-in texts, read the reference's way.
inline reference::Sources ReferenceSources() {
  return {reference::SplitLines(embedded::Table2006Text()), reference::SplitLines(embedded::Table1999Text()),
          reference::ReadSpans(embedded::TableHistoryText())};
}

// Checks that the table has the reference's lines, and that its readers give
// what the reference's do for each of them.
inline void CheckLineReaders(const RegionTable& table, const std::vector<std::string_view>& lines) {
  FUZZ_CHECK(table.LineCount() == lines.size(),
             "table of " + std::to_string(table.LineCount()) + " lines, expected " + std::to_string(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string detail = "line " + std::to_string(i) + ": " + Hex(lines[i]);
    FUZZ_CHECK(table.Line(i) == lines[i], detail);
    FUZZ_CHECK(table.Text(i) == reference::RowText(lines[i]), detail);
    FUZZ_CHECK(table.Code(i) == reference::RowCode(lines[i]), detail);
    FUZZ_CHECK(table.Name(i) == reference::RowName(lines[i]), detail);
    FUZZ_CHECK(table.IsBlank(i) == reference::RowText(lines[i]).empty(), detail);
    FUZZ_CHECK(RowName(lines[i]) == reference::RowName(lines[i]), detail);
  }
}

inline std::string Show(const NameSource& source) {
  const std::string text = NameSourceText(source);
  return text.empty() ? "-" : text;
}

inline std::string Show(const RegionNames& names) {
  return "[" + Hex(names.Province) + "] [" + Hex(names.City) + "] [" + Hex(names.County) + "] " +
         Show(names.ProvinceSource) + " " + Show(names.CitySource) + " " + Show(names.CountySource);
}

// Checks names looked up by the library against the reference's, exactly:
// the same texts from the same sources.
inline void CheckSameNames(const RegionNames& got, const RegionNames& expected, const std::string& what) {
  FUZZ_CHECK(got == expected, what + "\n  got      " + Show(got) + "\n  expected " + Show(expected));
}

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
