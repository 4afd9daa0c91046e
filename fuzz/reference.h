// A plain reference of the lookup rules for the fuzz targets, written apart
// from the library: its own text helpers, its own reading of the compiled-in
// table texts, and straightforward scans over every line (every span) in
// table order. It shares no code with what it checks, only the data.
//
// Speed is no concern here; clarity is. Texts are GBK bytes, positions count
// bytes from 1 in the comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "idnumber/id_kind.h"    // the result types only: IdKind, Nationality
#include "region/code_lookup.h"  // the result types only: RegionNames, NameSource

// The reference is not what is being fuzzed: keep libFuzzer's coverage
// instrumentation and the sanitizers' checks, and their cost on every
// comparison, out of it.
#if defined(__clang__)
#define QUENLAY_REFERENCE __attribute__((no_sanitize("coverage", "address", "undefined")))
#else
#define QUENLAY_REFERENCE
#endif

namespace quenlay::reference {

// ------------------------------------------------------------ text

QUENLAY_REFERENCE inline bool Lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Where the characters of `text` start, and its end: walking from byte 0, a
// lead byte with a byte after it makes a two-byte character.
QUENLAY_REFERENCE inline std::vector<bool> CharacterStarts(std::string_view text) {
  std::vector<bool> starts(text.size() + 1, false);
  std::size_t p = 0;
  while (p < text.size()) {
    starts[p] = true;
    p += (Lead(static_cast<unsigned char>(text[p])) && p + 1 < text.size()) ? 2 : 1;
  }
  starts[text.size()] = true;
  return starts;
}

QUENLAY_REFERENCE inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// Each ideographic space (A1 A1) that is a character of its own becomes " ".
QUENLAY_REFERENCE inline std::string SpacesToAscii(std::string_view text) {
  const std::vector<bool> starts = CharacterStarts(text);
  std::string out;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (starts[p] && p + 1 < text.size() && text[p] == '\xA1' && text[p + 1] == '\xA1') {
      out += ' ';
      ++p;
    } else {
      out += text[p];
    }
  }
  return out;
}

// `text` contains `needle`, matching whole characters; an empty needle is in
// nothing. The byte search only proposes where to look.
QUENLAY_REFERENCE inline bool Contains(std::string_view text, std::string_view needle) {
  if (needle.empty() || text.find(needle) == std::string_view::npos) return false;
  const std::vector<bool> starts = CharacterStarts(text);
  for (std::size_t p = text.find(needle); p != std::string_view::npos; p = text.find(needle, p + 1)) {
    if (starts[p] && starts[p + needle.size()]) return true;
  }
  return false;
}

// text[first..last], shorter or empty where the text ends.
QUENLAY_REFERENCE inline std::string_view Part(std::string_view text, std::size_t first, std::size_t last) {
  if (first > text.size()) return {};
  return text.substr(first - 1, last - first + 1);
}

QUENLAY_REFERENCE inline std::string_view RowText(std::string_view line) { return Trim(line); }
QUENLAY_REFERENCE inline std::string_view RowCode(std::string_view line) { return Part(RowText(line), 1, 6); }
QUENLAY_REFERENCE inline std::string RowName(std::string_view line) {
  return std::string(Trim(SpacesToAscii(Part(RowText(line), 7, RowText(line).size()))));
}

// ------------------------------------------------------------ the sources

// Six bytes as one number, so that the scans below compare numbers; any
// other length gets a number no six bytes give.
QUENLAY_REFERENCE inline std::uint64_t SixBytes(std::string_view text) {
  if (text.size() != 6) return std::uint64_t{1} << 63;
  std::uint64_t number = 0;
  for (unsigned char byte : text) number = number << 8 | byte;
  return number;
}

// The lines of a table text: separated by LF, one final LF ends the last line.
QUENLAY_REFERENCE inline std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

struct Span {
  std::string code;
  int first = 0;
  int last = 0;
  std::string name;
  std::uint64_t key = 0;  // SixBytes(code)
};

// "CODE<TAB>FIRST<TAB>LAST<TAB>NAME" lines; any other line is no span.
QUENLAY_REFERENCE inline std::vector<Span> ReadSpans(std::string_view text) {
  std::vector<Span> spans;
  for (std::string_view line : SplitLines(text)) {
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    for (std::size_t tab; (tab = line.find('\t', begin)) != std::string_view::npos; begin = tab + 1) {
      fields.push_back(line.substr(begin, tab - begin));
    }
    fields.push_back(line.substr(begin));
    const auto digits = [](std::string_view s, std::size_t min, std::size_t max) {
      if (s.size() < min || s.size() > max) return false;
      for (char c : s) {
        if (c < '0' || c > '9') return false;
      }
      return true;
    };
    if (fields.size() != 4 || !digits(fields[0], 6, 6) || !digits(fields[1], 1, 4) || !digits(fields[2], 1, 4) ||
        fields[3].empty()) {
      continue;
    }
    const int first = std::stoi(std::string(fields[1]));
    const int last = std::stoi(std::string(fields[2]));
    if (first > last) continue;
    spans.push_back({std::string(fields[0]), first, last, std::string(fields[3]), 0});
    spans.back().key = SixBytes(spans.back().code);
  }
  return spans;
}

