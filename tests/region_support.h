// What the region tests share: a line of the names a lookup gives and where
// each came from, "北京市 | 市辖区 | 东城区 | 2006 2006 2006".
#pragma once

#include <string>

#include "gbk.h"
#include "region/code_lookup.h"

namespace quenlay::test_support {

// Where a name came from: NameSourceText, or "-" for no name.
inline std::string SourceText(const NameSource& source) {
  const std::string text = NameSourceText(source);
  return text.empty() ? "-" : text;
}

inline std::string Show(const RegionNames& n) {
  using test::Utf8;
  return Utf8(n.Province) + " | " + Utf8(n.City) + " | " + Utf8(n.County) + " | " + SourceText(n.ProvinceSource) + " " +
         SourceText(n.CitySource) + " " + SourceText(n.CountySource);
}

}  // namespace quenlay::test_support
