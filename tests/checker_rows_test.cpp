// quenlay-check: every field of a checked row against the core's own query,
// the names remembered per code against the core's lookups, and the date rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "checker/damage_texts.h"
#include "checker/row_check.h"
#include "checker_support.h"
#include "gbk.h"
#include "idnumber/check_digit.h"
#include "idnumber/id_query.h"
#include "messages/messages.h"

namespace quenlay::checker {
namespace {

using test::Gbk;
using test::Utf8;
using test_support::kToday;
using test_support::Tables;
using test_support::WithCheck;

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
    // A foreigner's nationality stands where the city's name would.
    const std::string city =
        result.Kind == IdKind::ForeignPermanent ? "国籍：" + Utf8(result.Nationality.Name) : Utf8(names.City);
    f = {reading.WrongCheck ? "wrong_check" : "ok",
         reading.WrongCheck ? messages::WrongCheckQuestion(id.Check) : "",
         id.Number.substr(0, 17) + id.Check,
         std::string(1, id.Check),
         Utf8(names.Province),
         city,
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

// GBK bytes are GB18030 bytes too.
TEST(RowChecker, GbkAndGb18030InputIsDecidedAsTheSameTextInUtf8) {
  RowChecker utf8(Tables(), InputEncoding::Utf8, kToday);
  RowChecker gbk(Tables(), InputEncoding::Gbk, kToday);
  RowChecker gb18030(Tables(), InputEncoding::Gb18030, kToday);
  for (const std::string& text : NumberTable()) {
    const std::string expected = FromChecker(utf8, text);
    const std::string bytes = Gbk(text);  // lives as long as the row's view of it
    for (RowChecker* checker : {&gbk, &gb18030}) {
      const CheckedRow& row = checker->Check(bytes);
      EXPECT_EQ(row.Input, text);
      std::string fields =
          std::string(StatusName(row.Status)) + "|" + std::string(row.Message) + "|" + std::string(row.Number18);
      EXPECT_EQ(fields, expected.substr(0, fields.size())) << text;
    }
  }
}

// Characters GBK cannot hold become one "?" each, as in the window: the
// length and digit tests count them as one byte, in UTF-8 as in GB18030.
TEST(RowChecker, CharactersGbkCannotHoldCountAsOneByte) {
  RowChecker utf8(Tables(), InputEncoding::Utf8, kToday);
  RowChecker gb18030(Tables(), InputEncoding::Gb18030, kToday);
  struct Case {
    std::string text;
    std::string gb18030;
    RowStatus status;
  };
  const Case cases[] = {
      {"11010119900307001\U0001F600", "11010119900307001\x94\x39\xFC\x36", RowStatus::WrongCheck},  // 17 and "?"
      {"1101011990030700\U0001F600", "1101011990030700\x94\x39\xFC\x36", RowStatus::WrongLength},   // 17 bytes
      {"11010119900307001\u20AC", "11010119900307001\xA2\xE3", RowStatus::WrongCheck},  // € too: two bytes of GB18030
      {"11010190030700\u00f1", "11010190030700\x81\x30\x8A\x39", RowStatus::NotDigits},  // ñ is none: 15 bytes
      {"11010190030700\u00e9", "11010190030700\xA8\xA6", RowStatus::WrongLength},        // é is: 16 bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8.Check(c.text).Status, c.status) << c.text;
    const CheckedRow& row = gb18030.Check(c.gb18030);
    EXPECT_EQ(row.Status, c.status) << c.text;
    EXPECT_EQ(row.Input, c.text);
  }
  EXPECT_EQ(utf8.Check(cases[0].text).Number18, std::string_view("110101199003070011"));
  EXPECT_EQ(gb18030.Check(cases[0].gb18030).Number18, std::string_view("110101199003070011"));
}

// Bytes that are no text in the encoding, and the message that names it as
// the user did; GBK, strict, points at GB18030's four-byte characters.
TEST(RowChecker, BytesThatAreNoTextAreBadEncodingNamedAsGiven) {
  struct Case {
    InputEncoding encoding;
    std::string_view name;
    std::string text;
    std::string_view message;
    std::string_view hint;
  };
  const std::string rare = "110101199003070011\x95\x34\xB2\x35";  // 𠮷 after the digits
  const std::string cut = "110101199003070011\x95\x34";           // the start of a four-byte code
  const Case cases[] = {
      {InputEncoding::Gbk, "", rare, "不是有效的 GBK 文本", checker_texts::kHintGb18030FourBytes},
      {InputEncoding::Gbk, "gb2312", rare, "不是有效的 GB2312 文本", checker_texts::kHintGb18030FourBytes},
      {InputEncoding::Gbk, "936", cut, "不是有效的 CP936 文本", ""},
      {InputEncoding::Gb18030, "", cut, "不是有效的 GB18030 文本", ""},
      {InputEncoding::Gb18030, "GB18030", "\x80" + rare, "不是有效的 GB18030 文本", ""},
      {InputEncoding::Utf8, "", rare, "不是有效的 UTF-8 文本", ""},
  };
  for (const Case& c : cases) {
    RowChecker checker(Tables(), c.encoding, kToday, false, c.name);
    const CheckedRow& row = checker.Check(c.text);
    EXPECT_EQ(row.Status, RowStatus::BadEncoding) << c.message;
    EXPECT_EQ(row.Message, c.message);
    EXPECT_EQ(row.Hint, c.hint) << c.message;
  }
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
  // And in GB18030, four bytes across it.
  RowChecker gb18030(Tables(), InputEncoding::Gb18030, kToday);
  const std::string rare = std::string(1022, '1') + "\x95\x34\xB2";
  EXPECT_EQ(gb18030.Check(rare, 1026).Input, std::string(1022, '1') + "…(共 1026 字节)");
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
    for (int year : {0, 1849, 1900, span.FirstYear - 1, int{span.FirstYear}, int{span.LastYear}, span.LastYear + 1,
                     2030, 2106, 9999}) {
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

// A history unlike the real one: a code whose name changes more often than
// the cache keeps names for one code, and codes whose spans lie beyond the
// years of its table, on either side.
TEST(RegionNameCache, AnswersRightForHistoriesBeyondWhatItKeeps) {
  std::string history;
  for (int year = 1860; year < 2100; year += 10) {  // 24 names
    history += "510101\t" + std::to_string(year) + "\t" + std::to_string(year + 4) + "\t" +
               Gbk("县" + std::to_string(year)) + "\n";
  }
  history += "520101\t1700\t1800\t" + Gbk("甲县") + "\n520101\t1990\t2000\t" + Gbk("乙县") + "\n";
  history += "530101\t1990\t2000\t" + Gbk("丙县") + "\n530101\t2200\t2300\t" + Gbk("丁县") + "\n";
  const RegionTables tables{RegionTable(""), RegionTable(""), RegionHistory(history)};
  RegionNameCache cache(tables);
  for (int round = 0; round < 2; ++round) {
    for (const char* code : {"510101", "520101", "530101"}) {
      for (int year : {0, 1699, 1750, 1849, 1850, 1864, 1865, 1995, 2001, 2105, 2106, 2250, 2301, 9999}) {
        const RegionNames names = ResolveIdRegion(tables, code, year);
        ASSERT_EQ(cache.Names(code, year).County, Utf8(names.County)) << code << " born " << year;
      }
    }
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

}  // namespace
}  // namespace quenlay::checker