// A line with what the readers make of it, worked out once.
struct Row {
  std::string_view text;  // RowText
  std::string_view code;  // RowCode
  std::string name;       // RowName
  std::uint64_t key = SixBytes(code);
};

QUENLAY_REFERENCE inline std::vector<Row> ReadRows(const std::vector<std::string_view>& lines) {
  std::vector<Row> rows;
  for (std::string_view line : lines) rows.push_back({RowText(line), RowCode(line), RowName(line)});
  return rows;
}

// The code of each row as a number, side by side for quick scans; a blank
// line has none.
QUENLAY_REFERENCE inline std::vector<std::uint64_t> RowKeys(const std::vector<Row>& rows) {
  std::vector<std::uint64_t> keys;
  for (const Row& row : rows) keys.push_back(row.text.empty() ? SixBytes({}) : row.key);
  return keys;
}

struct Sources {
  Sources(std::vector<std::string_view> lines2006_, std::vector<std::string_view> lines1999_, std::vector<Span> spans_)
      : lines2006(std::move(lines2006_)),
        lines1999(std::move(lines1999_)),
        spans(std::move(spans_)),
        rows2006(ReadRows(lines2006)),
        rows1999(ReadRows(lines1999)),
        keys2006(RowKeys(rows2006)),
        keys1999(RowKeys(rows1999)) {
    for (const Span& span : spans) spanKeys.push_back(span.key);
  }

  std::vector<std::string_view> lines2006;
  std::vector<std::string_view> lines1999;
  std::vector<Span> spans;
  std::vector<Row> rows2006;
  std::vector<Row> rows1999;
  std::vector<std::uint64_t> keys2006;
  std::vector<std::uint64_t> keys1999;
  std::vector<std::uint64_t> spanKeys;
};

// ------------------------------------------------------------ lookups by code

using Test = bool (*)(std::string_view key);
QUENLAY_REFERENCE inline bool Any(std::string_view) { return true; }
QUENLAY_REFERENCE inline bool City(std::string_view key) { return Part(key, 3, 4) != "00"; }
QUENLAY_REFERENCE inline bool County(std::string_view key) {
  return Part(key, 3, 4) != "00" && Part(key, 5, 6) != "00";
}

// The first non-blank line at or after `from` whose RowCode is `key` (six
// bytes) and passes `test`; keys.size() when there is none.
QUENLAY_REFERENCE inline std::size_t FirstLine(const std::vector<std::uint64_t>& keys, std::size_t from,
                                               const std::string& key, Test test) {
  if (key.size() != 6 || !test(key)) return keys.size();
  const std::uint64_t wanted = SixBytes(key);
  for (std::size_t i = from; i < keys.size(); ++i) {
    if (keys[i] == wanted) return i;
  }
  return keys.size();
}

// Every span of `key`, in the history's order.
QUENLAY_REFERENCE inline std::vector<const Span*> SpansOfKey(const Sources& sources, const std::string& key) {
  std::vector<const Span*> own;
  const std::uint64_t wanted = SixBytes(key);
  for (std::size_t i = 0; key.size() == 6 && i < sources.spanKeys.size(); ++i) {
    if (sources.spanKeys[i] == wanted) own.push_back(&sources.spans[i]);
  }
  return own;
}

// Whether a list's name is the history's `name`: the same once the list's
// spaces and one trailing "*" are left out.
QUENLAY_REFERENCE inline bool SameAsListName(const std::string& name, const std::string& listName) {
  std::string bare;
  for (char c : listName) {
    if (c != ' ') bare += c;
  }
  if (!bare.empty() && bare.back() == '*' && bare != name) bare.pop_back();
  return bare == name;
}

// The span naming `key`: with a year, the one holding it, else the first
// starting after it, else the last; without, the last.
QUENLAY_REFERENCE inline const Span* HistorySpan(const Sources& sources, const std::string& key,
                                                 std::optional<int> year) {
  const std::vector<const Span*> own = SpansOfKey(sources, key);
  if (own.empty()) return nullptr;
  if (year) {
    for (const Span* span : own) {
      if (span->first <= *year && *year <= span->last) return span;
    }
    for (const Span* span : own) {
      if (span->first > *year) return span;
    }
  }
  return own.back();
}

