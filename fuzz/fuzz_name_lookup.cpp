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
// The reference tests every line on its own: LinesContaining gives the lines
// i, in order, for which ContainsText(Text(i), name) holds; FindProvincePrefix
// gives RowText positions 1-2 of the last of them; FindCityPrefix and
// FindCountyCode give positions 1-4 and 1-6 of the last line whose positions
// 1-2 (1-4) equal the prefix and whose spaced text TrimText(ReplaceIdeographicSpaces(Line(i))) contains the
// name; the lists name the lines whose RowText positions match. On the 2006
// table a found prefix has its full length unless it is a whole RowText
// shorter than that.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "region/name_lookup.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;

// The form of each line the city and county searches test.
std::vector<std::string> SpacedTexts(const RegionTable& table) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    texts.emplace_back(TrimText(ReplaceIdeographicSpaces(table.Line(i))));
  }
  return texts;
}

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

class Checker {
 public:
  Checker(const RegionTable& table, const std::vector<std::string>& spacedTexts, std::string_view name,
          std::string_view prefix)
      : table_(table), name_(name), prefix_(prefix) {
    for (std::size_t i = 0; i < table.LineCount(); ++i) {
      if (ContainsText(table.Text(i), name)) textLines_.push_back(i);
      if (ContainsText(spacedTexts[i], name)) spacedLines_.push_back(i);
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
      return Positions(text, 1, 2) == prefix_ && Positions(text, 3, 6) != "0000" && Positions(text, 5, 6) == "00";
    });
    CheckList("CountyNames", CountyNames(table_, prefix_), [this](std::string_view text) {
      return Positions(text, 1, 4) == prefix_ && Positions(text, 5, 6) != "00";
    });
  }

  void CheckProvinceNames() const {
    CheckList("ProvinceNames", ProvinceNames(table_),
              [](std::string_view text) { return Positions(text, 3, 6) == "0000"; });
  }

 private:
  std::string Detail() const { return "name " + Hex(name_) + ", prefix " + Hex(prefix_) + "\n"; }

  // The last of `lines` whose positions 1..underLength equal the prefix (any
  // line when underLength is 0) gives its positions 1..length.
  void CheckFind(const char* function, const std::string& found, const std::vector<std::size_t>& lines,
                 std::size_t underLength, std::size_t length, bool fullLength) const {
    std::string expected;
    std::size_t expectedLine = 0;
    for (std::size_t i : lines) {
      if (underLength == 0 || Positions(table_.Text(i), 1, underLength) == prefix_) {
        expected = Positions(table_.Text(i), 1, length);
        expectedLine = i;
      }
    }
    const std::string detail = Detail() + function + " gave " + Hex(found) + ", expected " + Hex(expected);
    FUZZ_CHECK(found == expected, detail);
    if (fullLength) {
      FUZZ_CHECK(found.empty() || found.size() == length || found == table_.Text(expectedLine), detail);
    }
  }

  template <typename Keep>
  void CheckList(const char* function, const std::vector<std::string>& found, Keep keep) const {
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < table_.LineCount(); ++i) {
      if (keep(table_.Text(i))) expected.emplace_back(table_.Name(i));
    }
    FUZZ_CHECK(found == expected,
               Detail() + function + " gave " + Names(found) + "\nexpected " + Names(expected));
  }

  const RegionTable& table_;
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
  static const RegionTable table2006 = [] {
    RegionTable table = LoadTable2006();
    CheckLineReaders(table);
    Checker(table, SpacedTexts(table), {}, {}).CheckProvinceNames();
    return table;
  }();
  static const std::vector<std::string> spacedTexts2006 = SpacedTexts(table2006);

  std::string_view input = AsText(data, size);
  const std::string_view head = Take(input, 1);
  const unsigned flags = head.empty() ? 0 : static_cast<unsigned char>(head[0]);
  const std::string_view prefix = Take(input, flags & 7);

  if ((flags & 8) == 0) {
    std::string name;
    if ((flags & 16) != 0) {
      const std::string_view choice = Take(input, 4);
      const auto byte = [&choice](std::size_t i) { return i < choice.size() ? static_cast<unsigned char>(choice[i]) : 0u; };
      const std::size_t line = (byte(0) << 8 | byte(1)) % table2006.LineCount();
      const std::string_view text = (flags & 32) != 0 ? spacedTexts2006[line] : table2006.Text(line);
      name = text.substr(std::min<std::size_t>(byte(2), text.size()), byte(3));
    }
    name += input;
    const Checker checker(table2006, spacedTexts2006, name, prefix);
    checker.CheckSearches();
    checker.CheckFinds(true);
    checker.CheckLists();
    return 0;
  }

  const std::string_view lengthByte = Take(input, 1);
  const std::string_view name = Take(input, lengthByte.empty() ? 0 : static_cast<unsigned char>(lengthByte[0]));
  const RegionTable table{std::string(input)};
  CheckLineReaders(table);
  const Checker checker(table, SpacedTexts(table), name, prefix);
  checker.CheckSearches();
  checker.CheckFinds(false);
  checker.CheckLists();
  checker.CheckProvinceNames();
  return 0;
}
