#include "region/region_table.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define QUENLAY_HAVE_SSE2 1
#else
#define QUENLAY_HAVE_SSE2 0
#endif

#include "region/embedded_tables.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

constexpr std::size_t kCodeLength = 6;
// A six-byte code as two words: bytes 1-4 and bytes 5-6. Tails of real codes
// fit in 16 bits, so kNoCodeTail marks a line without a six-byte code.
struct PackedCode {
  std::uint32_t head = 0;
  std::uint32_t tail = kNoCodeTail;
  static constexpr std::uint32_t kNoCodeTail = 0xFFFFFFFF;
};

PackedCode PackCode(std::string_view code) {
  PackedCode packed;
  if (code.size() != kCodeLength) return packed;
  std::memcpy(&packed.head, code.data(), 4);
  packed.tail = static_cast<unsigned char>(code[4]) | static_cast<unsigned char>(code[5]) << 8;
  return packed;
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
  codeHeads_.reserve(lineCount);
  codeTails_.reserve(lineCount);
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
    const PackedCode code = PackCode(rowText.substr(0, kCodeLength));  // RowCode, without trimming again
    codeHeads_.push_back(code.head);
    codeTails_.push_back(code.tail);
    begin = end + 1;
  }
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
  if (key.size() != kCodeLength) return count;  // such a key matches no line
  const PackedCode packed = PackCode(key);
  std::size_t index = from;
#if QUENLAY_HAVE_SSE2
  // Every line is compared, in order, eight at a time with vector compares;
  // the block holding the first match is then walked line by line below.
  const __m128i head = _mm_set1_epi32(static_cast<int>(packed.head));
  const __m128i tail = _mm_set1_epi32(static_cast<int>(packed.tail));
  const auto matchesFour = [&](std::size_t at) {
    const auto load = [](const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    return _mm_and_si128(_mm_cmpeq_epi32(load(&codeHeads_[at]), head), _mm_cmpeq_epi32(load(&codeTails_[at]), tail));
  };
  for (; index + 8 <= count; index += 8) {
    if (_mm_movemask_epi8(_mm_or_si128(matchesFour(index), matchesFour(index + 4))) != 0) break;
  }
#endif
  for (; index < count; ++index) {
    if (codeHeads_[index] == packed.head && codeTails_[index] == packed.tail) return index;
  }
  return count;
}

RegionTable LoadTable2006() { return RegionTable::FromStaticText(embedded::Table2006Text()); }

RegionTable LoadTable1999() { return RegionTable::FromStaticText(embedded::Table1999Text()); }

RegionTables LoadRegionTables() { return {LoadTable2006(), LoadTable1999(), LoadRegionHistory()}; }

}  // namespace quenlay
