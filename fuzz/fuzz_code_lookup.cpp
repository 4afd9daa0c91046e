// fuzz_code_lookup: the lookups by code and the GBK text helpers on any bytes.
//
// The whole input is the code given to ResolveIdRegion and the entry given to
// ResolvePrefixRegion, and so is a code mixed from two table lines that bytes
// 0-5 choose (see MixedCode): every name found must belong to its level's key
// in the tables (see RegionIndex::CheckNames), and FindCode must find the
// first line with a key at or after a start.
//
// For the text helpers the last byte n of the input splits off a needle:
// body = all bytes but the last, needle = the last n bytes of the body (all of
// it when shorter), text = the body before the needle. FindText runs on the
// body (where the needle always occurs as bytes) and on the text. The helpers,
// IsWholeCharacterMatch included, are compared with straightforward walks over
// the character boundaries.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;

// The lines of a table by code, in order: where FindCode must stop.
using LinesByCode = std::map<std::string, std::vector<std::size_t>, std::less<>>;

LinesByCode LinesOfEachCode(const RegionTable& table) {
  LinesByCode lines;
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    if (table.Code(i).size() == 6) lines[std::string(table.Code(i))].push_back(i);
  }
  return lines;
}

void CheckFindCode(const RegionTable& table, const LinesByCode& linesByCode, std::string_view key) {
  const auto lines = linesByCode.find(key);
  const auto expected = [&](std::size_t from) {
    if (lines == linesByCode.end()) return table.LineCount();
    const auto next = std::lower_bound(lines->second.begin(), lines->second.end(), from);
    return next == lines->second.end() ? table.LineCount() : *next;
  };
  const std::size_t first = table.FindCode(key);
  FUZZ_CHECK(first == expected(0), "FindCode " + Hex(key) + " gave " + std::to_string(first));
  // Starting just past a hit shifts the blocks of lines compared at once.
  for (std::size_t from : {first + 1, first + 7}) {
    if (from > table.LineCount()) break;
    const std::size_t next = table.FindCode(key, from);
    FUZZ_CHECK(next == expected(from),
               "FindCode " + Hex(key) + " from " + std::to_string(from) + " gave " + std::to_string(next));
  }
}

// The front of one line's code and the back of another's, cut short: codes
// that name real lines far more often than random bytes do. Bytes 0-1 and 2-3
// choose the two lines among those of both tables, byte 4 where to join them
// and byte 5 the length (0 to 6).
std::string MixedCode(const RegionTables& tables, const std::uint8_t* data, std::size_t size) {
  if (size < 6) return {};
  const std::size_t count2006 = tables.Table2006.LineCount();
  const auto code = [&](std::size_t choice) {
    choice %= count2006 + tables.Table1999.LineCount();
    return choice < count2006 ? tables.Table2006.Code(choice) : tables.Table1999.Code(choice - count2006);
  };
  const std::string_view front = code(data[0] << 8 | data[1]);
  const std::string_view back = code(data[2] << 8 | data[3]);
  const std::size_t join = std::min<std::size_t>(data[4] % 7, std::min(front.size(), back.size()));
  return (std::string(front.substr(0, join)) + std::string(back.substr(join))).substr(0, data[5] % 7);
}

void CheckCode(const RegionTables& tables, const RegionIndex& index, const LinesByCode& lines2006,
               const LinesByCode& lines1999, std::string_view code) {
  index.CheckNames(ResolveIdRegion(tables, code), code, false);
  index.CheckNames(ResolvePrefixRegion(tables, code), code, true);
  for (const std::string& key : {std::string(code.substr(0, 2)) + "0000", std::string(code.substr(0, 4)) + "00",
                                 std::string(code.substr(0, 6)), std::string(code)}) {
    CheckFindCode(tables.Table2006, lines2006, key);
    CheckFindCode(tables.Table1999, lines1999, key);
  }
}

void CheckTrim(std::string_view text) {
  const std::string_view trimmed = TrimText(text);
  const std::string_view expected = Trimmed(text);
  // The same bytes at the same place: a view into the text, not a copy.
  FUZZ_CHECK(trimmed == expected && (trimmed.empty() || trimmed.data() == expected.data()),
             "TrimText " + Hex(text) + " gave " + Hex(trimmed));
}

void CheckReplace(std::string_view text) {
  // Walking the characters, each ideographic space becomes one ASCII space.
  std::string expected;
  for (std::size_t p = 0; p < text.size();) {
    const std::size_t length = GbkCharLength(text, p);
    if (text.substr(p, length) == kIdeographicSpace) {
      expected += ' ';
    } else {
      expected.append(text.substr(p, length));
    }
    p += length;
  }
  const std::string replaced = ReplaceIdeographicSpaces(text);
  FUZZ_CHECK(replaced == expected, "ReplaceIdeographicSpaces " + Hex(text) + " gave " + Hex(replaced));
  std::string appended = "\xA1";  // a lead byte before must not shift the text's boundaries
  AppendReplacingIdeographicSpaces(appended, text);
  FUZZ_CHECK(appended == "\xA1" + expected, "AppendReplacingIdeographicSpaces " + Hex(text) + " gave " + Hex(appended));
}

void CheckFind(std::string_view text, std::string_view needle) {
  const std::vector<bool> boundaries = Boundaries(text);
  const auto whole = [&](std::size_t p) { return boundaries[p] && boundaries[p + needle.size()]; };
  // The first position where the needle starts and ends on character boundaries.
  std::size_t expected = std::string_view::npos;
  for (std::size_t p = 0; !needle.empty() && p + needle.size() <= text.size(); ++p) {
    if (whole(p) && text.substr(p, needle.size()) == needle) {
      expected = p;
      break;
    }
  }
  const std::size_t found = FindText(text, needle);
  const std::string detail = "FindText " + Hex(text) + " / " + Hex(needle) + " gave " +
                             (found == std::string_view::npos ? "npos" : std::to_string(found));
  FUZZ_CHECK(found == expected, detail);
  FUZZ_CHECK(ContainsText(text, needle) == (expected != std::string_view::npos), detail);
  // The first byte-level hit, whole characters or not, tested on its own.
  if (const std::size_t hit = text.find(needle); !needle.empty() && hit != std::string_view::npos) {
    FUZZ_CHECK(IsWholeCharacterMatch(text, hit, needle.size()) == whole(hit),
               "IsWholeCharacterMatch " + Hex(text) + " at " + std::to_string(hit) + " length " +
                   std::to_string(needle.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RegionTables tables = LoadRegionTables();
  static const RegionIndex index(tables);
  static const LinesByCode lines2006 = LinesOfEachCode(tables.Table2006);
  static const LinesByCode lines1999 = LinesOfEachCode(tables.Table1999);

  const std::string_view input = AsText(data, size);
  CheckCode(tables, index, lines2006, lines1999, input);
  CheckCode(tables, index, lines2006, lines1999, MixedCode(tables, data, size));

  if (size == 0) return 0;
  const std::string_view body = input.substr(0, size - 1);
  const std::size_t needleLength = std::min<std::size_t>(data[size - 1], body.size());
  const std::string_view text = body.substr(0, body.size() - needleLength);
  const std::string_view needle = body.substr(body.size() - needleLength);
  CheckTrim(body);
  CheckReplace(body);
  CheckFind(body, needle);
  CheckFind(text, needle);
  return 0;
}
