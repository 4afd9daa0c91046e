#include "region/region_table.h"

#include <algorithm>

#include "region/embedded_tables.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

constexpr std::size_t kCodeLength = 6;

// The six bytes of a code as one number, in their order.
std::uint64_t CodeValue(std::string_view code) {
  std::uint64_t value = 0;
  for (char byte : code) value = value << 8 | static_cast<unsigned char>(byte);
  return value;
}

}  // namespace

std::string_view RowText(std::string_view line) { return TrimText(line); }

std::string_view RowCode(std::string_view line) { return RowText(line).substr(0, kCodeLength); }

std::string RowName(std::string_view line) {
  const std::string_view text = RowText(line);
  const std::string_view rest = text.size() > kCodeLength ? text.substr(kCodeLength) : std::string_view{};
  return std::string(TrimText(ReplaceIdeographicSpaces(rest)));
}

RegionTable::RegionTable(std::string text) : ownedText_(std::make_unique<const std::string>(std::move(text))) {
  Parse(*ownedText_);
}

RegionTable RegionTable::FromStaticText(std::string_view text) {
  RegionTable table;
  table.Parse(text);
  return table;
}

void RegionTable::Parse(std::string_view all) {
  text_ = all;
  const std::size_t lineCount = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
  lines_.reserve(lineCount);
  byCode_.reserve(lineCount);
  std::size_t begin = 0;
  while (begin < all.size()) {
    std::size_t end = all.find('\n', begin);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(begin, end - begin);
    const std::string_view rowText = RowText(line);
    ParsedLine parsed;
    parsed.line = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(line.size())};
    parsed.text = {static_cast<std::uint32_t>(rowText.data() - all.data()), static_cast<std::uint32_t>(rowText.size())};
    lines_.push_back(parsed);
    if (rowText.size() >= kCodeLength) {  // RowCode, without trimming again
      byCode_.push_back({CodeValue(rowText.substr(0, kCodeLength)), static_cast<std::uint32_t>(lines_.size() - 1)});
    }
    begin = end + 1;
  }
  std::sort(byCode_.begin(), byCode_.end());
}

std::vector<std::size_t> RegionTable::LinesContaining(std::string_view needle) const {
  std::vector<std::size_t> found;
  if (needle.empty()) return found;
  // One byte search over the whole text visits every line in order; a hit
  // counts for its line when it lies inside the line's text on character
  // boundaries, and the search then goes on from the next line. The hits in
  // one line come in order, so its boundaries are walked once, forward.
  std::size_t from = 0;
  std::size_t index = 0;               // the last line whose text begins at or before the hit
  std::size_t walked = lines_.size();  // the line the walkers are on
  BoundaryWalker starts({});
  BoundaryWalker ends({});
  for (std::size_t hit; (hit = text_.find(needle, from)) != std::string_view::npos;) {
    while (index + 1 < lines_.size() && lines_[index + 1].text.begin <= hit) ++index;
    const Span line = lines_[index].text;
    from = hit + 1;
    if (hit < line.begin || hit + needle.size() > line.begin + line.length) continue;
    if (walked != index) {
      starts = ends = BoundaryWalker(View(text_, line));
      walked = index;
    }
    const std::size_t at = hit - line.begin;
    if (starts.IsBoundary(at) && ends.IsBoundary(at + needle.size())) {
      found.push_back(index);
      from = line.begin + line.length;
    } else {
      from = line.begin + starts.NextAfter(at);  // where a match in this line may start next
    }
  }
  return found;
}

std::size_t RegionTable::FindCode(std::string_view key, std::size_t from) const {
  const std::size_t count = lines_.size();
  if (key.size() != kCodeLength || from >= count) return count;  // such a key matches no line
  const std::uint64_t code = CodeValue(key);
  const auto found =
      std::lower_bound(byCode_.begin(), byCode_.end(), CodedLine{code, static_cast<std::uint32_t>(from)});
  return found != byCode_.end() && found->code == code ? found->line : count;
}

RegionTable LoadTable2006() { return RegionTable::FromStaticText(embedded::Table2006Text()); }

RegionTable LoadTable1999() { return RegionTable::FromStaticText(embedded::Table1999Text()); }

RegionTables LoadRegionTables() { return {LoadTable2006(), LoadTable1999(), LoadRegionHistory()}; }

}  // namespace quenlay
