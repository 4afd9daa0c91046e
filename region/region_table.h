// The region-code tables and the readers of one table line.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "region/region_history.h"

namespace quenlay {

// Line readers, for one line of either table.
std::string_view RowText(std::string_view line);  // the line trimmed
std::string_view RowCode(std::string_view line);  // the first six bytes of RowText
std::string RowName(std::string_view line);       // RowText from byte 7, spaces normalised

// An ordered, immutable list of GBK text lines addressed by a 0-based index.
// Lookups answer as a scan line by line in table order would; the table
// keeps where each line and its RowText stand, and its lines ordered by code
// and then by place, so that the first line with a code at or after a place
// is one binary search away, all found once at load.
class RegionTable {
 public:
  // `text` is GBK, lines separated by LF; one final LF ends the last line.
  explicit RegionTable(std::string text);
  // The same over text that lives as long as the program (the compiled-in
  // tables), which the table reads in place instead of copying.
  static RegionTable FromStaticText(std::string_view text);

  std::size_t LineCount() const { return lines_.size(); }
  std::string_view Line(std::size_t index) const { return View(text_, lines_[index].line); }
  std::string_view Text(std::size_t index) const { return View(text_, lines_[index].text); }  // RowText
  std::string_view Code(std::size_t index) const { return Text(index).substr(0, 6); }         // RowCode
  std::string Name(std::size_t index) const { return RowName(Line(index)); }
  bool IsBlank(std::size_t index) const { return lines_[index].text.length == 0; }

  // The lines, in table order, whose RowText contains `needle`, matching
  // whole GBK characters; the same lines as testing ContainsText on every
  // line, found with one search over the whole text. An empty needle is in
  // no line.
  std::vector<std::size_t> LinesContaining(std::string_view needle) const;

  // Index of the first line at or after `from` whose RowCode equals `key`, or
  // LineCount() when there is none. A key that is not six bytes long matches
  // no line, and neither does a blank line.
  std::size_t FindCode(std::string_view key, std::size_t from = 0) const;

 private:
  RegionTable() = default;
  void Parse(std::string_view text);

  struct Span {
    std::uint32_t begin, length;
  };
  static std::string_view View(std::string_view all, Span span) { return {all.data() + span.begin, span.length}; }

  struct ParsedLine {
    Span line;  // the raw line, in text_
    Span text;  // RowText, in text_
  };
  std::unique_ptr<const std::string> ownedText_;  // the text when the table owns it
  std::string_view text_;                         // the whole table
  std::vector<ParsedLine> lines_;
  // Every line with a six-byte RowCode, as the code's bytes in one number
  // and the line's index, ordered by both.
  struct CodedLine {
    std::uint64_t code;
    std::uint32_t line;
    auto operator<=>(const CodedLine&) const = default;
  };
  std::vector<CodedLine> byCode_;
};

// The sources compiled into the program: the 2006 list, searched first and
// the only one of the reverse lookup, the 1999 list for what 2006 lacks, and
// the code history for what both lack.
struct RegionTables {
  RegionTable Table2006;
  RegionTable Table1999;
  RegionHistory History;
};

RegionTable LoadTable2006();
RegionTable LoadTable1999();
RegionTables LoadRegionTables();

}  // namespace quenlay
