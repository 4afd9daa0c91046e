// The compiled-in region data: the tables as their files, their figures, and
// the lookups walked over every code, history span and list entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gbk.h"
#include "region/code_levels.h"
#include "region/code_lookup.h"
#include "region/country_names.h"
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

// ---------------------------------------------------------------- the tables

bool IsCodeRow(std::string_view text) {
  return text.size() > 6 && std::all_of(text.begin(), text.begin() + 6, [](char c) { return c >= '0' && c <= '9'; });
}

struct Figures {
  std::size_t lines = 0, province = 0, prefecture = 0, county = 0, emptyLines = 0, spaceLines = 0;
  std::size_t spacedNames = 0, oneSpaceSeparators = 0, twoSpaceSeparators = 0;
};

Figures Count(const RegionTable& table) {
  Figures f;
  f.lines = table.LineCount();
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    const std::string_view line = table.Line(i);
    if (line.empty()) ++f.emptyLines;
    if (!line.empty() && table.IsBlank(i)) ++f.spaceLines;
    if (!IsCodeRow(table.Text(i))) continue;
    const std::string_view code = table.Code(i);
    if (code.substr(2) == "0000") {
      ++f.province;
    } else if (code.substr(4) == "00") {
      ++f.prefecture;
    } else {
      ++f.county;
    }
    if (table.Name(i).find(' ') != std::string::npos) ++f.spacedNames;
    if (line.substr(6, 2) == "  ") {
      ++f.twoSpaceSeparators;
    } else if (line[6] == ' ') {
      ++f.oneSpaceSeparators;
    }
  }
  return f;
}

class Tables : public testing::Test {
 protected:
  static void SetUpTestSuite() { tables_ = new RegionTables(LoadRegionTables()); }
  static void TearDownTestSuite() { delete tables_; }
  static const RegionTables& tables() { return *tables_; }

  // The index of the line that holds exactly `utf8`, or LineCount().
  static std::size_t Find(const RegionTable& table, const std::string& utf8) {
    const std::string line = Gbk(utf8);
    for (std::size_t i = 0; i < table.LineCount(); ++i) {
      if (table.Line(i) == line) return i;
    }
    return table.LineCount();
  }

 private:
  static inline RegionTables* tables_ = nullptr;
};

