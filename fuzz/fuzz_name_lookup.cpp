// fuzz_name_lookup: the name lookups of the reverse lookup page, against a
// reference that tests every line on its own.
//
// Input: byte 0, bits 0-2 = the length p of the prefix (0..7), bit 3 = use a
// table made from the input instead of the 2006 table; then p bytes of prefix
// (the province prefix of the city lookups and the city prefix of the county
// lookups). With the 2006 table the rest of the input is the name; when bit 4
// is set, the name starts with a piece of a line instead, chosen by the next
// four bytes (line, two bytes; offset; length) from its RowText, or from its
// spaced text when bit 5 is set, so that names often begin or end inside a
// character of the table. With a table of its own the next byte is the name's
// length m, then m bytes of name and the rest is the table text (GBK, lines
// separated by LF).
//
// The reference tests every line on its own, with its own helpers
// (reference.h): LinesContaining gives the lines i, in order, whose RowText
// contains the name on character boundaries; FindProvincePrefix gives RowText
// positions 1-2 of the last of them; FindCityPrefix and FindCountyCode give
// positions 1-4 and 1-6 of the last line whose positions 1-2 (1-4) equal the
// prefix and whose spaced text TrimText(ReplaceIdeographicSpaces(line))
// contains the name; the lists name the lines whose RowText positions match.
// On the 2006 table a found prefix has its full length unless it is a whole
// RowText shorter than that.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "region/name_lookup.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;
using reference::Part;

std::string Lines(const std::vector<std::size_t>& lines) {
  std::string all;
  for (std::size_t line : lines) all += std::to_string(line) + " ";
  return all;
}

std::string Names(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += "[" + Hex(name) + "] ";
  return all;
}

// A table's lines as the reference reads them, and the spaced form of each
// that the city and county searches test.
struct ReferenceTable {
  explicit ReferenceTable(std::vector<std::string_view> lines_) : lines(std::move(lines_)) {
    for (std::string_view line : lines) {
      rows.push_back({reference::RowText(line), reference::RowCode(line), reference::RowName(line)});
      spaced.emplace_back(reference::Trim(reference::SpacesToAscii(line)));
    }
  }
  std::vector<std::string_view> lines;
  std::vector<reference::Row> rows;
  std::vector<std::string> spaced;
};

class Checker {
 public:
  Checker(const RegionTable& table, const ReferenceTable& reference, std::string_view name, std::string_view prefix)
      : table_(table), reference_(reference), name_(name), prefix_(prefix) {
    for (std::size_t i = 0; i < reference.rows.size(); ++i) {
      if (reference::Contains(reference.rows[i].text, name)) textLines_.push_back(i);
      if (reference::Contains(reference.spaced[i], name)) spacedLines_.push_back(i);
    }
  }

  void CheckSearches() const {
    const std::vector<std::size_t> found = table_.LinesContaining(name_);
    FUZZ_CHECK(found == textLines_,
               Detail() + "LinesContaining gave lines " + Lines(found) + "\nexpected " + Lines(textLines_));
  }

  void CheckFinds(bool fullLength) const {
    CheckFind("FindProvincePrefix", FindProvincePrefix(table_, name_), textLines_, 0, 2, fullLength);
    CheckFind("FindCityPrefix", FindCityPrefix(table_, name_, prefix_), spacedLines_, 2, 4, fullLength);
    CheckFind("FindCountyCode", FindCountyCode(table_, name_, prefix_), spacedLines_, 4, 6, fullLength);
  }

  void CheckLists() const {
    CheckList("CityNames", CityNames(table_, prefix_), [this](std::string_view text) {
      return Part(text, 1, 2) == prefix_ && Part(text, 3, 6) != "0000" && Part(text, 5, 6) == "00";
    });
    CheckList("CountyNames", CountyNames(table_, prefix_),
              [this](std::string_view text) { return Part(text, 1, 4) == prefix_ && Part(text, 5, 6) != "00"; });
  }

