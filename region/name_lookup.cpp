#include "region/name_lookup.h"

#include "region/code_levels.h"
#include "region/gbk_codec.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

template <typename Keep>
std::vector<std::string> NamesOfLines(const RegionTable& table, Keep keep) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    if (keep(table.Text(i))) names.emplace_back(table.Name(i));
  }
  return names;
}

// Positions 1..`length` of the last line whose positions 1..`underLength`
// equal `under` and whose spaced text, TrimText(ReplaceIdeographicSpaces(line)),
// contains `name`; empty when there is none. Every line is tested, the cheap
// position test first.
std::string LastUnderContaining(const RegionTable& table, std::string_view name, std::string_view under,
                                std::size_t underLength, std::size_t length) {
  std::string result;
  std::string spaced;  // reused from line to line
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    const std::string_view text = table.Text(i);
    if (!PositionsEqual(text, 1, underLength, under)) continue;
    spaced.clear();
    AppendReplacingIdeographicSpaces(spaced, table.Line(i));
    if (ContainsText(TrimText(spaced), name)) result = Positions(text, 1, length);
  }
  return result;
}

}  // namespace

std::vector<std::string> ProvinceNames(const RegionTable& table) { return NamesOfLines(table, IsProvinceLevel); }

std::string FindProvincePrefix(const RegionTable& table, std::string_view name) {
  // No line filter here, so one search over the whole text finds the lines.
  const std::vector<std::size_t> lines = table.LinesContaining(name);
  return lines.empty() ? std::string() : std::string(Positions(table.Text(lines.back()), 1, 2));
}

std::vector<std::string> CityNames(const RegionTable& table, std::string_view provincePrefix) {
  return NamesOfLines(table, [provincePrefix](std::string_view text) {
    return PositionsEqual(text, 1, 2, provincePrefix) && IsPrefectureLevel(text);
  });
}

std::string FindCityPrefix(const RegionTable& table, std::string_view name, std::string_view provincePrefix) {
  return LastUnderContaining(table, name, provincePrefix, 2, 4);
}

std::vector<std::string> CountyNames(const RegionTable& table, std::string_view cityPrefix) {
  return NamesOfLines(table, [cityPrefix](std::string_view text) {
    return PositionsEqual(text, 1, 4, cityPrefix) && IsCountyLevel(text);
  });
}

std::string FindCountyCode(const RegionTable& table, std::string_view name, std::string_view cityPrefix) {
  return LastUnderContaining(table, name, cityPrefix, 4, 6);
}

std::optional<std::string> ProvinceCodeWithoutCities(const RegionTable& table, std::string_view provincePrefix) {
  if (provincePrefix.size() != 2) return std::nullopt;
  std::string code = std::string(provincePrefix) + "0000";
  if (table.FindCode(code) == table.LineCount() || !CityNames(table, provincePrefix).empty()) return std::nullopt;
  return code;
}

std::string FullRegionName(std::string_view province, std::string_view city, std::string_view county) {
  // City entries that group a province's districts or counties, not names.
  static const std::string kCityDistricts = GbkFromUtf16(u"市辖区");
  static const std::string kCounties = GbkFromUtf16(u"县");
  std::string name(province);
  if (city != kCityDistricts && city != kCounties) name += city;
  return name += county;
}

}  // namespace quenlay
