// Lookups from a chosen name back to its code, for the reverse lookup page:
// the contents of the province, city and county lists, and the prefix or code
// behind an entry. They read one table (the 2006 one in the program).
//
// Prefixes are GBK texts of 2 (province), 4 (city) or 6 (county) bytes, cut
// short only where the line they come from is shorter; an empty prefix means
// nothing was found. Byte positions below are those of RowText; a position
// beyond the end of a short line is empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "region/region_table.h"

namespace quenlay {

// RowName of each line with "0000" at positions 3-6, in table order.
std::vector<std::string> ProvinceNames(const RegionTable& table);

// Positions 1-2 of the last line whose RowText contains `name`.
std::string FindProvincePrefix(const RegionTable& table, std::string_view name);

// RowName of each line under the province (positions 1-2 equal the prefix)
// that is prefecture-level: positions 3-6 not "0000", positions 5-6 "00".
std::vector<std::string> CityNames(const RegionTable& table, std::string_view provincePrefix);

// Positions 1-4 of the last line whose positions 1-2 equal the province
// prefix and whose spaced text (ideographic spaces as ASCII spaces) contains
// `name`.
std::string FindCityPrefix(const RegionTable& table, std::string_view name, std::string_view provincePrefix);

// RowName of each line under the city (positions 1-4 equal the prefix) whose
// positions 5-6 are not "00".
std::vector<std::string> CountyNames(const RegionTable& table, std::string_view cityPrefix);

// Positions 1-6 of the last line whose positions 1-4 equal the city prefix and
// whose spaced text contains `name`.
std::string FindCountyCode(const RegionTable& table, std::string_view name, std::string_view cityPrefix);

// The code of a province that the table lists without any city (in the 2006
// list 台湾省, 香港特别行政区 and 澳门特别行政区): its own row's code, shown
// as soon as it is chosen. Nothing for a province with cities, or a prefix
// that no province row has.
std::optional<std::string> ProvinceCodeWithoutCities(const RegionTable& table, std::string_view provincePrefix);

// The full name of a chosen county: province, city and county joined with no
// separator, the city left out where it is 市辖区 or 县, which group a
// province's districts or counties and are no names.
std::string FullRegionName(std::string_view province, std::string_view city, std::string_view county);

}  // namespace quenlay
