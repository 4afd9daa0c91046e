// quenlay-check's parts: every field of a checked row against the core's own
// query, the names remembered per code against the core's lookups, the text
// conversions against the platform's converter, the readers, the writer's
// escapes, the calendar and the command line. The program itself runs on
// the fixture files in checker/ (see CMakeLists.txt).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <deque>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "checker/input_reader.h"
#include "checker/options.h"
#include "checker/platform.h"
#include "checker/row_check.h"
#include "checker/row_writer.h"
#include "checker/text_codec.h"
#include "gbk.h"
#include "idnumber/check_digit.h"
#include "idnumber/id_query.h"
#include "messages/messages.h"

namespace quenlay::checker {
namespace {

using test::Gbk;
using test::Utf8;

constexpr int kToday = 20240630;

const RegionTables& Tables() {
  static const RegionTables tables = LoadRegionTables();
  return tables;
}

// ------------------------------------------------------ rows against the core

// Gregorian validity and "not after today" by the standard library's
// calendar; the civil calendar has no year 0, which std::chrono counts.
bool ReferenceDateValid(const std::string& digits) {
  using namespace std::chrono;
  const year_month_day date{year{std::stoi(digits.substr(0, 4))}, month{unsigned(std::stoi(digits.substr(4, 2)))},
                            day{unsigned(std::stoi(digits.substr(6, 2)))}};
  const year_month_day today{year{kToday / 10000}, month{unsigned(kToday / 100 % 100)}, day{unsigned(kToday % 100)}};
  return date.ok() && date.year() != year{0} && sys_days{date} <= sys_days{today};
}

// Every field of a row, joined, as the core's query gives them for the
// UTF-8 text `text` (which GBK can hold).
std::string FromCore(const std::string& text) {
  const IdReading reading = ReadIdNumber(Gbk(text));
  std::vector<std::string> f;
  if (reading.Rejection) {
    f = {*reading.Rejection == IdRejection::WrongLength ? "wrong_length" : "not_digits",
         std::string(messages::RejectionMessage(*reading.Rejection))};
    f.resize(11);
  } else {
    const IdNumber& id = reading.Id;
    const IdQueryResult result = QueryIdNumber(id, Tables());
    const RegionNames& names = result.Region;
    f = {reading.WrongCheck ? "wrong_check" : "ok",
         reading.WrongCheck ? messages::WrongCheckQuestion(id.Check) : "",
         id.Number.substr(0, 17) + id.Check,
         std::string(1, id.Check),
         Utf8(names.Province),
         Utf8(names.City),
         Utf8(names.County),
         names.County.empty() ? "" : NameSourceText(names.CountySource),
         std::string(messages::SexName(result.Sex)),
         result.BirthDate.substr(0, 4) + "-" + result.BirthDate.substr(4, 2) + "-" + result.BirthDate.substr(6, 2),
         ReferenceDateValid(result.BirthDate) ? "true" : "false"};
  }
  std::string joined;
  for (const std::string& field : f) joined += field + "|";
  return joined;
}

std::string FromChecker(RowChecker& checker, const std::string& text) {
  const CheckedRow& row = checker.Check(text);
  const RegionText none;
  const RegionText& region = row.Region ? *row.Region : none;
  const std::string fields[] = {std::string(StatusName(row.Status)),
                                std::string(row.Message),
                                std::string(row.Number18),
                                row.Check ? std::string(1, row.Check) : "",
                                region.Province,
                                region.City,
                                region.County,
                                region.CountySource,
                                std::string(row.Sex),
                                std::string(row.BirthDate),
                                row.DateValid ? (*row.DateValid ? "true" : "false") : ""};
  std::string joined;
  for (const std::string& field : fields) joined += field + "|";
  EXPECT_EQ(row.Input, text);
  return joined;
}

std::string WithCheck(const std::string& seventeen) { return seventeen + CalcCheckDigit(seventeen); }

// 15- and 18-digit numbers with right and wrong check characters, lower-case
// x, names from each source, unknown codes and impossible dates.
std::vector<std::string> NumberTable() {
  const char* codes[] = {"110101", "110221", "132201", "120116", "152123", "460039", "820000", "990101",
                         "440301", "110000", "000000", "469025", "410307", "232701", "150206", "420600"};
  const char* dates[] = {"19810101", "19850229", "19900307", "20000229", "19000229", "19801345",
                         "19991231", "20240630", "20240701", "20300101", "00000101", "19800230"};
  std::vector<std::string> table;
  for (const char* code : codes) {
    for (const char* date : dates) {
      for (const char* sequence : {"001", "002", "010"}) {
        const std::string body = std::string(code) + date + sequence;
        const std::string right = WithCheck(body);
        table.push_back(right);
        table.push_back(body + (right.back() == '5' ? '6' : '5'));  // a wrong check character
        if (right.back() == 'X') table.push_back(body + 'x');
        if (body.substr(6, 2) == "19") table.push_back(body.substr(0, 6) + body.substr(8, 9));  // 15 digits
      }
    }
  }
  for (const char* text : {"", " ", "12345", "1101011990030700111", "11010119900307001 ", " 110101900307001\t",
                           "11010119900307 001", "11010A900307001", "110101900307 01", "１１０１０１９００３０７００１",
                           "北京市东城区九个字", "11010119900307001２", "\r110101199003070011\r"}) {
    table.push_back(text);
  }
  return table;
}

TEST(RowChecker, EveryFieldIsWhatTheCoresQueryGives) {
  RowChecker checker(Tables(), InputEncoding::Utf8, kToday);
  const std::vector<std::string> table = NumberTable();
  ASSERT_GT(table.size(), 1000u);
  // Twice: the second pass takes the names the first one remembered.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& text : table) EXPECT_EQ(FromChecker(checker, text), FromCore(text)) << text;
  }
}

TEST(RowChecker, GbkInputIsDecidedAsTheSameTextInUtf8) {
  RowChecker utf8(Tables(), InputEncoding::Utf8, kToday);
  RowChecker gbk(Tables(), InputEncoding::Gbk, kToday);
  for (const std::string& text : NumberTable()) {
    const std::string expected = FromChecker(utf8, text);
    const std::string bytes = Gbk(text);  // lives as long as the row's view of it
    const CheckedRow& row = gbk.Check(bytes);
    EXPECT_EQ(row.Input, text);
    std::string fields = std::string(StatusName(row.Status)) + "|" + std::string(row.Message) + "|" + std::string(row.Number18);
    EXPECT_EQ(fields, expected.substr(0, fields.size())) << text;
  }
}

// Characters GBK cannot hold become one "?" each, as in the window: the
// length and digit tests count them as one byte.
TEST(RowChecker, CharactersGbkCannotHoldCountAsOneByte) {
  RowChecker checker(Tables(), InputEncoding::Utf8, kToday);
  struct Case {
    std::string text;
    RowStatus status;
  };
  const Case cases[] = {
      {"11010119900307001\U0001F600", RowStatus::WrongCheck},  // 17 digits and "?"
      {"1101011990030700\U0001F600", RowStatus::WrongLength},  // 17 bytes
      {"11010190030700\u00f1", RowStatus::NotDigits},          // ñ is no GBK character: 15 bytes
      {"11010190030700\u00e9", RowStatus::WrongLength},        // é is: 16 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(checker.Check(c.text).Status, c.status) << c.text;
  EXPECT_EQ(checker.Check(cases[0].text).Number18, std::string_view("110101199003070011"));
}

TEST(RowChecker, ALongRowIsWrongLengthAndShownCutAtACharacter) {
  RowChecker checker(Tables(), InputEncoding::Utf8, kToday);
  // 1023 bytes, then a three-byte character across the limit.
  const std::string text = std::string(1023, '1') + "中" + std::string(10, '2');
  const CheckedRow& row = checker.Check(std::string_view(text).substr(0, kMaxRowBytes + 1), 5000);
  EXPECT_EQ(row.Status, RowStatus::WrongLength);
  EXPECT_EQ(row.Input, std::string(1023, '1') + "…(共 5000 字节)");
  EXPECT_EQ(row.Number18, "");
  EXPECT_FALSE(row.DateValid.has_value());
  // The same in GBK, where the character takes two bytes across the limit.
  RowChecker gbk(Tables(), InputEncoding::Gbk, kToday);
  const std::string cut = Gbk(std::string(1023, '1') + "中");
  EXPECT_EQ(gbk.Check(cut, 1025).Input, std::string(1023, '1') + "…(共 1025 字节)");
  // Exactly 1024 bytes is read whole: spaces around a number are trimmed.
  const std::string padded = std::string(503, ' ') + "110101199003070011" + std::string(503, ' ');
  ASSERT_EQ(padded.size(), kMaxRowBytes);
  EXPECT_EQ(checker.Check(padded).Status, RowStatus::Ok);
}

// Every code the history knows, for birth years on both sides of its spans,
// in a shuffled order through one checker: the names it remembers are the
// names the core gives for that code and year.
TEST(RegionNameCache, RemembersTheCoresNamesForEveryHistoryCodeAndYear) {
  const RegionTables& tables = Tables();
  std::vector<std::pair<std::string, int>> queries;
  for (std::size_t i = 0; i < tables.History.Spans().size(); ++i) {
    const HistorySpan& span = tables.History.Spans()[i];
    char code[7];
    std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(span.Code));
    for (int year : {1900, span.FirstYear - 1, int{span.FirstYear}, int{span.LastYear}, span.LastYear + 1, 2030}) {
      queries.emplace_back(code, year);
    }
  }
  std::shuffle(queries.begin(), queries.end(), std::mt19937(7));
  RegionNameCache cache(tables);
  for (const auto& [code, year] : queries) {
    const RegionNames names = ResolveIdRegion(tables, code, year);
    const RegionText& text = cache.Names(code, year);
    const std::string expected = Utf8(names.Province) + "|" + Utf8(names.City) + "|" + Utf8(names.County) + "|" +
                                 (names.County.empty() ? "" : NameSourceText(names.CountySource));
    ASSERT_EQ(text.Province + "|" + text.City + "|" + text.County + "|" + text.CountySource, expected)
        << code << " born " << year;
  }
}

// More codes than the cache keeps: it starts afresh and still answers right.
TEST(RegionNameCache, StaysRightPastItsSize) {
  RegionNameCache cache(Tables());
  const auto expect = [&](const std::string& code, int year) {
    const RegionNames names = ResolveIdRegion(Tables(), code, year);
    EXPECT_EQ(cache.Names(code, year).County, Utf8(names.County)) << code;
  };
  expect("132201", 1981);
  for (std::size_t i = 0; i < RegionNameCache::kMaxCodes + 10; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "%06zu", 500000 + i);
    cache.Names(code, 1990);
  }
  expect("132201", 1981);
  expect("132201", 1990);
  expect("110101", 1990);
}