  void CheckProvinceNames() const {
    CheckList("ProvinceNames", ProvinceNames(table_), [](std::string_view text) { return Part(text, 3, 6) == "0000"; });
  }

 private:
  std::string Detail() const { return "name " + Hex(name_) + ", prefix " + Hex(prefix_) + "\n"; }

  // The last of `lines` whose positions 1..underLength equal the prefix (any
  // line when underLength is 0) gives its positions 1..length.
  void CheckFind(const char* function, const std::string& found, const std::vector<std::size_t>& lines,
                 std::size_t underLength, std::size_t length, bool fullLength) const {
    std::string expected;
    std::string_view expectedText;
    for (std::size_t i : lines) {
      const std::string_view text = reference_.rows[i].text;
      if (underLength == 0 || Part(text, 1, underLength) == prefix_) {
        expected = Part(text, 1, length);
        expectedText = text;
      }
    }
    const std::string detail = Detail() + function + " gave " + Hex(found) + ", expected " + Hex(expected);
    FUZZ_CHECK(found == expected, detail);
    if (fullLength) FUZZ_CHECK(found.empty() || found.size() == length || found == expectedText, detail);
  }

  template <typename Keep>
  void CheckList(const char* function, const std::vector<std::string>& found, Keep keep) const {
    std::vector<std::string> expected;
    for (const reference::Row& row : reference_.rows) {
      if (keep(row.text)) expected.push_back(row.name);
    }
    FUZZ_CHECK(found == expected, Detail() + function + " gave " + Names(found) + "\nexpected " + Names(expected));
  }

  const RegionTable& table_;
  const ReferenceTable& reference_;
  std::string_view name_;
  std::string_view prefix_;
  std::vector<std::size_t> textLines_;
  std::vector<std::size_t> spacedLines_;
};

// Takes up to `count` bytes from the front of `input`.
std::string_view Take(std::string_view& input, std::size_t count) {
  const std::string_view taken = input.substr(0, count);
  input.remove_prefix(taken.size());
  return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RegionTable table2006 = LoadTable2006();
  static const ReferenceTable reference2006(ReferenceSources().lines2006);
  static const bool checked = [] {
    CheckLineReaders(table2006, reference2006.lines);
    Checker(table2006, reference2006, {}, {}).CheckProvinceNames();
    return true;
  }();
  (void)checked;

  std::string_view input = AsText(data, size);
  const std::string_view head = Take(input, 1);
  const unsigned flags = head.empty() ? 0 : static_cast<unsigned char>(head[0]);
  const std::string_view prefix = Take(input, flags & 7);

  if ((flags & 8) == 0) {
    std::string name;
    if ((flags & 16) != 0) {
      const std::string_view choice = Take(input, 4);
      const auto byte = [&choice](std::size_t i) {
        return i < choice.size() ? static_cast<unsigned char>(choice[i]) : 0u;
      };
      const std::size_t line = (byte(0) << 8 | byte(1)) % reference2006.lines.size();
      const std::string_view text =
          (flags & 32) != 0 ? std::string_view(reference2006.spaced[line]) : reference2006.rows[line].text;
      name = text.substr(std::min<std::size_t>(byte(2), text.size()), byte(3));
    }
    name += input;
    const Checker checker(table2006, reference2006, name, prefix);
    checker.CheckSearches();
    checker.CheckFinds(true);
    checker.CheckLists();
    return 0;
  }

  const std::string_view lengthByte = Take(input, 1);
  const std::string_view name = Take(input, lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]));
  const std::string text(input);
  const RegionTable table{text};
  const ReferenceTable reference(reference::SplitLines(text));
  CheckLineReaders(table, reference.lines);
  const Checker checker(table, reference, name, prefix);
  checker.CheckSearches();
  checker.CheckFinds(false);
  checker.CheckLists();
  checker.CheckProvinceNames();
  return 0;
}
