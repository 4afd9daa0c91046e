// Lookups from a code to its province, city and county names.
#pragma once

#include <string>
#include <string_view>

#include "region/region_table.h"

namespace quenlay {

// Names found for a code; each is empty when nothing was found.
struct RegionNames {
  std::string Province;
  std::string City;
  std::string County;

  bool operator==(const RegionNames&) const = default;
};

// Names of the six-digit address code of an ID number. No level test: a
// ...0000 or ...00 code finds its province or city row again.
RegionNames ResolveIdRegion(const RegionTables& tables, std::string_view code);

// Names of the 2 to 6 digits typed on the prefix query page. A level is named
// only when the entry really fixes it: the city row must have digits 3-4 other
// than "00", the county row digits 3-4 and 5-6 other than "00".
RegionNames ResolvePrefixRegion(const RegionTables& tables, std::string_view entry);

}  // namespace quenlay