// ------------------------------------------------------------- the calendar

TEST(Calendar, AgreesWithTheStandardLibrary) {
  for (int y = 0; y <= 2500; ++y) {
    for (int m = 0; m <= 13; ++m) {
      for (int d = 0; d <= 32; ++d) {
        const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{unsigned(m)},
                                               std::chrono::day{unsigned(d)}};
        ASSERT_EQ(IsCalendarDate(y, m, d), date.ok() && y != 0) << y << "-" << m << "-" << d;
      }
    }
  }
}

TEST(Calendar, ADateAfterTodayIsNotValid) {
  EXPECT_TRUE(IsPastOrTodayDate("20240630", 20240630));
  EXPECT_FALSE(IsPastOrTodayDate("20240701", 20240630));
  EXPECT_FALSE(IsPastOrTodayDate("20250101", 20240630));
  EXPECT_TRUE(IsPastOrTodayDate("20240229", 20240630));
  EXPECT_FALSE(IsPastOrTodayDate("20230229", 20240630));
  EXPECT_FALSE(IsPastOrTodayDate("19801345", 20240630));
  EXPECT_FALSE(IsPastOrTodayDate("00000101", 20240630));  // no year 0 in the civil calendar
  EXPECT_FALSE(IsPastOrTodayDate("20130230", 20240630));
  EXPECT_TRUE(IsPastOrTodayDate("20000229", 20240630));
  EXPECT_FALSE(IsPastOrTodayDate("19000229", 20240630));
}

