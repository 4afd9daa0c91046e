// quenlay-check: its writer's fields and escapes, and its command line. The
// program itself runs on the fixture files in checker/ (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "checker/options.h"
#include "checker/row_check.h"
#include "checker/row_writer.h"
#include "checker_support.h"
#include "gbk.h"
#include "messages/messages.h"

namespace quenlay::checker {
namespace {

using test_support::kToday;
using test_support::Tables;
using test_support::WithCheck;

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
       "\"message\":\"" +
           wrong +
           "\",\"number18\":\"\",\"check\":\"\",\"province\":\"\",\"city\":\"\","
           "\"county\":\"\",\"county_source\":\"\",\"sex\":\"\",\"birth_date\":\"\",\"date_valid\":null}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.format, c.input), c.row) << testing::PrintToString(c.input);
}

TEST(RowWriter, WritesEveryFieldOfACheckedNumber) {
  EXPECT_EQ(
      Written(OutputFormat::Csv, "132201198101010019"),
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
         (o.Format == OutputFormat::Csv   ? " csv"
          : o.Format == OutputFormat::Tsv ? " tsv"
                                          : " jsonl") +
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
