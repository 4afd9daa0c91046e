// What the build compiles into the core: the region tables, GBK bytes
// converted from the UTF-8 files in this folder by tools/embed_gbk.cpp, each
// its text as it stands in the file (declared in region/embedded_files.h,
// which the build writes from the list of tables in CMakeLists.txt); the
// list of countries made from Debian's iso-codes (kCountryNames, declared in
// the same file, read by region/country_names.h); and the table of the
// core's own GBK converter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "region/embedded_files.h"

namespace quenlay::embedded {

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