// ------------------------------------------------------------ conversions

TEST(Utf8, IllFormedPartsBecomeOneReplacementEach) {
  struct Case {
    std::string bytes;
    std::string shown;
    bool wellFormed;
  };
  const std::string r(kReplacementCharacter);
  const Case cases[] = {
      {"abc", "abc", true},
      {"中文\U0001F600", "中文\U0001F600", true},
      {std::string("a\0b", 3), std::string("a\0b", 3), true},
      {"\x80", r, false},                            // a lone continuation byte
      {"\xC0\xAF", r + r, false},                    // an overlong form: never a lead byte
      {"\xE0\x80\xAF", r + r + r, false},            // overlong three-byte form
      {"\xED\xA0\x80", r + r + r, false},            // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r, false},    // past U+10FFFF
      {"\xE4\xB8", r, false},                        // a truncated character: one replacement
      {"\xE4\xB8x", r + "x", false},
      {"\xF0\x9F\x98", r, false},
      {"\xFF\xFE", r + r, false},
      {"\xD5\xC5\xC8\xFD", r + r + r + r, false},    // 张三 in GBK
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(AppendRepairedUtf8(c.bytes, out), c.wellFormed) << testing::PrintToString(c.bytes);
    EXPECT_EQ(out, c.shown) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, CutsOnlyBetweenCharacters) {
  EXPECT_EQ(Utf8CutLength("abcdef", 4), 4u);
  EXPECT_EQ(Utf8CutLength("ab中", 4), 2u);
  EXPECT_EQ(Utf8CutLength("ab中", 5), 5u);
  EXPECT_EQ(Utf8CutLength("ab中x", 5), 5u);
  EXPECT_EQ(Utf8CutLength("a\U0001F600x", 4), 1u);
  EXPECT_EQ(Utf8CutLength("\x80\x80\x80\x80\x80\x80", 5), 5u);  // no character to cut at
  EXPECT_EQ(GbkCutLength(Gbk("ab中x"), 3), 2u);
  EXPECT_EQ(GbkCutLength(Gbk("ab中x"), 4), 4u);
  EXPECT_EQ(GbkCutLength(Gbk("中文"), 3), 2u);
  // A stray byte at the limit is cut alone, not with the character before it.
  EXPECT_EQ(Utf8CutLength("ab\x80\x80", 3), 3u);
  EXPECT_EQ(Utf8CutLength("\xC3\xA9\x80\x80", 3), 3u);
  EXPECT_EQ(GbkCutLength("ab\x81,x", 3), 3u);  // a lead byte before a comma is a byte of its own
}

// The core's form of a character: GBK's two bytes as the platform converter
// gives them, or "?" where it gives none or another form (the euro sign, one
// byte) or the character is private use (which code page 936 and the C
// library convert differently).
std::string CoreForm(char32_t c, const std::string& utf8) {
  if (c >= 0xE000 && c <= 0xF8FF) return "?";
  try {
    const std::string gbk = Gbk(utf8);
    if (gbk.size() == 2 && static_cast<unsigned char>(gbk[0]) >= 0x81) return gbk;
  } catch (const std::exception&) {
  }
  return "?";
}

// Every two-byte code the lead bytes can start: the same character as the
// platform's converter gives, or a replacement where it gives none (or a
// private-use character).
TEST(GbkConversion, DecodesEveryTwoByteCodeAsThePlatformDoes) {
  std::size_t characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string expected;
      bool valid = true;
      try {
        expected = Utf8(bytes);
        const bool privateUse = expected.size() == 3 && expected >= "\xEE\x80\x80" && expected <= "\xEF\xA3\xBF";
        if (privateUse) throw std::runtime_error("private use");
        ++characters;
      } catch (const std::exception&) {
        valid = false;
        // The lead byte alone is no character; an ASCII byte after it is.
        expected = std::string(kReplacementCharacter) + (trail < 0x80 ? std::string(1, char(trail)) : "");
      }
      std::string out;
      ASSERT_EQ(AppendUtf8FromGbk(bytes, out), valid) << std::hex << lead << " " << trail;
      ASSERT_EQ(out, expected) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_GT(characters, 21000u);
  std::string out;
  EXPECT_FALSE(AppendUtf8FromGbk("1\x81", out));  // a lead byte ending the text
  EXPECT_FALSE(AppendUtf8FromGbk("\xFF", out));
  EXPECT_EQ(out, "1" + std::string(kReplacementCharacter) + std::string(kReplacementCharacter));
}

// Every character of the Basic Multilingual Plane: its core form (ASCII as
// itself).
TEST(GbkConversion, EncodesEveryCharacterInTheCoresForm) {
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const std::string utf8 = test::Utf8Of(c);
    std::string out;
    AppendGbkFromUtf8(utf8, out);
    ASSERT_EQ(out, c < 0x80 ? utf8 : CoreForm(c, utf8)) << std::hex << static_cast<unsigned>(c);
  }
  std::string out;
  AppendGbkFromUtf8("1\U0001F600中€", out);
  EXPECT_EQ(out, "1?" + Gbk("中") + "?");
}

