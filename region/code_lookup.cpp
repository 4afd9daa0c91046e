#include "region/code_lookup.h"

#include "region/code_levels.h"

namespace quenlay {

namespace {

// The level tests of the prefix page: a city row must name something below
// its province, a county row must also be county-level.
using LevelTest = bool (*)(std::string_view);
bool AnyLevel(std::string_view) { return true; }
bool IsCityOfEntry(std::string_view code) { return IsBelowProvince(code); }
bool IsCountyOfEntry(std::string_view code) { return IsBelowProvince(code) && IsCountyLevel(code); }

struct Keys {
  std::string province;  // X[1..2] + "0000"
  std::string city;      // X[1..4] + "00"
  std::string county;    // X[1..6]
};

Keys MakeKeys(std::string_view x) {
  return {std::string(x.substr(0, 2)) + "0000", std::string(x.substr(0, 4)) + "00",
          std::string(x.substr(0, 6))};
}

// The first line at or after `from` whose RowCode equals `key` and passes the
// level test; a matching line that fails the test is passed over. Returns
// LineCount() when there is none.
std::size_t Scan(const RegionTable& table, std::string_view key, std::size_t from, LevelTest test) {
  std::size_t index = table.FindCode(key, from);
  while (index < table.LineCount() && !test(table.Code(index))) {
    index = table.FindCode(key, index + 1);
  }
  return index;
}

// Fills an empty name from the first matching line of `table`, scanned from line 0.
void FillFromFallback(std::string& name, const RegionTable& table, std::string_view key, LevelTest test) {
  if (!name.empty()) return;
  const std::size_t index = Scan(table, key, 0, test);
  if (index < table.LineCount()) name = table.Name(index);
}

RegionNames Resolve(const RegionTables& tables, std::string_view x, LevelTest cityTest,
                    LevelTest countyTest) {
  const Keys keys = MakeKeys(x);
  const RegionTable& primary = tables.Table2006;
  RegionNames names;

  // One cursor shared by the three searches: each starts where the previous
  // one found its row, or past the end when that one found nothing.
  std::size_t cursor = Scan(primary, keys.province, 0, AnyLevel);
  if (cursor < primary.LineCount()) names.Province = primary.Name(cursor);
  cursor = Scan(primary, keys.city, cursor, cityTest);
  if (cursor < primary.LineCount()) names.City = primary.Name(cursor);
  cursor = Scan(primary, keys.county, cursor, countyTest);
  if (cursor < primary.LineCount()) names.County = primary.Name(cursor);

  // Names the 2006 table did not yield come from the 1999 table, each from
  // its own scan starting at line 0.
  FillFromFallback(names.Province, tables.Table1999, keys.province, AnyLevel);
  FillFromFallback(names.City, tables.Table1999, keys.city, cityTest);
  FillFromFallback(names.County, tables.Table1999, keys.county, countyTest);
  return names;
}

}  // namespace

RegionNames ResolveIdRegion(const RegionTables& tables, std::string_view code) {
  return Resolve(tables, code, AnyLevel, AnyLevel);
}

RegionNames ResolvePrefixRegion(const RegionTables& tables, std::string_view entry) {
  return Resolve(tables, entry, IsCityOfEntry, IsCountyOfEntry);
}

}  // namespace quenlay
