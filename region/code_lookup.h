// Lookups from a code to its province, city and county names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "region/region_table.h"

namespace quenlay {

// Where a name was found.
enum class NameList : unsigned char { None, List2006, List1999, History };

struct NameSource {
  NameList List = NameList::None;
  // The years of the history span that gave the name; 0 for the two lists.
  int FirstYear = 0;
  int LastYear = 0;

  bool operator==(const NameSource&) const = default;
};

// A source in a few letters: "2006", "1999", "history:FIRST-LAST", or empty
// for no source. The batch checker writes it; tests and fuzzers print it.
std::string NameSourceText(const NameSource& source);

// Names found for a code, each empty when nothing was found, and where each
// came from.
struct RegionNames {
  std::string Province;
  std::string City;
  std::string County;
  NameSource ProvinceSource;
  NameSource CitySource;
  NameSource CountySource;

  bool operator==(const RegionNames&) const = default;
};

// Names of the six-digit address code of an ID number whose holder was born
// in `birthYear`. No level test: a ...0000 or ...00 code finds its province
// or city row again. The 2006 list first, the 1999 list for what it lacks,
// then the history, in the span that holds the birth year. A list's name
// that the history contradicts (RegionHistory::Contradicts: the history
// holds the code, never under that name) is replaced by the history's name
// for the birth year, and comes from the history like any such name.
RegionNames ResolveIdRegion(const RegionTables& tables, std::string_view code, int birthYear);

// The spans of the code history for each level of an ID number's address
// code (the keys ResolveIdRegion searches: province, city, county) and a
// holder born in `birthYear`, picked as ResolveIdRegion picks them; nullptr
// where the history holds no span. Whether the lists name a level does not
// depend on the year, and a level they leave unnamed takes its span's name:
// so two birth years with the same spans get the same names, which lets a
// front end that resolves many numbers remember names per code and spans
// instead of per code and year. Costs three binary searches, no table scan.
struct IdHistorySpans {
  const HistorySpan* Province = nullptr;
  const HistorySpan* City = nullptr;
  const HistorySpan* County = nullptr;

  bool operator==(const IdHistorySpans&) const = default;
};
IdHistorySpans HistorySpansForBirthYear(const RegionTables& tables, std::string_view code, int birthYear);

// The birth years at which HistorySpansForBirthYear may pick other spans
// for `code` than for the year before: the first year of each span of the
// three keys and the year after its last, in order, each once. From one of
// them to the next (and before the first, and from the last on) the spans
// stay the same, so a front end can pick them once for each such stretch.
std::vector<int> HistorySpanChangeYears(const RegionTables& tables, std::string_view code);

// Names of the 2 to 6 digits typed on the prefix query page. A level is named
// only when the entry really fixes it: the city row must have digits 3-4 other
// than "00", the county row digits 3-4 and 5-6 other than "00". A name that
// only the history knows, or that replaces a list's name the history
// contradicts, is its latest one.
RegionNames ResolvePrefixRegion(const RegionTables& tables, std::string_view entry);

// Why the prefix query page turns an entry down.
enum class PrefixRejection {
  TooShort,   // fewer than two bytes once trimmed
  NotDigits,  // a byte that is no digit
  NoData,     // no name at all, or no county where the entry fixes one (FixesCounty)
};

// The prefix query page's answer to a typed text: the names of the trimmed
// entry (ResolvePrefixRegion), or why there are none.
struct PrefixAnswer {
  std::optional<PrefixRejection> Rejection;
  RegionNames Names;  // empty with a rejection
};
PrefixAnswer QueryPrefix(const RegionTables& tables, std::string_view text);

// For a choice of the reverse lookup page, `name` as a code list gives it
// for `code`: nothing when the history does not contradict that name for
// that code; else every span under which the history holds the name (in
// code order; none when the history never has it), for the user to see
// which code the history gives that place.
std::optional<std::vector<HistorySpan>> HistoryOfChosenName(const RegionHistory& history, std::string_view code,
                                                            std::string_view name);

}  // namespace quenlay