// ------------------------------------------------------------ the readers

// A file of the given bytes in the working folder, open for reading. Named
// after the test, as CTest runs the tests of this program side by side.
class InputFile {
 public:
  explicit InputFile(const std::string& bytes) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = "checker_test_" + std::string(test->test_suite_name()) + "." + test->name() + "_" +
                             std::to_string(counter_++) + ".tmp";
    std::FILE* out = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    name_ = name;
    file_ = OpenForReading(name).File;
  }
  ~InputFile() {
    if (file_) std::fclose(file_);
    std::remove(name_.c_str());
  }
  std::FILE* get() const { return file_; }

 private:
  static inline int counter_ = 0;
  std::string name_;
  std::FILE* file_ = nullptr;
};

// "line:text:length" for each row.
std::vector<std::string> Lines(const std::string& bytes, bool skipMark = true) {
  InputFile file(bytes);
  LineReader reader(file.get(), skipMark);
  std::vector<std::string> rows;
  InputRow row;
  while (reader.Next(row)) {
    rows.push_back(std::to_string(row.Line) + ":" + std::string(row.Text) + ":" + std::to_string(row.Length));
  }
  EXPECT_FALSE(reader.Input().Failed());
  return rows;
}

using Rows = std::vector<std::string>;

TEST(LineReader, ReadsEveryLineAndNoMore) {
  struct Case {
    std::string bytes;
    Rows rows;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {"1::0"}},
      {"a", {"1:a:1"}},
      {"a\nb\n", {"1:a:1", "2:b:1"}},
      {"a\r\nb\r\n", {"1:a:1", "2:b:1"}},
      {"a\r\nb\r", {"1:a:1", "2:b:1"}},  // a CR ending the input ends the line
      {"a\rb\n", {"1:a\rb:3"}},          // a lone CR is part of the line
      {"\n\na\n\n", {"1::0", "2::0", "3:a:1", "4::0"}},
      {std::string("a\0b\n\0", 5), {std::string("1:a\0b:3", 7), std::string("2:\0:1", 5)}},
      {"\xEF\xBB\xBF" "a\n", {"1:a:1"}},
      {"a\n\xEF\xBB\xBF" "b", {"1:a:1", "2:\xEF\xBB\xBF" "b:4"}},  // only a leading mark is skipped
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.rows) << testing::PrintToString(c.bytes);
  EXPECT_EQ(Lines("\xEF\xBB\xBF" "a", false), Rows{"1:\xEF\xBB\xBF" "a:4"});
}

