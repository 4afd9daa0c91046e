// The region tables compiled into the program: GBK bytes converted from the
// UTF-8 files in this folder when building, by tools/embed_gbk.cpp (the list
// of tables is in CMakeLists.txt). Each table is its text as it stands in the
// file, without a terminating NUL.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quenlay::embedded {

extern const char kTable2006[];
extern const std::size_t kTable2006Size;
extern const char kTable1999[];
extern const std::size_t kTable1999Size;
extern const char kTableHistory[];
extern const std::size_t kTableHistorySize;

// Every character outside ASCII that GBK holds in the form the core reads,
// in code point order, made by the same converter as the tables: the core's
// own GBK converter (region/gbk_codec.h) reads it.
struct GbkCharacter {
  char16_t codePoint;
  std::uint16_t gbk;  // lead byte * 256 + trail byte
};
extern const GbkCharacter kGbkCharacters[];
extern const std::size_t kGbkCharacterCount;

}  // namespace quenlay::embedded
