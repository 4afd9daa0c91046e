#include "region/region_history.h"

#include <algorithm>

#include "region/embedded_tables.h"

namespace quenlay {

namespace {

// The number of the ASCII digits of `text` (at most 9), or nothing when it
// is empty or holds anything else.
std::optional<std::uint32_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::uint32_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return number;
}

// Splits off the text before the next `separator`; nothing when there is none.
std::optional<std::string_view> Field(std::string_view& rest, char separator) {
  const std::size_t end = rest.find(separator);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view field = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  return field;
}

// A span from one line, or nothing for a line of another form.
std::optional<HistorySpan> ParseSpan(std::string_view line) {
  std::string_view rest = line;
  const auto code = Field(rest, '\t');
  const auto first = Field(rest, '\t');
  const auto last = Field(rest, '\t');
  if (!last || rest.empty() || rest.find('\t') != std::string_view::npos) return std::nullopt;
  const auto codeNumber = CodeNumber(*code);
  const auto firstYear = Number(*first);
  const auto lastYear = Number(*last);
  if (!codeNumber || !firstYear || !lastYear || *firstYear > *lastYear || *lastYear > 0xFFFF) return std::nullopt;
  return HistorySpan{*codeNumber, static_cast<std::uint16_t>(*firstYear), static_cast<std::uint16_t>(*lastYear), rest};
}

bool ByCodeThenYear(const HistorySpan& a, const HistorySpan& b) {
  return a.Code != b.Code ? a.Code < b.Code : a.FirstYear < b.FirstYear;
}

}  // namespace

std::optional<std::uint32_t> CodeNumber(std::string_view code) {
  return code.size() == 6 ? Number(code) : std::nullopt;
}

RegionHistory::RegionHistory(std::string_view text) {
  spans_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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

RegionHistory LoadRegionHistory() { return RegionHistory({embedded::kTableHistory, embedded::kTableHistorySize}); }

}  // namespace quenlay