TEST(LineReader, KeepsTheFirstBytesOfALongLineAndCountsTheRest) {
  const std::string longLine(300000, '7');  // longer than a block
  const Rows rows = Lines("a\n" + longLine + "\r\nb");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "2:" + std::string(kMaxRowBytes + 1, '7') + ":300000");
  EXPECT_EQ(rows[2], "3:b:1");
  // A row of exactly the limit with a CR after it is kept whole.
  EXPECT_EQ(Lines(std::string(kMaxRowBytes, '1') + "\r\n"), Rows{"1:" + std::string(kMaxRowBytes, '1') + ":1024"});
}

TEST(LineReader, JoinsARowThatCrossesABlock) {
  // Blocks are 256 KiB: the second row starts 5 bytes before the boundary,
  // the CR of the third stands last in the first block.
  const std::size_t block = 256 * 1024;
  const std::string first(block - 6, 'x');
  const Rows rows = Lines(first + "\n1234567890\n" + std::string(block - 12, 'y'));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "2:1234567890:10");
  const Rows crlf = Lines(std::string(block - 1, 'z') + "\r\nq");
  ASSERT_EQ(crlf.size(), 2u);
  EXPECT_EQ(crlf[0].substr(crlf[0].size() - 7), ":262143");
  EXPECT_EQ(crlf[1], "2:q:1");
}

// Input that comes in pieces, as from a pipe or a terminal: each read gets
// what the writer has put in since the read before. The reader's hook before
// each read puts in the next piece, and closes the pipe after the last.
class PipedInput {
 public:
  explicit PipedInput(std::deque<std::string> pieces) : pieces_(std::move(pieces)) {
    int fds[2];
#ifdef _WIN32
    EXPECT_EQ(_pipe(fds, 1 << 16, _O_BINARY), 0);
    file_ = _fdopen(fds[0], "rb");
#else
    EXPECT_EQ(pipe(fds), 0);
    file_ = fdopen(fds[0], "rb");
#endif
    writer_ = fds[1];
  }
  ~PipedInput() {
    CloseWriter();
    std::fclose(file_);
  }
  std::FILE* get() const { return file_; }
  std::function<void()> BeforeEachRead() {
    return [this] {
      if (pieces_.empty()) return CloseWriter();
      const std::string piece = pieces_.front();
      pieces_.pop_front();
#ifdef _WIN32
      _write(writer_, piece.data(), static_cast<unsigned>(piece.size()));
#else
      EXPECT_EQ(write(writer_, piece.data(), piece.size()), static_cast<long>(piece.size()));
#endif
    };
  }

