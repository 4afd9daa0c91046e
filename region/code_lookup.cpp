#include "region/code_lookup.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "region/code_levels.h"
#include "region/digits.h"
#include "region/gbk_text.h"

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
  return {std::string(x.substr(0, 2)) + "0000", std::string(x.substr(0, 4)) + "00", std::string(x.substr(0, 6))};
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

// One level of the result: its name and source, its key and its level test.
struct Level {
  std::string& name;
  NameSource& source;
  const std::string& key;
  LevelTest test;

  void Take(std::string found, NameSource from) const {
    name = std::move(found);
    source = from;
  }
};

// Fills an empty name from the first matching line of the 1999 table, scanned from line 0.
void FillFrom1999(const Level& level, const RegionTable& table) {
  if (!level.name.empty()) return;
  const std::size_t index = Scan(table, level.key, 0, level.test);
  if (index < table.LineCount()) level.Take(table.Name(index), {NameList::List1999});
}

// Fills an empty name from the history: the span for the birth year, or the
// latest span when there is no year.
void FillFromHistory(const Level& level, const RegionHistory& history, std::optional<int> birthYear) {
  if (!level.name.empty() || !level.test(level.key)) return;
  const HistorySpan* span = birthYear ? history.SpanForBirthYear(level.key, *birthYear) : history.LatestSpan(level.key);
  if (span) level.Take(std::string(span->Name), {NameList::History, span->FirstYear, span->LastYear});
}

// A name the lists gave for a code the history holds but never under that
// name belongs to another place: the history's name replaces it.
void ReplaceContradicted(const Level& level, const RegionHistory& history, std::optional<int> birthYear) {
  if (level.source.List != NameList::List2006 && level.source.List != NameList::List1999) return;
  if (!history.Contradicts(level.key, level.name)) return;
  level.name.clear();
  FillFromHistory(level, history, birthYear);
}

RegionNames Resolve(const RegionTables& tables, std::string_view x, LevelTest cityTest, LevelTest countyTest,
                    std::optional<int> birthYear) {
  const Keys keys = MakeKeys(x);
  const RegionTable& primary = tables.Table2006;
  RegionNames names;
  const Level levels[] = {{names.Province, names.ProvinceSource, keys.province, AnyLevel},
                          {names.City, names.CitySource, keys.city, cityTest},
                          {names.County, names.CountySource, keys.county, countyTest}};

  // One cursor shared by the three searches: each starts where the previous
  // one found its row, or past the end when that one found nothing.
  std::size_t cursor = 0;
  for (const Level& level : levels) {
    cursor = Scan(primary, level.key, cursor, level.test);
    if (cursor < primary.LineCount()) level.Take(primary.Name(cursor), {NameList::List2006});
  }
  // Names the 2006 table did not yield come from the 1999 table, each from
  // its own scan starting at line 0, and then from the history.
  for (const Level& level : levels) FillFrom1999(level, tables.Table1999);
  for (const Level& level : levels) ReplaceContradicted(level, tables.History, birthYear);
  for (const Level& level : levels) FillFromHistory(level, tables.History, birthYear);
  return names;
}

}  // namespace

std::string NameSourceText(const NameSource& source) {
  switch (source.List) {
    case NameList::None: return {};
    case NameList::List2006: return "2006";
    case NameList::List1999: return "1999";
    case NameList::History:
      return "history:" + std::to_string(source.FirstYear) + "-" + std::to_string(source.LastYear);
  }
  return {};
}

RegionNames ResolveIdRegion(const RegionTables& tables, std::string_view code, int birthYear) {
  return Resolve(tables, code, AnyLevel, AnyLevel, birthYear);
}

IdHistorySpans HistorySpansForBirthYear(const RegionTables& tables, std::string_view code, int birthYear) {
  const RegionHistory& history = tables.History;
  const Keys keys = MakeKeys(code);
  return {history.SpanForBirthYear(keys.province, birthYear), history.SpanForBirthYear(keys.city, birthYear),
          history.SpanForBirthYear(keys.county, birthYear)};
}

std::vector<int> HistorySpanChangeYears(const RegionTables& tables, std::string_view code) {
  const Keys keys = MakeKeys(code);
  std::vector<int> years;
  for (const std::string* key : {&keys.province, &keys.city, &keys.county}) {
    for (const HistorySpan& span : tables.History.SpansOf(*key)) {
      years.push_back(span.FirstYear);
      years.push_back(span.LastYear + 1);
    }
  }
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  return years;
}

RegionNames ResolvePrefixRegion(const RegionTables& tables, std::string_view entry) {
  return Resolve(tables, entry, IsCityOfEntry, IsCountyOfEntry, std::nullopt);
}

PrefixAnswer QueryPrefix(const RegionTables& tables, std::string_view text) {
  PrefixAnswer answer;
  const std::string_view entry = TrimText(text);
  if (entry.size() < 2) {
    answer.Rejection = PrefixRejection::TooShort;
  } else if (!AllDigits(entry)) {
    answer.Rejection = PrefixRejection::NotDigits;
  } else {
    RegionNames names = ResolvePrefixRegion(tables, entry);
    const bool noCounty = TrimText(names.County).empty();
    if ((noCounty && TrimText(names.Province).empty() && TrimText(names.City).empty()) ||
        (noCounty && FixesCounty(entry))) {
      answer.Rejection = PrefixRejection::NoData;
    } else {
      answer.Names = std::move(names);
    }
  }
  return answer;
}

std::optional<std::vector<HistorySpan>> HistoryOfChosenName(const RegionHistory& history, std::string_view code,
                                                            std::string_view name) {
  if (!history.Contradicts(code, name)) return std::nullopt;
  return history.SpansNamed(name);
}

}  // namespace quenlay