// ResolveIdRegion (tests Any, Any, a year) and ResolvePrefixRegion (tests
// City, County, no year), rule by rule.
QUENLAY_REFERENCE inline RegionNames Resolve(const Sources& sources, std::string_view x, Test cityTest, Test countyTest,
                                             std::optional<int> year) {
  const std::string keys[3] = {std::string(Part(x, 1, 2)) + "0000", std::string(Part(x, 1, 4)) + "00",
                               std::string(Part(x, 1, 6))};
  const Test tests[3] = {Any, cityTest, countyTest};
  RegionNames names;
  std::string* found[3] = {&names.Province, &names.City, &names.County};
  NameSource* from[3] = {&names.ProvinceSource, &names.CitySource, &names.CountySource};

  std::size_t cursor = 0;
  for (int level = 0; level < 3; ++level) {
    cursor = FirstLine(sources.keys2006, cursor, keys[level], tests[level]);
    if (cursor < sources.rows2006.size()) {
      *found[level] = sources.rows2006[cursor].name;
      *from[level] = {NameList::List2006};
    }
  }
  for (int level = 0; level < 3; ++level) {
    if (!found[level]->empty()) continue;
    const std::size_t i = FirstLine(sources.keys1999, 0, keys[level], tests[level]);
    if (i < sources.rows1999.size()) {
      *found[level] = sources.rows1999[i].name;
      *from[level] = {NameList::List1999};
    }
  }
  // A list's name that the history never gives that code belongs to another
  // place: the history names the level instead.
  for (int level = 0; level < 3; ++level) {
    if (from[level]->List != NameList::List2006 && from[level]->List != NameList::List1999) continue;
    const std::vector<const Span*> own = SpansOfKey(sources, keys[level]);
    bool named = false;
    for (const Span* span : own) named = named || SameAsListName(span->name, *found[level]);
    if (own.empty() || named) continue;
    found[level]->clear();
    *from[level] = {};
  }
  for (int level = 0; level < 3; ++level) {
    if (!found[level]->empty() || !tests[level](keys[level])) continue;
    if (const Span* span = HistorySpan(sources, keys[level], year)) {
      *found[level] = span->name;
      *from[level] = {NameList::History, span->first, span->last};
    }
  }
  return names;
}

QUENLAY_REFERENCE inline RegionNames ResolveId(const Sources& sources, std::string_view code, int year) {
  return Resolve(sources, code, Any, Any, year);
}

QUENLAY_REFERENCE inline RegionNames ResolvePrefix(const Sources& sources, std::string_view entry) {
  return Resolve(sources, entry, City, County, std::nullopt);
}

// ------------------------------------------------------------ kinds of number

// The country list's name for a three-digit code, by a scan over its
// "NNN<TAB>name" lines; empty when no line has the code.
QUENLAY_REFERENCE inline std::string CountryName(std::string_view countries, std::string_view code) {
  for (std::string_view line : SplitLines(countries)) {
    if (line.size() > 4 && line.substr(0, 3) == code && line[3] == '\t') return std::string(line.substr(4));
  }
  return {};
}

// What the query makes of a number of another kind than a resident's.
struct KindAnswer {
  IdKind kind = IdKind::Resident;
  RegionNames names;
  Nationality nationality;
};

// The kind of the 18 characters `number` (made from 15 digits when
// `fromFifteen`), and for a permit or a foreigner's card what stands in the
// place of the names: a permit's region (810000 香港特别行政区, 820000
// 澳门特别行政区, 830000 台湾地区); a card's accepting province (digits 2-3,
// named as the prefix page names them) and nationality (digits 4-6: the
// list's name, "非外国国籍代码 NNN" for China and its regions 156, 344, 446,
// 158, "未知国籍代码 NNN" for a code not in the list). A resident's names are
// ResolveId's, left to the caller.
QUENLAY_REFERENCE inline KindAnswer Kind(const Sources& sources, std::string_view countries, std::string_view number,
                                         bool fromFifteen) {
  KindAnswer answer;
  if (fromFifteen) return answer;
  const std::string_view code = Part(number, 1, 6);
  if (Part(number, 1, 1) == "9") {
    answer.kind = IdKind::ForeignPermanent;
    const RegionNames accepting = ResolvePrefix(sources, Part(number, 2, 3));
    answer.names.Province = accepting.Province;
    answer.names.ProvinceSource = accepting.ProvinceSource;
    const std::string nationality(Part(number, 4, 6));
    const std::string name = CountryName(countries, nationality);
    if (nationality == "156" || nationality == "344" || nationality == "446" || nationality == "158") {
      answer.nationality = {NationalityStatus::NotForeign,
                            "\xB7\xC7\xCD\xE2\xB9\xFA\xB9\xFA\xBC\xAE\xB4\xFA\xC2\xEB " + nationality};
    } else if (!name.empty()) {
      answer.nationality = {NationalityStatus::Country, name};
    } else {
      answer.nationality = {NationalityStatus::Unknown,
                            "\xCE\xB4\xD6\xAA\xB9\xFA\xBC\xAE\xB4\xFA\xC2\xEB " + nationality};
    }
  } else if (code == "810000" || code == "820000") {
    answer.kind = IdKind::HongKongMacaoPermit;
    answer.names.Province = code == "810000" ? "\xCF\xE3\xB8\xDB\xCC\xD8\xB1\xF0\xD0\xD0\xD5\xFE\xC7\xF8"
                                             : "\xB0\xC4\xC3\xC5\xCC\xD8\xB1\xF0\xD0\xD0\xD5\xFE\xC7\xF8";
  } else if (code == "830000") {
    answer.kind = IdKind::TaiwanPermit;
    answer.names.Province = "\xCC\xA8\xCD\xE5\xB5\xD8\xC7\xF8";
  }
  return answer;
}

}  // namespace quenlay::reference