 private:
  void CloseWriter() {
    if (writer_ < 0) return;
#ifdef _WIN32
    _close(writer_);
#else
    close(writer_);
#endif
    writer_ = -1;
  }

  std::deque<std::string> pieces_;
  std::FILE* file_ = nullptr;
  int writer_ = -1;
};

TEST(LineReader, ReadsInputThatComesInPieces) {
  struct Case {
    std::deque<std::string> pieces;
    Rows rows;
  };
  const Case cases[] = {
      {{"\xEF\xBB\xBF", "110101199003070011\n"}, {"1:110101199003070011:18"}},  // the mark alone first
      {{"\xEF", "\xBB\xBF" "1", "2\r", "\n3"}, {"1:12:2", "2:3:1"}},
      {{"ab", "c\n", "d"}, {"1:abc:3", "2:d:1"}},
  };
  for (const Case& c : cases) {
    PipedInput input(c.pieces);
    LineReader reader(input.get(), true, input.BeforeEachRead());
    Rows rows;
    InputRow row;
    while (reader.Next(row)) {
      rows.push_back(std::to_string(row.Line) + ":" + std::string(row.Text) + ":" + std::to_string(row.Length));
    }
    EXPECT_EQ(rows, c.rows) << testing::PrintToString(c.pieces);
  }
}

// "record:text:length" of column `column` for each record.
Rows Records(const std::string& bytes, std::size_t column, bool* endedInQuotes = nullptr) {
  InputFile file(bytes);
  CsvReader reader(file.get(), true);
  Rows rows;
  InputRow row;
  while (reader.Next(column, row)) {
    rows.push_back(std::to_string(row.Line) + ":" + std::string(row.Text) + ":" + std::to_string(row.Length));
  }
  if (endedInQuotes) *endedInQuotes = reader.EndedInQuotes();
  return rows;
}

