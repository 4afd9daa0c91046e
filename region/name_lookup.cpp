#include "region/name_lookup.h"

namespace quenlay {

namespace {

// RowText[first..last], 1-based and inclusive; shorter or empty where the text ends.
std::string_view Positions(std::string_view text, std::size_t first, std::size_t last) {
  return first <= text.size() ? text.substr(first - 1, last - first + 1) : std::string_view{};
}

template <typename Keep>
std::vector<std::string> NamesOfLines(const RegionTable& table, Keep keep) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    if (keep(table.Text(i))) names.emplace_back(table.Name(i));
  }
  return names;
}

// Positions 1..`length` of the last line that contains `name` (in `form`) and
// whose positions 1..`under.size()` equal `under`; empty when there is none.
std::string LastContaining(const RegionTable& table, std::string_view name, RegionTable::SearchForm form,
                           std::string_view under, std::size_t length) {
  std::string result;
  for (std::size_t index : table.LinesContaining(name, form)) {
    const std::string_view text = table.Text(index);
    if (Positions(text, 1, under.size()) == under) result = Positions(text, 1, length);
  }
  return result;
}

}  // namespace

std::vector<std::string> ProvinceNames(const RegionTable& table) {
  return NamesOfLines(table, [](std::string_view text) { return Positions(text, 3, 6) == "0000"; });
}

std::string FindProvincePrefix(const RegionTable& table, std::string_view name) {
  return LastContaining(table, name, RegionTable::SearchForm::RowText, {}, 2);
}

std::vector<std::string> CityNames(const RegionTable& table, std::string_view provincePrefix) {
  return NamesOfLines(table, [provincePrefix](std::string_view text) {
    return Positions(text, 1, 2) == provincePrefix && Positions(text, 3, 6) != "0000" && Positions(text, 5, 6) == "00";
  });
}

std::string FindCityPrefix(const RegionTable& table, std::string_view name, std::string_view provincePrefix) {
  return LastContaining(table, name, RegionTable::SearchForm::SpacedText, provincePrefix, 4);
}

std::vector<std::string> CountyNames(const RegionTable& table, std::string_view cityPrefix) {
  return NamesOfLines(table, [cityPrefix](std::string_view text) {
    return Positions(text, 1, 4) == cityPrefix && Positions(text, 5, 6) != "00";
  });
}

std::string FindCountyCode(const RegionTable& table, std::string_view name, std::string_view cityPrefix) {
  return LastContaining(table, name, RegionTable::SearchForm::SpacedText, cityPrefix, 6);
}

}  // namespace quenlay
