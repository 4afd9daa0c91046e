// The region rules on small tables made in each test: code levels, line
// readers, the code history's spans, the shared cursor of the lookup by code,
// the last containing line of the lookups by name, and the rules of the
// prefix and reverse lookup pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gbk.h"
#include "region/code_levels.h"
#include "region/code_lookup.h"
#include "region/embedded_tables.h"
#include "region/gbk_codec.h"
#include "region/gbk_text.h"
#include "region/name_lookup.h"
#include "region/region_history.h"
#include "region/region_table.h"
#include "region_support.h"

namespace quenlay {
namespace {

using test::Gbk;
using test::Utf8;
using test_support::Show;

// ---------------------------------------------------------------- code levels

TEST(CodeLevels, ReadTheLevelFromDigitsThreeToSix) {
  struct Case {
    const char* code;
    bool province, prefecture, county, belowProvince;
  };
  const Case cases[] = {
      {"110000", true, false, false, false},
      {"110100", false, true, false, true},
      {"110101", false, false, true, true},
      {"460001", false, false, true, false},  // Hainan's counties of the 1999 list
      {"469001", false, false, true, true},
      {"460100", false, true, false, true},
      // Short texts: positions beyond the end are empty, never "0000" or "00".
      {"1100", false, false, true, false},
      {"11010", false, false, true, true},
      {"", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IsProvinceLevel(c.code), c.province);
    EXPECT_EQ(IsPrefectureLevel(c.code), c.prefecture);
    EXPECT_EQ(IsCountyLevel(c.code), c.county);
    EXPECT_EQ(IsBelowProvince(c.code), c.belowProvince);
  }
  EXPECT_EQ(Positions("110101", 3, 4), "01");
  EXPECT_EQ(Positions("1101", 3, 6), "01");
  EXPECT_EQ(Positions("11", 3, 6), "");
}

// ---------------------------------------------------------------- line readers

TEST(LineReaders, ReadCodeAndNameOfEachKindOfLine) {
  struct Case {
    const char* line;
    const char* code;
    const char* name;
  };
  const Case cases[] = {
      {"110000\u3000北京市", "110000", "北京市"},
      {"120225\u3000蓟\u3000县", "120225", "蓟 县"},
      {"130102  长安区", "130102", "长安区"},
      {"120225 蓟 县", "120225", "蓟 县"},
      {"220604\u3000  江源区", "220604", "江源区"},
      {"230112        阿城区            ", "230112", "阿城区"},
      {"210113\u3000沈北新区*", "210113", "沈北新区*"},
      {"  110000\u3000北京市\t", "110000", "北京市"},
      {"     ", "", ""},
      {"", "", ""},
      {"”", "”", ""},
      {"计汇总用地址代码。", "计汇总", "用地址代码。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Utf8(RowCode(Gbk(c.line))), c.code);
    EXPECT_EQ(Utf8(RowName(Gbk(c.line))), c.name);
  }
}

// ---------------------------------------------------------------- the code history

// The lists' padding spaces and trailing asterisk are no part of a name.
TEST(RegionHistory, ComparesListNamesWithoutPaddingAndAsterisk) {
  struct Case {
    const char* history;
    const char* list;
    bool same;
  };
  const Case cases[] = {
      {"沈北新区", "沈北新区*", true},     {"蓟县", "蓟 县", true},          {"江源区", "  江源区", true},
      {"江源区", "江源区 * ", true},       {"沈北新区", "沈北*新区", false}, {"沈北新区", "沈北新区**", false},
      {"沈北新区", "沈北新", false},       {"沈北", "沈北新区", false},      {"", "*", true},
      {"白云鄂博矿区", "白云矿区", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsListName(Gbk(c.history), Gbk(c.list)), c.same) << c.history << " " << c.list;
  const std::string text = Gbk("# header\n120225\t1981\t2015\t蓟县\n210113\t2006\t2024\t沈北新区\n");
  const RegionHistory history(text);
  EXPECT_FALSE(history.Contradicts("120225", Gbk("蓟 县")));
  EXPECT_FALSE(history.Contradicts("210113", Gbk("沈北新区*")));
  EXPECT_TRUE(history.Contradicts("210113", Gbk("沈北区")));
  EXPECT_FALSE(history.Contradicts("110101", Gbk("东城区")));  // a code the history lacks contradicts nothing
}

TEST(RegionHistory, ReadsSpansAndPicksOneForABirthYear) {
  // The history reads its spans in place: the text must outlive it.
  const std::string text =
      Gbk("# code\tfirst\tlast\tname\n"
          "132201\t1981\t1982\t邢台市\n"
          "132201\t1986\t1992\t南宫市\n"
          "not a span\n"
          "132202\t1990\t1990\t甲\n");
  const RegionHistory history(text);
  ASSERT_EQ(history.SpanCount(), 3u);
  const auto name = [&](const HistorySpan* span) { return span ? Utf8(span->Name) : std::string("(none)"); };
  EXPECT_EQ(name(history.SpanForBirthYear("132201", 1981)), "邢台市");
  EXPECT_EQ(name(history.SpanForBirthYear("132201", 1982)), "邢台市");
  EXPECT_EQ(name(history.SpanForBirthYear("132201", 1970)), "邢台市");  // the first span after the year
  EXPECT_EQ(name(history.SpanForBirthYear("132201", 1983)), "南宫市");  // in the gap: the next span
  EXPECT_EQ(name(history.SpanForBirthYear("132201", 1992)), "南宫市");
  EXPECT_EQ(name(history.SpanForBirthYear("132201", 2020)), "南宫市");  // after all spans: the last
  EXPECT_EQ(name(history.LatestSpan("132201")), "南宫市");
  EXPECT_EQ(name(history.SpanForBirthYear("132202", 1991)), "甲");
  EXPECT_EQ(name(history.SpanForBirthYear("132203", 1990)), "(none)");
  EXPECT_EQ(name(history.SpanForBirthYear("13220", 1990)), "(none)");
  EXPECT_EQ(name(history.LatestSpan("13220x")), "(none)");
  EXPECT_EQ(name(history.LatestSpan("")), "(none)");
}

// ---------------------------------------------------------------- lookups by code

// The searches in the 2006 table share one cursor: a city row that stands
// before its province row is not found there, and the 1999 table is asked.
TEST(SharedCursor, LaterSearchesStartWhereTheEarlierOneStopped) {
  const RegionTables tables{RegionTable(Gbk("110100\u3000甲\n110000\u3000北京市\n110101\u3000东城区\n")),
                            RegionTable(Gbk("110100 乙\n")), RegionHistory()};
  EXPECT_EQ(Show(ResolveIdRegion(tables, "110101", 1980)), "北京市 | 乙 |  | 2006 1999 -");
}

TEST(SharedCursor, AMissingProvinceLeavesTheCursorPastTheEnd) {
  // The 2006 table holds city and county but not the province: both come
  // from the 1999 table, the history, or stay empty.
  const std::string history = Gbk("110100\t1981\t2024\t丁\n");  // read in place: outlives the tables
  const RegionTables tables{RegionTable(Gbk("110100\u3000甲\n110101\u3000乙\n")),
                            RegionTable(Gbk("110000 北京市\n110101 丙\n")), RegionHistory(history)};
  EXPECT_EQ(Show(ResolveIdRegion(tables, "110101", 1980)), "北京市 | 丁 | 丙 | 1999 history:1981-2024 1999");
}

// ---------------------------------------------------------------- lookups by name

// The searches test every line and the last containing line wins, wherever
// it stands; a match must start on a character boundary.
TEST(NameLookups, TheLastContainingLineWins) {
  const RegionTable table(
      Gbk("110000\u3000甲省\n"
          "110100\u3000乙市\n"
          "\n"
          "120000\u3000甲省乙\n"
          "120100\u3000乙市\n"
          "120101\u3000丙\u3000县\n"
          "110101\u3000丙\u3000县\n"));
  EXPECT_EQ(FindProvincePrefix(table, Gbk("甲省")), "12");
  EXPECT_EQ(FindCityPrefix(table, Gbk("乙市"), "11"), "1101");
  EXPECT_EQ(FindCityPrefix(table, Gbk("乙市"), "12"), "1201");
  EXPECT_EQ(FindCountyCode(table, Gbk("丙 县"), "1201"), "120101");
  EXPECT_EQ(FindCountyCode(table, Gbk("丙 县"), "1101"), "110101");
  // The province search reads the line with its ideographic spaces.
  EXPECT_EQ(FindProvincePrefix(table, Gbk("丙 县")), "");
  EXPECT_EQ(FindProvincePrefix(table, Gbk("丙\u3000县")), "11");
  // 睢 is EE A1; A1 A1 after it is no ideographic space of the line.
  const RegionTable sui(Gbk("411422\u3000睢\u3000县\n"));
  EXPECT_EQ(FindProvincePrefix(sui, "\xA1\xA1\xA1"), "");
  EXPECT_EQ(CountyNames(table, ""), std::vector<std::string>{""});  // the blank line: positions 1-4 are empty
}

// ---------------------------------------------------------------- the pages' rules

// The prefix query page: what it answers for a typed text, on a table made here.
TEST(QueryPrefix, AnswersTheNamesOrWhyThereAreNone) {
  const RegionTables tables{
      RegionTable(Gbk("110000\u3000北京市\n110100\u3000市辖区\n110101\u3000东城区\n460000\u3000海南省\n")),
      RegionTable(Gbk("460001 通什市\n")), RegionHistory()};
  const auto answer = [&](const std::string& text) -> std::string {
    const PrefixAnswer a = QueryPrefix(tables, text);
    if (!a.Rejection) return Utf8(a.Names.Province) + "|" + Utf8(a.Names.City) + "|" + Utf8(a.Names.County);
    switch (*a.Rejection) {
      case PrefixRejection::TooShort: return "too short";
      case PrefixRejection::NotDigits: return "not digits";
      case PrefixRejection::NoData: return "no data";
    }
    return "?";
  };
  const std::pair<std::string, std::string> cases[] = {
      {"", "too short"},
      {" 1\t", "too short"},      // one byte once trimmed
      {Gbk("数"), "not digits"},  // two bytes, but a character
      {"1a", "not digits"},
      {"11 01", "not digits"},
      {"11", "北京市||"},
      {" 1101 ", "北京市|市辖区|"},
      {"110100", "北京市|市辖区|"},  // a city code fixes no county
      {"110101", "北京市|市辖区|东城区"},
      {"11010", "no data"},  // five digits fix a county, and none has that code
      {"110102", "no data"},
      {"460001", "no data"},  // a list row with digits 3-4 "00" is no county of an entry
      {"99", "no data"},      // nothing at all
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(answer(text), expected) << Utf8(text);
}

// The reverse lookup page: a province without cities is a whole choice, and
// the full name leaves out the city entries that only group counties.
TEST(ReverseLookupRules, ProvincesWithoutCitiesAndFullNames) {
  const RegionTable table(
      Gbk("110000\u3000北京市\n110100\u3000市辖区\n110101\u3000东城区\n"
          "710000\u3000台湾省\n"
          "720100\u3000无省之市\n"));
  EXPECT_EQ(ProvinceCodeWithoutCities(table, "71"), "710000");
  EXPECT_EQ(ProvinceCodeWithoutCities(table, "11"), std::nullopt);  // it has a city
  EXPECT_EQ(ProvinceCodeWithoutCities(table, "72"), std::nullopt);  // no province row
  EXPECT_EQ(ProvinceCodeWithoutCities(table, ""), std::nullopt);
  EXPECT_EQ(ProvinceCodeWithoutCities(table, "7"), std::nullopt);

  EXPECT_EQ(Utf8(FullRegionName(Gbk("北京市"), Gbk("市辖区"), Gbk("东城区"))), "北京市东城区");
  EXPECT_EQ(Utf8(FullRegionName(Gbk("天津市"), Gbk("县"), Gbk("蓟 县"))), "天津市蓟 县");
  EXPECT_EQ(Utf8(FullRegionName(Gbk("河北省"), Gbk("石家庄市"), Gbk("长安区"))), "河北省石家庄市长安区");
  EXPECT_EQ(Utf8(FullRegionName(Gbk("海南省"), Gbk("省直辖县级行政单位"), Gbk("五指山市"))),
            "海南省省直辖县级行政单位五指山市");
  EXPECT_EQ(Utf8(FullRegionName(Gbk("台湾省"), "", "")), "台湾省");
}

}  // namespace
}  // namespace quenlay
