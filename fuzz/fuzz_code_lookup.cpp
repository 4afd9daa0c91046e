// fuzz_code_lookup: the lookups by code and the GBK text helpers on any bytes.
//
// The whole input is the code given to ResolveIdRegion and the entry given to
// ResolvePrefixRegion, and so is a code mixed from two codes of the sources
// that bytes 0-5 choose (see MixedCode); the birth year is 1960 + the last
// byte mod 70, so that years before, inside and after the history's come up.
// The names must be exactly the reference's, from the same sources, and
// FindCode must find the first line with a key at or after a start.
//
// For the text helpers the last byte n of the input splits off a needle:
// body = all bytes but the last, needle = the last n bytes of the body (all of
// it when shorter), text = the body before the needle. FindText runs on the
// body (where the needle always occurs as bytes) and on the text. The helpers
// are compared with the reference's walks over the character boundaries.
// Inputs may be long (CTest runs this target with -max_len of 1 MiB): every
// helper must stay linear in the text, and libFuzzer's -timeout fails a slow one.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "region/code_lookup.h"
#include "region/gbk_text.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;

// The lines of a table by code, in order: where FindCode must stop.
using LinesByCode = std::map<std::string, std::vector<std::size_t>, std::less<>>;

LinesByCode LinesOfEachCode(const std::vector<std::string_view>& lines) {
  LinesByCode byCode;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view code = reference::RowCode(lines[i]);
    if (code.size() == 6) byCode[std::string(code)].push_back(i);
  }
  return byCode;
}

void CheckFindCode(const RegionTable& table, const LinesByCode& linesByCode, std::string_view key) {
  const auto lines = linesByCode.find(key);
  const auto expected = [&](std::size_t from) {
    if (key.size() != 6 || lines == linesByCode.end()) return table.LineCount();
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

// The front of one code and the back of another, cut short: codes that name
// real rows far more often than random bytes do. Bytes 0-1 and 2-3 choose the
// two among the codes of both lists and the history, byte 4 where to join
// them and byte 5 the length (0 to 6).
std::string MixedCode(const std::vector<std::string>& codes, const std::uint8_t* data, std::size_t size) {
  if (size < 6) return {};
  const std::string& front = codes[(data[0] << 8 | data[1]) % codes.size()];
  const std::string& back = codes[(data[2] << 8 | data[3]) % codes.size()];
  const std::size_t join = std::min<std::size_t>(data[4] % 7, std::min(front.size(), back.size()));
  return (front.substr(0, join) + back.substr(join)).substr(0, data[5] % 7);
}

std::vector<std::string> AllCodes(const reference::Sources& sources) {
  std::vector<std::string> codes;
  for (const auto* lines : {&sources.lines2006, &sources.lines1999}) {
    for (std::string_view line : *lines) codes.emplace_back(reference::RowCode(line));
  }
  for (const reference::Span& span : sources.spans) codes.push_back(span.code);
  return codes;
}

struct Context {
  RegionTables tables = LoadRegionTables();
  reference::Sources sources = ReferenceSources();
  LinesByCode lines2006 = LinesOfEachCode(sources.lines2006);
  LinesByCode lines1999 = LinesOfEachCode(sources.lines1999);
  std::vector<std::string> codes = AllCodes(sources);
};

void CheckCode(const Context& c, std::string_view code, int year) {
  const std::string what = "code " + Hex(code) + ", born " + std::to_string(year);
  CheckSameNames(ResolveIdRegion(c.tables, code, year), reference::ResolveId(c.sources, code, year),
                 "ResolveIdRegion " + what);
  CheckSameNames(ResolvePrefixRegion(c.tables, code), reference::ResolvePrefix(c.sources, code),
                 "ResolvePrefixRegion " + what);
  for (const std::string& key : {std::string(code.substr(0, 2)) + "0000", std::string(code.substr(0, 4)) + "00",
                                 std::string(code.substr(0, 6)), std::string(code)}) {
    CheckFindCode(c.tables.Table2006, c.lines2006, key);
    CheckFindCode(c.tables.Table1999, c.lines1999, key);
  }
}

void CheckTrim(std::string_view text) {
  const std::string_view trimmed = TrimText(text);
  const std::string_view expected = reference::Trim(text);
  // The same bytes at the same place: a view into the text, not a copy.
  FUZZ_CHECK(trimmed == expected && (trimmed.empty() || trimmed.data() == expected.data()),
             "TrimText " + Hex(text) + " gave " + Hex(trimmed));
}

void CheckReplace(std::string_view text) {
  const std::string expected = reference::SpacesToAscii(text);
  const std::string replaced = ReplaceIdeographicSpaces(text);
  FUZZ_CHECK(replaced == expected, "ReplaceIdeographicSpaces " + Hex(text) + " gave " + Hex(replaced));
  std::string appended = "\xA1";  // a lead byte before must not shift the text's boundaries
  AppendReplacingIdeographicSpaces(appended, text);
  FUZZ_CHECK(appended == "\xA1" + expected, "AppendReplacingIdeographicSpaces " + Hex(text) + " gave " + Hex(appended));
}

void CheckBoundaries(std::string_view text, const std::vector<bool>& starts) {
  BoundaryWalker walker(text);
  for (std::size_t p = 0; p <= text.size(); ++p) {
    FUZZ_CHECK(walker.IsBoundary(p) == starts[p], "BoundaryWalker " + Hex(text) + " at " + std::to_string(p));
  }
}

void CheckFind(std::string_view text, std::string_view needle) {
  const std::vector<bool> starts = reference::CharacterStarts(text);
  // The first position where the needle starts and ends on character
  // boundaries; the byte search only proposes where to look.
  std::size_t expected = std::string_view::npos;
  for (std::size_t p = needle.empty() ? std::string_view::npos : text.find(needle); p != std::string_view::npos;
       p = text.find(needle, p + 1)) {
    if (starts[p] && starts[p + needle.size()]) {
      expected = p;
      break;
    }
  }
  const std::size_t found = FindText(text, needle);
  const std::string detail = "FindText " + (text.size() > 200 ? std::to_string(text.size()) + " bytes" : Hex(text)) +
                             " / " + Hex(needle) + " gave " +
                             (found == std::string_view::npos ? "npos" : std::to_string(found));
  FUZZ_CHECK(found == expected, detail);
  FUZZ_CHECK(ContainsText(text, needle) == (expected != std::string_view::npos), detail);
  FUZZ_CHECK(ContainsText(text, needle) == reference::Contains(text, needle), detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Context context;

  const std::string_view input = AsText(data, size);
  const int year = 1960 + (size > 0 ? data[size - 1] % 70 : 0);
  if (size <= 64) CheckCode(context, input, year);  // longer codes are cut to six bytes anyway
  CheckCode(context, MixedCode(context.codes, data, size), size > 6 ? 1960 + data[6] % 70 : year);

  if (size == 0) return 0;
  const std::string_view body = input.substr(0, size - 1);
  const std::size_t needleLength = std::min<std::size_t>(data[size - 1], body.size());
  const std::string_view text = body.substr(0, body.size() - needleLength);
  const std::string_view needle = body.substr(body.size() - needleLength);
  CheckTrim(body);
  CheckReplace(body);
  CheckBoundaries(body, reference::CharacterStarts(body));
  CheckFind(body, needle);
  CheckFind(text, needle);
  return 0;
}
