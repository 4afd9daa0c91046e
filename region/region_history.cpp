#include "region/region_history.h"

#include <algorithm>
#include <iterator>

#include "region/digits.h"
#include "region/embedded_tables.h"

namespace quenlay {

namespace {

// A span from one line "CODE\tYYYY\tYYYY\tNAME" (six and four digits, read
// at their fixed places), or nothing for a line of another form.
std::optional<HistorySpan> ParseSpan(std::string_view line) {
  if (line.size() <= 17 || line[6] != '\t' || line[11] != '\t' || line[16] != '\t') return std::nullopt;
  const auto code = DigitsValue(line.substr(0, 6));
  const auto first = DigitsValue(line.substr(7, 4));
  const auto last = DigitsValue(line.substr(12, 4));
  const std::string_view name = line.substr(17);
  if (!code || !first || !last || *first > *last || name.find('\t') != std::string_view::npos) return std::nullopt;
  return HistorySpan{*code, static_cast<std::uint16_t>(*first), static_cast<std::uint16_t>(*last), name};
}

bool ByCodeThenYear(const HistorySpan& a, const HistorySpan& b) {
  return a.Code != b.Code ? a.Code < b.Code : a.FirstYear < b.FirstYear;
}

}  // namespace

std::optional<std::uint32_t> CodeNumber(std::string_view code) {
  return code.size() == 6 ? DigitsValue(code) : std::nullopt;
}

RegionHistory::RegionHistory(std::string_view text) {
  spans_.reserve(text.size() / 24);  // about the length of a line
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    if (const auto span = ParseSpan(text.substr(begin, end - begin))) spans_.push_back(*span);
    begin = end + 1;
  }
  // The lookups search by code; keep them right even for text out of order.
  if (!std::is_sorted(spans_.begin(), spans_.end(), ByCodeThenYear)) {
    std::stable_sort(spans_.begin(), spans_.end(), ByCodeThenYear);
  }
}

std::span<const HistorySpan> RegionHistory::SpansOf(std::string_view code) const {
  const std::optional<std::uint32_t> number = CodeNumber(code);
  if (!number) return {};
  return SpansOf(*number);
}

std::span<const HistorySpan> RegionHistory::SpansOf(std::uint32_t code) const {
  const auto first = std::lower_bound(spans_.begin(), spans_.end(), code,
                                      [](const HistorySpan& span, std::uint32_t n) { return span.Code < n; });
  auto last = first;
  while (last != spans_.end() && last->Code == code) ++last;
  return {first, last};
}

const HistorySpan* RegionHistory::SpanForBirthYear(std::string_view code, int year) const {
  const std::optional<std::uint32_t> number = CodeNumber(code);
  return number ? SpanForBirthYear(*number, year) : nullptr;
}

const HistorySpan* RegionHistory::SpanForBirthYear(std::uint32_t code, int year) const {
  const std::span<const HistorySpan> spans = SpansOf(code);
  if (spans.empty()) return nullptr;
  for (const HistorySpan& span : spans) {
    if (span.FirstYear <= year && year <= span.LastYear) return &span;
  }
  for (const HistorySpan& span : spans) {
    if (span.FirstYear > year) return &span;
  }
  return &spans.back();
}

const HistorySpan* RegionHistory::LatestSpan(std::string_view code) const {
  const std::span<const HistorySpan> spans = SpansOf(code);
  return spans.empty() ? nullptr : &spans.back();
}

bool IsListName(std::string_view name, std::string_view listName) {
  std::size_t matched = 0;
  bool asterisk = false;
  for (char c : listName) {
    if (c == ' ') continue;
    if (asterisk) return false;  // something after the "*": it was no trailing one
    if (matched < name.size() && c == name[matched]) {
      ++matched;
    } else if (c == '*' && matched == name.size()) {
      asterisk = true;
    } else {
      return false;
    }
  }
  return matched == name.size();
}

bool RegionHistory::Contradicts(std::string_view code, std::string_view listName) const {
  const std::span<const HistorySpan> spans = SpansOf(code);
  return !spans.empty() && std::none_of(spans.begin(), spans.end(), [listName](const HistorySpan& span) {
    return IsListName(span.Name, listName);
  });
}

std::vector<HistorySpan> RegionHistory::SpansNamed(std::string_view listName) const {
  std::vector<HistorySpan> named;
  std::copy_if(spans_.begin(), spans_.end(), std::back_inserter(named),
               [listName](const HistorySpan& span) { return IsListName(span.Name, listName); });
  return named;
}

RegionHistory LoadRegionHistory() { return RegionHistory(embedded::TableHistoryText()); }

}  // namespace quenlay
