#include "region/name_lookup.h"

#include <algorithm>

#include "region/gbk_text.h"

namespace quenlay {

namespace {

// RowText[first..last], 1-based and inclusive; shorter or empty where the text ends.
std::string_view Positions(std::string_view text, std::size_t first, std::size_t last) {
  return first <= text.size() ? text.substr(first - 1, last - first + 1) : std::string_view{};
}

// Positions(text, first, last) == expected, compared in place: the list
// filters run this on every line of the table.
bool PositionsEqual(std::string_view text, std::size_t first, std::size_t last, std::string_view expected) {
  const std::size_t begin = first - 1;
  const std::size_t end = std::min(last, text.size());
  if ((end > begin ? end - begin : 0) != expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (text[begin + i] != expected[i]) return false;
  }
  return true;
}

template <typename Keep>
std::vector<std::string> NamesOfLines(const RegionTable& table, Keep keep) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    if (keep(table.Text(i))) names.emplace_back(table.Name(i));
  }
  return names;
}

// Positions 1..`length` of the last line whose positions 1..`under.size()`
// equal `under` and whose spaced text, TrimText(ReplaceIdeographicSpaces(line)),
// contains `name`; empty when there is none. Every line is tested, the cheap
// position test first.
std::string LastUnderContaining(const RegionTable& table, std::string_view name, std::string_view under,
                                std::size_t length) {
  std::string result;
  std::string spaced;  // reused from line to line
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    const std::string_view text = table.Text(i);
    if (!PositionsEqual(text, 1, under.size(), under)) continue;
    spaced.clear();
    AppendReplacingIdeographicSpaces(spaced, table.Line(i));
    if (ContainsText(TrimText(spaced), name)) result = Positions(text, 1, length);
  }
  return result;
}

}  // namespace

std::vector<std::string> ProvinceNames(const RegionTable& table) {
  return NamesOfLines(table, [](std::string_view text) { return PositionsEqual(text, 3, 6, "0000"); });
}

std::string FindProvincePrefix(const RegionTable& table, std::string_view name) {
  // No line filter here, so one search over the whole text finds the lines.
  const std::vector<std::size_t> lines = table.LinesContaining(name);
  return lines.empty() ? std::string() : std::string(Positions(table.Text(lines.back()), 1, 2));
}

std::vector<std::string> CityNames(const RegionTable& table, std::string_view provincePrefix) {
  return NamesOfLines(table, [provincePrefix](std::string_view text) {
    return PositionsEqual(text, 1, 2, provincePrefix) && !PositionsEqual(text, 3, 6, "0000") &&
           PositionsEqual(text, 5, 6, "00");
  });
}

std::string FindCityPrefix(const RegionTable& table, std::string_view name, std::string_view provincePrefix) {
  return LastUnderContaining(table, name, provincePrefix, 4);
}

std::vector<std::string> CountyNames(const RegionTable& table, std::string_view cityPrefix) {
  return NamesOfLines(table, [cityPrefix](std::string_view text) {
    return PositionsEqual(text, 1, 4, cityPrefix) && !PositionsEqual(text, 5, 6, "00");
  });
}

std::string FindCountyCode(const RegionTable& table, std::string_view name, std::string_view cityPrefix) {
  return LastUnderContaining(table, name, cityPrefix, 6);
}

}  // namespace quenlay