// Each compiled-in table is its file in GBK, byte for byte, as the tests'
// own converter makes it; this holds for whichever converter the build used.
TEST(EmbeddedTables, AreTheirFilesInGbk) {
  ASSERT_EQ(std::size(embedded::kFiles), 3u);
  for (const embedded::EmbeddedFile& file : embedded::kFiles) {
    const std::string name(file.name);
    const std::string_view table = file.text();
    std::ifstream in(QUENLAY_REGION_DIR "/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string gbk = Gbk(utf8);
    EXPECT_EQ(table.size(), gbk.size()) << name;
    EXPECT_TRUE(table == gbk) << name;  // not printed: 50 KB each
  }
}

// The country names the build made from iso-codes: the Chinese of its zh_CN
// catalog, the common name's where there is one (410 韩国, not 大韩民国), by
// three-digit code; nothing for a code no country has, or for any other text.
TEST(CountryNames, NameTheCountriesOfIso3166InChinese) {
  const std::pair<const char*, const char*> cases[] = {
      {"156", "中国"},   {"840", "美国"}, {"392", "日本"},   {"410", "韩国"},   {"408", "朝鲜"},
      {"826", "英国"},   {"276", "德国"}, {"643", "俄罗斯"}, {"004", "阿富汗"},  // the first code
      {"894", "赞比亚"},                                                         // the last
      {"000", ""},       {"999", ""},     {"001", ""},       {"830", ""},        // no country
      {"84", ""},        {"0840", ""},    {"84a", ""},       {"", ""},           // no code
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(Utf8(std::string(CountryName(code))), name) << code;
  }
}

TEST_F(Tables, Table2006HasItsFigures) {
  const Figures f = Count(tables().Table2006);
  EXPECT_EQ(f.lines, 3566u);
  EXPECT_EQ(f.province, 34u);
  EXPECT_EQ(f.prefecture, 344u);
  EXPECT_EQ(f.county, 3146u);
  EXPECT_EQ(f.emptyLines, 34u);
  EXPECT_EQ(f.spaceLines, 1u);  // the five spaces after 230112
  EXPECT_EQ(f.spacedNames, 124u);
  EXPECT_EQ(f.oneSpaceSeparators + f.twoSpaceSeparators, 1u);  // only 230112 has ASCII spaces
}

TEST_F(Tables, Table1999HasItsFigures) {
  const Figures f = Count(tables().Table1999);
  EXPECT_EQ(f.lines, 3465u);
  EXPECT_EQ(f.province, 33u);
  EXPECT_EQ(f.prefecture, 342u);
  EXPECT_EQ(f.county, 3090u);
  EXPECT_EQ(f.emptyLines + f.spaceLines, 0u);
  EXPECT_EQ(f.spacedNames, 153u);
  EXPECT_EQ(f.oneSpaceSeparators, 2776u);
  EXPECT_EQ(f.twoSpaceSeparators, 689u);
}

TEST_F(Tables, HoldTheRowsTheLookupsDependOn) {
  const RegionTable& t6 = tables().Table2006;
  const RegionTable& t9 = tables().Table1999;
  for (const char* row :
       {"110000\u3000北京市", "120225\u3000蓟\u3000县", "411422\u3000睢\u3000县", "210113\u3000沈北新区*",
        "210782\u3000北镇市*", "620922\u3000瓜州县*", "220604\u3000  江源区", "230112        阿城区            ",
        "469000\u3000省直辖县级行政单位", "469001\u3000五指山市", "530428\u3000元江哈尼族彝族傣族自治县",
        "622927\u3000积石山保安族东乡族撒拉族自治县", "820000\u3000澳门特别行政区"}) {
    EXPECT_LT(Find(t6, row), t6.LineCount()) << row;
  }
  for (const char* row :
       {"110000 北京市", "120225 蓟 县", "130102  长安区", "110221 昌平县", "460001 通什市",
        "460039 中沙群岛的岛礁及其海域", "152123 莫力达瓦达斡尔族自治旗", "533526 双江拉祜族佤族布朗族傣族自治县"}) {
    EXPECT_LT(Find(t9, row), t9.LineCount()) << row;
  }
  EXPECT_EQ(Find(t9, "820000 澳门特别行政区"), t9.LineCount());
}

TEST_F(Tables, Table2006KeepsTheNoteAndTheSecondBlankLineBeforeNingxia) {
  const RegionTable& t6 = tables().Table2006;
  const std::size_t hz = Find(t6, "232704\u3000呼中区");
  ASSERT_LT(hz + 8, t6.LineCount());
  const char* note[] = {"注：“根据中发[1979]42号文及其",
                        "它相关规定，大兴",
                        "安岭四区( 加格达奇区、松岭区、",
                        "新林区、呼中区)",
                        "非国家标准行政区划，只宜作为统",
                        "计汇总用地址代码。",
                        "”"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(Utf8(t6.Line(hz + 1 + i)), note[i]);
  const std::size_t nx = Find(t6, "640000\u3000宁夏回族自治区");
  EXPECT_TRUE(t6.Line(nx - 1).empty());
  EXPECT_TRUE(t6.Line(nx - 2).empty());
}

TEST_F(Tables, ProvinceRowsComeInTableOrder) {
  const char* expected[] = {
      "北京市",   "天津市",         "河北省",           "山西省", "内蒙古自治区",   "辽宁省",         "吉林省",
      "黑龙江省", "上海市",         "江苏省",           "浙江省", "安徽省",         "福建省",         "江西省",
      "山东省",   "河南省",         "湖北省",           "湖南省", "广东省",         "广西壮族自治区", "海南省",
      "重庆市",   "四川省",         "贵州省",           "云南省", "西藏自治区",     "陕西省",         "甘肃省",
      "青海省",   "宁夏回族自治区", "新疆维吾尔自治区", "台湾省", "香港特别行政区", "澳门特别行政区"};
  std::vector<std::string> got;
  const RegionTable& t6 = tables().Table2006;
  for (std::size_t i = 0; i < t6.LineCount(); ++i) {
    if (IsCodeRow(t6.Text(i)) && t6.Code(i).substr(2) == "0000") got.push_back(Utf8(t6.Name(i)));
  }
  EXPECT_EQ(got, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

// ---------------------------------------------------------------- lookups by code

struct LookupCase {
  const char* code;
  int year;  // the birth year, for ResolveIdRegion
  const char* province;
  const char* city;
  const char* county;
  const char* sources;  // of the three names, separated by spaces
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.code << " born " << c.year; }

std::string Expected(const LookupCase& c) {
  return std::string(c.province) + " | " + c.city + " | " + c.county + " | " + c.sources;
}

class ResolveIdRegionCases : public Tables, public testing::WithParamInterface<LookupCase> {};

TEST_P(ResolveIdRegionCases, NamesTheCode) {
  EXPECT_EQ(Show(ResolveIdRegion(tables(), GetParam().code, GetParam().year)), Expected(GetParam()));
}

constexpr const char* k2006 = "2006 2006 2006";

INSTANTIATE_TEST_SUITE_P(
    Codes, ResolveIdRegionCases,
    testing::Values(
        LookupCase{"110101", 1980, "北京市", "市辖区", "东城区", k2006},
        LookupCase{"110000", 1980, "北京市", "北京市", "北京市", k2006},  // the province row found again
        LookupCase{"110100", 1980, "北京市", "市辖区", "市辖区", k2006},
        LookupCase{"120225", 1980, "天津市", "县", "蓟 县", k2006},
        LookupCase{"411422", 1980, "河南省", "商丘市", "睢 县", k2006},
        LookupCase{"530428", 1980, "云南省", "玉溪市", "元江哈尼族彝族傣族自治县", k2006},
        LookupCase{"622927", 1980, "甘肃省", "临夏回族自治州", "积石山保安族东乡族撒拉族自治县", k2006},
        LookupCase{"410304", 1980, "河南省", "洛阳市", "瀍河回族区", k2006},
        LookupCase{"110221", 1980, "北京市", "县", "昌平县", "2006 2006 1999"},  // county from 1999
        LookupCase{"152123", 1980, "内蒙古自治区", "呼伦贝尔盟", "莫力达瓦达斡尔族自治旗", "2006 1999 1999"},
        LookupCase{"210113", 1980, "辽宁省", "沈阳市", "沈北新区*", k2006},
        // A list's name the history never gives its code names another
        // place: the history's name replaces it, by the birth year.
        LookupCase{"220604", 1980, "吉林省", "白山市", "临江区", "2006 2006 history:1986-1991"},
        LookupCase{"469025", 2010, "海南省", "省直辖县级行政单位", "白沙黎族自治县", "2006 2006 history:2001-2024"},
        LookupCase{"410307", 2022, "河南省", "洛阳市", "偃师区", "2006 2006 history:2021-2024"},
        LookupCase{"232701", 2019, "黑龙江省", "大兴安岭地区", "漠河市", "2006 2006 history:2018-2024"},
        LookupCase{"150206", 1990, "内蒙古自治区", "包头市", "白云鄂博矿区", "2006 2006 history:1983-2024"},
        // A name the history gives the code at some time is a renaming: kept.
        LookupCase{"420600", 2015, "湖北省", "襄樊市", "襄樊市", k2006},
        LookupCase{"230112", 1980, "黑龙江省", "哈尔滨市", "阿城区", k2006},
        LookupCase{"460001", 1980, "海南省", "海南省", "通什市", "2006 2006 1999"},
        LookupCase{"460039", 1980, "海南省", "海南省", "中沙群岛的岛礁及其海域", "2006 2006 1999"},
        LookupCase{"469001", 1980, "海南省", "省直辖县级行政单位", "五指山市", k2006},
        LookupCase{"820000", 1980, "澳门特别行政区", "澳门特别行政区", "澳门特别行政区", k2006},
        // Codes only the history knows: the span of the birth year,
        // else the first after it, else the last.
        LookupCase{"120116", 2010, "天津市", "市辖区", "滨海新区", "2006 2006 history:2009-2024"},
        LookupCase{"120116", 1990, "天津市", "市辖区", "滨海新区", "2006 2006 history:2009-2024"},
        LookupCase{"132201", 1981, "河北省", "邢台地区", "邢台市", "2006 history:1981-1992 history:1981-1982"},
        LookupCase{"132201", 1984, "河北省", "邢台地区", "南宫市", "2006 history:1981-1992 history:1986-1992"},
        LookupCase{"132201", 2000, "河北省", "邢台地区", "南宫市", "2006 history:1981-1992 history:1986-1992"},
        LookupCase{"990101", 1980, "", "", "", "- - -"},
        LookupCase{"1101", 1980, "北京市", "市辖区", "", "2006 2006 -"},  // short keys match nothing
        LookupCase{"", 1980, "", "", "", "- - -"}));

class ResolvePrefixRegionCases : public Tables, public testing::WithParamInterface<LookupCase> {};

TEST_P(ResolvePrefixRegionCases, NamesOnlyTheLevelsTheEntryFixes) {
  EXPECT_EQ(Show(ResolvePrefixRegion(tables(), GetParam().code)), Expected(GetParam()));
}

// The year column plays no part here: a name only the history knows is its latest.
INSTANTIATE_TEST_SUITE_P(
    Entries, ResolvePrefixRegionCases,
    testing::Values(
        LookupCase{"11", 0, "北京市", "", "", "2006 - -"}, LookupCase{"110", 0, "北京市", "", "", "2006 - -"},
        LookupCase{"1101", 0, "北京市", "市辖区", "", "2006 2006 -"},
        LookupCase{"11010", 0, "北京市", "市辖区", "", "2006 2006 -"},
        LookupCase{"110100", 0, "北京市", "市辖区", "", "2006 2006 -"},
        LookupCase{"110101", 0, "北京市", "市辖区", "东城区", k2006},
        LookupCase{"110221", 0, "北京市", "县", "昌平县", "2006 2006 1999"},
        LookupCase{"411422", 0, "河南省", "商丘市", "睢 县", k2006},
        LookupCase{"710000", 0, "台湾省", "", "", "2006 - -"}, LookupCase{"460001", 0, "海南省", "", "", "2006 - -"},
        LookupCase{"4600", 0, "海南省", "", "", "2006 - -"},
        LookupCase{"469001", 0, "海南省", "省直辖县级行政单位", "五指山市", k2006},
        LookupCase{"120116", 0, "天津市", "市辖区", "滨海新区", "2006 2006 history:2009-2024"},
        LookupCase{"132201", 0, "河北省", "邢台地区", "南宫市", "2006 history:1981-1992 history:1986-1992"},
        LookupCase{"1322", 0, "河北省", "邢台地区", "", "2006 history:1981-1992 -"},
        // A list's name the history contradicts: its latest name.
        LookupCase{"469025", 0, "海南省", "省直辖县级行政单位", "白沙黎族自治县", "2006 2006 history:2001-2024"},
        LookupCase{"220604", 0, "吉林省", "白山市", "临江区", "2006 2006 history:1986-1991"},
        LookupCase{"420600", 0, "湖北省", "襄樊市", "", "2006 2006 -"}, LookupCase{"99", 0, "", "", "", "- - -"},
        LookupCase{"1", 0, "", "", "", "- - -"}));

// Every county-level span of the history whose code neither list holds
// names the county of a holder born in one of its years.
TEST_F(Tables, EveryHistoryCountyNamesItsHoldersCounty) {
  const RegionHistory& history = tables().History;
  std::size_t walked = 0;
  for (const HistorySpan& span : history.Spans()) {
    char code[7];
    std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(span.Code));
    if (!IsCountyLevel(code) || tables().Table2006.FindCode(code) < tables().Table2006.LineCount() ||
        tables().Table1999.FindCode(code) < tables().Table1999.LineCount()) {
      continue;
    }
    for (int year : {int{span.FirstYear}, (span.FirstYear + span.LastYear) / 2, int{span.LastYear}}) {
      const RegionNames names = ResolveIdRegion(tables(), code, year);
      ASSERT_EQ(names.County, span.Name) << code << " born " << year;
      ASSERT_EQ(names.CountySource, (NameSource{NameList::History, span.FirstYear, span.LastYear}))
          << code << " born " << year;
    }
    ++walked;
  }
  EXPECT_GT(walked, 2000u);  // the history adds thousands of county spans
}

// For every code the history knows and birth years around each of its
// spans, the spans HistorySpansForBirthYear picks are the ones that name the
// levels ResolveIdRegion takes from the history; a level the lists name keeps
// its list name whatever the year.
TEST_F(Tables, HistorySpansForBirthYearAreTheSpansResolveIdRegionNamesBy) {
  const RegionTables& t = tables();
  std::size_t historyLevels = 0;
  for (std::size_t i = 0; i < t.History.Spans().size(); ++i) {
    const HistorySpan& span = t.History.Spans()[i];
    if (i > 0 && t.History.Spans()[i - 1].Code == span.Code) continue;  // each code once
    char code[7];
    std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(span.Code));
    std::vector<int> years = {0, 1900, 1980, 2030, 9999};
    for (const HistorySpan& s : t.History.SpansOf(code)) {
      for (int y : {s.FirstYear - 1, int{s.FirstYear}, int{s.LastYear}, s.LastYear + 1}) years.push_back(y);
    }
    const RegionNames reference = ResolveIdRegion(t, code, 1980);
    for (int year : years) {
      const RegionNames names = ResolveIdRegion(t, code, year);
      const IdHistorySpans spans = HistorySpansForBirthYear(t, code, year);
      const struct {
        const std::string& name;
        const NameSource& source;
        const std::string& name1980;
        const HistorySpan* span;
      } levels[] = {{names.Province, names.ProvinceSource, reference.Province, spans.Province},
                    {names.City, names.CitySource, reference.City, spans.City},
                    {names.County, names.CountySource, reference.County, spans.County}};
      for (const auto& level : levels) {
        if (level.source.List == NameList::History) {
          ASSERT_NE(level.span, nullptr) << code << " born " << year;
          ASSERT_EQ(level.name, level.span->Name) << code << " born " << year;
          ASSERT_EQ(level.source, (NameSource{NameList::History, level.span->FirstYear, level.span->LastYear}))
              << code << " born " << year;
          ++historyLevels;
        } else {
          ASSERT_EQ(level.name, level.name1980) << code << " born " << year;
        }
      }
    }
  }
  EXPECT_GT(historyLevels, 10000u);
  // A code shorter than six digits still has province and city keys, but no county.
  const IdHistorySpans partial = HistorySpansForBirthYear(t, "1322", 1980);
  ASSERT_NE(partial.City, nullptr);
  EXPECT_EQ(Utf8(partial.City->Name), "邢台地区");
  EXPECT_EQ(partial.County, nullptr);
}

// The lines of both lists whose name the history never gives their code:
// every one the tables hold, and no lookup by code shows their names.
TEST_F(Tables, TheHistoryContradictsTheseListNames) {
  const RegionTables& t = tables();
  std::vector<std::string> contradicted;
  for (const auto& [list, table] : {std::pair{"2006", &t.Table2006}, std::pair{"1999", &t.Table1999}}) {
    for (std::size_t i = 0; i < table->LineCount(); ++i) {
      const std::string code(table->Code(i));
      if (code.size() != 6 || !t.History.Contradicts(code, table->Name(i))) continue;
      contradicted.push_back(std::string(list) + " " + code + " " + Utf8(table->Name(i)));
      for (int year : {1900, 1985, 1990, 2000, 2010, 2019, 2022, 2030}) {
        const RegionNames names = ResolveIdRegion(t, code, year);
        ASSERT_NE(names.County, table->Name(i)) << code << " born " << year;
        ASSERT_EQ(names.CountySource.List, NameList::History) << code << " born " << year;
      }
      const RegionNames prefix = ResolvePrefixRegion(t, code);
      ASSERT_EQ(prefix.County, t.History.LatestSpan(code)->Name) << code;
    }
  }
  EXPECT_EQ(contradicted, (std::vector<std::string>{
                              "2006 150206 白云矿区", "2006 220604 江源区", "2006 232701 加格达奇区",
                              "2006 410307 洛龙区", "2006 469025 定安县", "2006 469026 屯昌县", "2006 469027 澄迈县",
                              "2006 469028 临高县", "2006 469030 白沙黎族自治县", "2006 469031 昌江黎族自治县",
                              "2006 469033 乐东黎族自治县", "1999 150206 白云矿区"}));
}

// The mark of the reverse lookup page: the codes under which the history
// holds a chosen name that it never gives the chosen code.
TEST_F(Tables, HistoryOfChosenNameGivesTheCodesOfTheName) {
  const RegionHistory& history = tables().History;
  const auto codes = [&](const char* code, const char* name) -> std::string {
    const std::optional<std::vector<HistorySpan>> spans = HistoryOfChosenName(history, code, Gbk(name));
    if (!spans) return "not contradicted";
    std::string text;
    for (const HistorySpan& span : *spans) {
      text +=
          std::to_string(span.Code) + " " + std::to_string(span.FirstYear) + "-" + std::to_string(span.LastYear) + ";";
    }
    return text;
  };
  EXPECT_EQ(codes("469025", "定安县"), "442125 1981-1987;460025 1988-2000;469021 2001-2024;");
  EXPECT_EQ(codes("469030", "白沙黎族自治县"), "442135 1987-1987;460030 1988-2000;469025 2001-2024;");
  EXPECT_EQ(codes("150206", "白云矿区"), "");  // the history has the name nowhere
  EXPECT_EQ(codes("469021", "定安县"), "not contradicted");
  EXPECT_EQ(codes("420600", "襄樊市"), "not contradicted");
  EXPECT_EQ(codes("110101", "东城区"), "not contradicted");
}

TEST_F(Tables, TheHistoryHasItsFigures) {
  const RegionHistory& history = tables().History;
  EXPECT_EQ(history.SpanCount(), 6693u);
  std::size_t codes = 0;
  for (std::size_t i = 0; i < history.Spans().size(); ++i) {
    if (i == 0 || history.Spans()[i].Code != history.Spans()[i - 1].Code) ++codes;
  }
  EXPECT_EQ(codes, 6450u);
  // The years the build reads from the history's first line are its spans' years.
  const auto& spans = history.Spans();
  const auto first = std::min_element(
      spans.begin(), spans.end(), [](const HistorySpan& a, const HistorySpan& b) { return a.FirstYear < b.FirstYear; });
  const auto last = std::max_element(
      spans.begin(), spans.end(), [](const HistorySpan& a, const HistorySpan& b) { return a.LastYear < b.LastYear; });
  EXPECT_EQ(first->FirstYear, QUENLAY_HISTORY_FIRST_YEAR);
  EXPECT_EQ(last->LastYear, QUENLAY_HISTORY_LAST_YEAR);
}

// ---------------------------------------------------------------- lookups by name

std::vector<std::string> Gbks(std::initializer_list<const char*> texts) {
  std::vector<std::string> out;
  for (const char* text : texts) out.push_back(Gbk(text));
  return out;
}

TEST_F(Tables, NameLookupsFindPrefixesAndLists) {
  const RegionTable& t6 = tables().Table2006;
  EXPECT_EQ(FindProvincePrefix(t6, Gbk("河北省")), "13");
  EXPECT_EQ(FindProvincePrefix(t6, Gbk("澳门特别行政区")), "82");
  EXPECT_EQ(FindProvincePrefix(t6, Gbk("北京")), "11");  // contained, not equal
  EXPECT_EQ(FindProvincePrefix(t6, ""), "");
  EXPECT_EQ(FindProvincePrefix(t6, Gbk("火星")), "");

  EXPECT_EQ(CityNames(t6, "11"), Gbks({"市辖区", "县"}));
  EXPECT_EQ(CityNames(t6, "50"), Gbks({"市辖区", "县"}));
  EXPECT_TRUE(CityNames(t6, "71").empty());
  EXPECT_EQ(FindCityPrefix(t6, Gbk("市辖区"), "11"), "1101");
  EXPECT_EQ(FindCityPrefix(t6, Gbk("县"), "11"), "1102");  // the last containing line, 110229 延庆县
  EXPECT_EQ(FindCityPrefix(t6, Gbk("省直辖县级行政单位"), "46"), "4690");
  EXPECT_EQ(FindCityPrefix(t6, "", "11"), "");

  const std::vector<std::string> tianjin = CountyNames(t6, "1201");
  ASSERT_FALSE(tianjin.empty());
  EXPECT_EQ(tianjin.front(), Gbk("和平区"));
  EXPECT_EQ(tianjin.back(), Gbk("宝坻区"));
  EXPECT_EQ(CountyNames(t6, "1202"), Gbks({"宁河县", "静海县", "蓟 县"}));
  EXPECT_EQ(FindCountyCode(t6, Gbk("蓟 县"), "1202"), "120225");
  EXPECT_EQ(FindCountyCode(t6, Gbk("江源区"), "2206"), "220604");  // the irregular rows
  EXPECT_EQ(FindCountyCode(t6, Gbk("阿城区"), "2301"), "230112");
  EXPECT_EQ(FindCountyCode(t6, "", "1202"), "");
}

// The city and county searches take a line when its positions 1-2 (1-4)
// equal the prefix, not when its text merely begins with the prefix.
TEST_F(Tables, NameSearchesCompareThePrefixWithWholePositions) {
  using Find = std::string (*)(const RegionTable&, std::string_view, std::string_view);
  struct Case {
    const char* label;
    Find find;
    const char* name;
    const char* prefix;
    const char* expected;
  };
  const Case cases[] = {
      {"city under 11", FindCityPrefix, "东城区", "11", "1101"},
      {"city, empty prefix", FindCityPrefix, "东城区", "", ""},
      {"city, one-digit prefix", FindCityPrefix, "东城区", "1", ""},
      {"city, four-digit prefix", FindCityPrefix, "东城区", "1101", ""},
      {"county under 1101", FindCountyCode, "东城区", "1101", "110101"},
      {"county, empty prefix (note line)", FindCountyCode, "号文", "", ""},
      {"county, two-digit prefix", FindCountyCode, "东城区", "11", ""},
      {"county, six-digit prefix", FindCountyCode, "东城区", "110101", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.find(tables().Table2006, Gbk(c.name), c.prefix), c.expected) << c.label;
  }
}

// Every entry of the three lists leads back to the prefix or code of its own
// row: walk all provinces, prefecture-level rows and county-level rows.
TEST_F(Tables, EveryListEntryLeadsBackToItsOwnRow) {
  const RegionTable& t6 = tables().Table2006;
  // The code rows of each level, in table order, by their parent's prefix.
  std::vector<std::string> provinces;
  std::map<std::string, std::vector<std::string>> cities, counties;
  for (std::size_t i = 0; i < t6.LineCount(); ++i) {
    if (!IsCodeRow(t6.Text(i))) continue;
    const std::string code(t6.Code(i));
    if (code.substr(2) == "0000") {
      provinces.push_back(code);
    } else if (code.substr(4) == "00") {
      cities[code.substr(0, 2)].push_back(code);
    } else {
      counties[code.substr(0, 4)].push_back(code);
    }
  }
  std::size_t provinceCount = 0, cityCount = 0, countyCount = 0;
  const std::vector<std::string> provinceNames = ProvinceNames(t6);
  ASSERT_EQ(provinceNames.size(), provinces.size());
  for (std::size_t p = 0; p < provinceNames.size(); ++p) {
    const std::string provincePrefix = FindProvincePrefix(t6, provinceNames[p]);
    ASSERT_EQ(provincePrefix, provinces[p].substr(0, 2)) << Utf8(provinceNames[p]);
    ++provinceCount;
    const std::vector<std::string> cityNames = CityNames(t6, provincePrefix);
    const std::vector<std::string>& cityRows = cities[provincePrefix];
    ASSERT_EQ(cityNames.size(), cityRows.size()) << provincePrefix;
    for (std::size_t c = 0; c < cityNames.size(); ++c) {
      const std::string cityPrefix = FindCityPrefix(t6, cityNames[c], provincePrefix);
      // 县 under 11, 12, 31 and 50 ends on the last county row under that city,
      // which lies under the same prefix.
      ASSERT_EQ(cityPrefix, cityRows[c].substr(0, 4)) << Utf8(cityNames[c]);
      ++cityCount;
      const std::vector<std::string> countyNames = CountyNames(t6, cityPrefix);
      const std::vector<std::string>& countyRows = counties[cityPrefix];
      ASSERT_EQ(countyNames.size(), countyRows.size()) << cityPrefix;
      for (std::size_t k = 0; k < countyNames.size(); ++k) {
        ASSERT_EQ(FindCountyCode(t6, countyNames[k], cityPrefix), countyRows[k]) << Utf8(countyNames[k]);
        ++countyCount;
      }
    }
  }
  EXPECT_EQ(provinceCount, 34u);
  EXPECT_EQ(cityCount, 344u);
  EXPECT_EQ(countyCount, 3146u);
}

// ---------------------------------------------------------------- the reverse lookup page

// In the 2006 list exactly three provinces have no cities.
TEST(ReverseLookupRules, The2006ListHasThreeProvincesWithoutCities) {
  const RegionTable table = LoadTable2006();
  std::vector<std::string> codes;
  for (const std::string& province : ProvinceNames(table)) {
    if (const auto code = ProvinceCodeWithoutCities(table, FindProvincePrefix(table, province))) codes.push_back(*code);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"710000", "810000", "820000"}));
}

}  // namespace
}  // namespace quenlay
