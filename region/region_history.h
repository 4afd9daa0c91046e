// The code history: every county-level-and-above code in use at the end of
// any year the data set covers (its first line names them), with the years it
// carried each name. It names the codes that neither code list holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenlay {

// One name of a code and the years it was in use with that name.
struct HistorySpan {
  std::uint32_t Code = 0;  // the six digits as a number
  std::uint16_t FirstYear = 0;
  std::uint16_t LastYear = 0;
  std::string_view Name;  // GBK, as published, with no spaces
};

// The spans, read in place from text that lives as long as the history: one
// span a line, "CODE<TAB>FIRST<TAB>LAST<TAB>NAME" (six digits, four digits,
// four digits), lines separated by LF,
// sorted by code and then by year; lines that are not of that form (the
// "#" header) are skipped. A code's spans never overlap; a gap between two
// means the code was out of use, and it may have come back as another place.
class RegionHistory {
 public:
  RegionHistory() = default;  // knows no code
  explicit RegionHistory(std::string_view text);

  std::size_t SpanCount() const { return spans_.size(); }
  const std::vector<HistorySpan>& Spans() const { return spans_; }

  // The spans of a six-digit code, in year order; none for anything else.
  std::span<const HistorySpan> SpansOf(std::string_view code) const;
  // The same for the code's number (CodeNumber).
  std::span<const HistorySpan> SpansOf(std::uint32_t code) const;

  // The span that names `code` for a holder born in `year`: the span holding
  // the year; else the first that starts after it (a number is issued after
  // birth); else the last. Nothing when the code has no span.
  const HistorySpan* SpanForBirthYear(std::string_view code, int year) const;
  const HistorySpan* SpanForBirthYear(std::uint32_t code, int year) const;
  // The last span of `code`, its latest name; nothing when it has none.
  const HistorySpan* LatestSpan(std::string_view code) const;

  // Whether the history holds `code` but never under `listName`, a name as
  // a code list gives it (RowName): the history then contradicts the list,
  // which names another place. Compared as IsListName compares.
  bool Contradicts(std::string_view code, std::string_view listName) const;
  // Every span whose name is `listName` compared in the same way, in code
  // and year order. Scans all spans.
  std::vector<HistorySpan> SpansNamed(std::string_view listName) const;

 private:
  std::vector<HistorySpan> spans_;
};

// Whether a list's name is the history's `name`: the same once the list's
// spaces (it pads names with them) and a trailing "*" (the 2006 list's mark
// of a late change) are left out. Compared in place, with no copy: every ID
// number's query asks this of its list names.
bool IsListName(std::string_view name, std::string_view listName);

// The number of six ASCII digits, or nothing for any other text.
std::optional<std::uint32_t> CodeNumber(std::string_view code);

// The history compiled into the program.
RegionHistory LoadRegionHistory();

}  // namespace quenlay