TEST(CsvReader, ReadsQuotedFieldsAsRfc4180Has) {
  struct Case {
    std::string bytes;
    std::size_t column;
    Rows rows;
  };
  const Case cases[] = {
      {"a,b,c\n1,2,3\n", 1, {"1:b:1", "2:2:1"}},
      {"a,b,c\r\n1,2,3\r\n", 2, {"1:c:1", "2:3:1"}},
      {"\"x,y\",\"say \"\"hi\"\"\"\n", 0, {"1:x,y:3"}},
      {"\"x,y\",\"say \"\"hi\"\"\"\n", 1, {"1:say \"hi\":8"}},
      {"a,\"line\r\nbreak\",c\nd,e,f", 1, {"1:line\r\nbreak:11", "2:e:1"}},
      {"a,b\n\nc,d\n", 1, {"1:b:1", "2::0", "3:d:1"}},  // an empty line: one empty field
      {"a\nb,c\n", 1, {"1::0", "2:c:1"}},                 // a record without the column
      {"a,\"\",c\n", 1, {"1::0"}},
      {"a,b\"c,d\n", 1, {"1:b\"c:3"}},           // a quote inside an unquoted field stays
      {"a,\"b\"c,d\n", 1, {"1:bc:2"}},           // text after a closing quote is kept
      {"a, \"b\" ,c\n", 1, {"1: \"b\" :5"}},     // quotes only count at the start of a field
      {"a,b\rc,d\n", 1, {"1:b\rc:3"}},           // a lone CR is part of the field
      {std::string("a,\0,b\n", 6), 1, {std::string("1:\0:1", 5)}},
      {"\xEF\xBB\xBF" "a,b\n", 0, {"1:a:1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Records(c.bytes, c.column), c.rows) << testing::PrintToString(c.bytes);
}

TEST(CsvReader, TellsWhereAnUnendedQuoteBegan) {
  bool ended = false;
  InputFile file("h\n1\n\"2\n3\n4");
  CsvReader reader(file.get(), true);
  InputRow row;
  Rows rows;
  while (reader.Next(0, row)) rows.push_back(std::string(row.Text));
  EXPECT_EQ(rows, (Rows{"h", "1", "2\n3\n4"}));
  EXPECT_TRUE(reader.EndedInQuotes());
  EXPECT_EQ(reader.QuotedRecordLine(), 3u);
  Records("a,\"b\"\n", 1, &ended);
  EXPECT_FALSE(ended);
}

TEST(CsvReader, KeepsTheFirstBytesOfALongFieldAndHandsEveryFieldOfTheHeader) {
  InputFile file("id,\"" + std::string(5000, '9') + "\",x\n");
  CsvReader reader(file.get(), true);
  InputRow row;
  Rows fields;
  ASSERT_TRUE(reader.Next(1, row, [&](std::size_t index, std::string_view text, std::uint64_t length) {
    fields.push_back(std::to_string(index) + ":" + std::to_string(text.size()) + ":" + std::to_string(length));
  }));
  EXPECT_EQ(fields, (Rows{"0:2:2", "1:1025:5000", "2:1:1"}));
  EXPECT_EQ(row.Text, std::string(kMaxRowBytes + 1, '9'));
  EXPECT_EQ(row.Length, 5000u);
}

// ------------------------------------------------------------- the writer

std::string Written(OutputFormat format, const std::string& input) {
  RowChecker checker(Tables(), InputEncoding::Utf8, kToday);
  OutputBuffer out;
  RowWriter(format, out).Row(7, checker.Check(input));
  return std::string(out.View());
}

TEST(RowWriter, QuotesAndEscapesFieldsForEachFormat) {
  const std::string wrong = "请输入15或18位的身份证号码";
  struct Case {
    OutputFormat format;
    std::string input;
    std::string row;
  };
  const Case cases[] = {
      {OutputFormat::Csv, "a,b", "7,\"a,b\",wrong_length," + wrong + ",,,,,,,,,\n"},
      {OutputFormat::Csv, "say \"x\"", "7,\"say \"\"x\"\"\",wrong_length," + wrong + ",,,,,,,,,\n"},
      {OutputFormat::Csv, "a\r\nb", "7,\"a\r\nb\",wrong_length," + wrong + ",,,,,,,,,\n"},
      {OutputFormat::Csv, "a\tb\\", "7,a\tb\\,wrong_length," + wrong + ",,,,,,,,,\n"},
      {OutputFormat::Tsv, std::string("\\\t\n\r\0\"", 6),
       "7\t\\\\\\t\\n\\r\\0\"\twrong_length\t" + wrong + "\t\t\t\t\t\t\t\t\t\n"},
      {OutputFormat::Jsonl, std::string("\"\\/\b\f\n\r\t\x01\x1f\0\x7f", 12),
       "{\"line\":7,\"input\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\\u0000\x7f\",\"status\":\"wrong_length\","
       "\"message\":\"" + wrong + "\",\"number18\":\"\",\"check\":\"\",\"province\":\"\",\"city\":\"\","
       "\"county\":\"\",\"county_source\":\"\",\"sex\":\"\",\"birth_date\":\"\",\"date_valid\":null}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.format, c.input), c.row) << testing::PrintToString(c.input);
}

TEST(RowWriter, WritesEveryFieldOfACheckedNumber) {
  EXPECT_EQ(Written(OutputFormat::Csv, "132201198101010019"),
            "7,132201198101010019,ok,,132201198101010019,9,河北省,邢台地区,邢台市,history:1981-1982,男,1981-01-01,true\n");
  EXPECT_EQ(Written(OutputFormat::Tsv, "11010119900307002x"),
            "7\t11010119900307002x\tok\t\t11010119900307002X\tX\t北京市\t市辖区\t东城区\t2006\t女\t1990-03-07\ttrue\n");
  EXPECT_EQ(Written(OutputFormat::Jsonl, "110221198013450021"),
            "{\"line\":7,\"input\":\"110221198013450021\",\"status\":\"wrong_check\",\"message\":\"" +
                messages::WrongCheckQuestion('2') +
                "\",\"number18\":\"110221198013450022\",\"check\":\"2\",\"province\":\"北京市\",\"city\":\"县\","
                "\"county\":\"昌平县\",\"county_source\":\"1999\",\"sex\":\"女\",\"birth_date\":\"1980-13-45\","
                "\"date_valid\":false}\n");
}

// A list's name that the history never gives its code is replaced by the
// history's, and the row says where the name came from; a renaming is not.
TEST(RowWriter, WritesTheHistorysNameWhereItContradictsTheList) {
  const struct {
    std::string seventeen;
    std::string fields;  // province to date_valid
  } cases[] = {
      {"46902520100101001", "海南省,省直辖县级行政单位,白沙黎族自治县,history:2001-2024,男,2010-01-01,true"},
      {"41030720220101001", "河南省,洛阳市,偃师区,history:2021-2024,男,2022-01-01,true"},
      {"23270120190101001", "黑龙江省,大兴安岭地区,漠河市,history:2018-2024,男,2019-01-01,true"},
      {"15020619900101001", "内蒙古自治区,包头市,白云鄂博矿区,history:1983-2024,男,1990-01-01,true"},
      {"42060020150101001", "湖北省,襄樊市,襄樊市,2006,男,2015-01-01,true"},
      {"11010120130230001", "北京市,市辖区,东城区,2006,男,2013-02-30,false"},
      {"11010100000101001", "北京市,市辖区,东城区,2006,男,0000-01-01,false"},
  };
  for (const auto& c : cases) {
    const std::string number = WithCheck(c.seventeen);
    EXPECT_EQ(Written(OutputFormat::Csv, number),
              "7," + number + ",ok,," + number + "," + number.back() + "," + c.fields + "\n");
  }
}

// --------------------------------------------------------- the command line

std::string Parsed(const std::vector<std::string>& arguments) {
  const auto parsed = ParseOptions(arguments);
  if (const std::string* error = std::get_if<std::string>(&parsed)) return "error: " + *error;
  const Options& o = std::get<Options>(parsed);
  std::string column = "lines";
  if (o.Column) {
    column = std::holds_alternative<std::size_t>(*o.Column) ? "#" + std::to_string(std::get<std::size_t>(*o.Column))
                                                             : "name " + std::get<std::string>(*o.Column);
  }
  std::string files;
  for (const std::string& file : o.Files) files += " " + file;
  return column + (o.Encoding == InputEncoding::Gbk ? " gbk" : " utf-8") +
         (o.Format == OutputFormat::Csv ? " csv" : o.Format == OutputFormat::Tsv ? " tsv" : " jsonl") +
         (o.InvalidOnly ? " invalid-only" : "") + (o.Today ? " today " + std::to_string(*o.Today) : "") +
         (o.Help ? " help" : "") + (o.Version ? " version" : "") + " files:" + files;
}

TEST(ParseOptions, ReadsEveryOptionAndRefusesWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    std::string parsed;
  };
  const Case cases[] = {
      {{}, "lines utf-8 csv files:"},
      {{"a.txt", "-", "b.txt"}, "lines utf-8 csv files: a.txt - b.txt"},
      {{"--column", "3", "x.csv"}, "#3 utf-8 csv files: x.csv"},
      {{"--column=身份证号码"}, "name 身份证号码 utf-8 csv files:"},
      {{"--column", "007"}, "#7 utf-8 csv files:"},
      {{"--column", "3a"}, "name 3a utf-8 csv files:"},
      {{"--encoding", "GBK", "--format=jsonl"}, "lines gbk jsonl files:"},
      {{"--encoding=utf8", "--format", "TSV"}, "lines utf-8 tsv files:"},
      {{"--invalid-only", "--today", "2024-02-29"}, "lines utf-8 csv invalid-only today 20240229 files:"},
      {{"-h"}, "lines utf-8 csv help files:"},
      {{"--version"}, "lines utf-8 csv version files:"},
      {{"--", "--today", "-x"}, "lines utf-8 csv files: --today -x"},
      {{"--column", "0"}, "error: --column 的列号须为 1 或更大的数：0"},
      {{"--column", "99999999999"}, "error: --column 的列号须为 1 或更大的数：99999999999"},
      {{"--column="}, "error: --column 的值不能为空"},
      {{"--column"}, "error: 选项 --column 缺少值"},
      {{"--encoding", "latin1"}, "error: --encoding 只能是 utf-8 或 gbk：latin1"},
      {{"--format", "xml"}, "error: --format 只能是 csv、tsv 或 jsonl：xml"},
      {{"--today", "2023-02-29"}, "error: --today 须为 YYYY-MM-DD 形式的日期：2023-02-29"},
      {{"--today", "20240101"}, "error: --today 须为 YYYY-MM-DD 形式的日期：20240101"},
      {{"-x"}, "error: 未知的选项 -x"},
      {{"--invalid-only=yes"}, "error: 未知的选项 --invalid-only"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.arguments), c.parsed) << testing::PrintToString(c.arguments);
}

}  // namespace
}  // namespace quenlay::checker
