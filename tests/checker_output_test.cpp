// quenlay-check: its writer's fields and escapes, and its command line. The
// program itself runs on the fixture files in checker/ (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "checker/options.h"
#include "checker/row_check.h"
#include "checker/row_fields.h"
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

// The rows of `layout` written in `format`: the header (none for JSON
// Lines) and a row for each entry, all from `origin`.
std::string Written(OutputFormat format, const RowLayout& layout, const RowOrigin& origin,
                    const std::vector<const CheckedRow*>& rows, bool header = true) {
  RowFields fields(layout);
  OutputBuffer out;
  RowWriter writer(format, out, fields.Names(), fields.InputColumnCount());
  if (header) writer.Header();
  for (const CheckedRow* row : rows) writer.Row(fields.Values(origin, *row));
  return std::string(out.View());
}

// One entry's row, line 7, without a header.
std::string Written(OutputFormat format, const std::string& input) {
  RowChecker checker(Tables(), InputEncoding::Utf8, kToday);
  return Written(format, {}, RowOrigin{{}, 7, nullptr}, {&checker.Check(input)}, false);
}

TEST(RowWriter, QuotesAndEscapesFieldsForEachFormat) {
  const std::string wrong = "请输入15或18位的身份证号码";
  struct Case {
    OutputFormat format;
    std::string input;
    std::string row;
  };
  const Case cases[] = {
      {OutputFormat::Csv, "a,b", "7,\"a,b\",wrong_length," + wrong + ",,,,,,,,,,,,\n"},
      {OutputFormat::Csv, "say \"x\"", "7,\"say \"\"x\"\"\",wrong_length," + wrong + ",,,,,,,,,,,,\n"},
      {OutputFormat::Csv, "a\r\nb", "7,\"a\r\nb\",wrong_length," + wrong + ",,,,,,,,,,,,\n"},
      {OutputFormat::Csv, "a\tb\\", "7,a\tb\\,wrong_length," + wrong + ",,,,,,,,,,,,\n"},
      {OutputFormat::Tsv, std::string("\\\t\n\r\0\"", 6),
       "7\t\\\\\\t\\n\\r\\0\"\twrong_length\t" + wrong + "\t\t\t\t\t\t\t\t\t\t\t\t\n"},
      {OutputFormat::Jsonl, std::string("\"\\/\b\f\n\r\t\x01\x1f\0\x7f", 12),
       "{\"line\":7,\"input\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\\u0000\x7f\",\"status\":\"wrong_length\","
       "\"message\":\"" +
           wrong +
           "\",\"hint\":\"\",\"number18\":\"\",\"check\":\"\",\"kind\":\"\",\"nationality\":\"\","
           "\"province\":\"\",\"city\":\"\","
           "\"county\":\"\",\"county_source\":\"\",\"sex\":\"\",\"birth_date\":\"\",\"date_valid\":null}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.format, c.input), c.row) << testing::PrintToString(c.input);
}

// A field from the input that a spreadsheet program would run as a formula
// gets a ' before it in CSV and TSV (OWASP's CSV injection); JSON Lines, for
// programs, keeps it as it is. The window's own words are never touched.
TEST(RowWriter, KeepsSpreadsheetsFromRunningTheInputAsAFormula) {
  struct Case {
    std::string input;
    std::string csv;  // the line and input fields
  };
  const Case cases[] = {
      {"=1+1", "7,'=1+1"},
      {"+cmd|' /C calc'!A0", "7,'+cmd|' /C calc'!A0"},
      {"@SUM(1)", "7,'@SUM(1)"},
      {"-2+3", "7,'-2+3"},
      {"=HYPERLINK(\"x\",\"y\")", "7,\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"\t=1", "7,'\t=1"},
      {"1=1", "7,1=1"},
      {std::string("\0"
                   "12",
                   3),
       "7,\"'\\012\""},  // and a NUL is written \0
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Written(OutputFormat::Csv, c.input).starts_with(c.csv + ",")) << testing::PrintToString(c.input);
  }
  EXPECT_TRUE(Written(OutputFormat::Tsv, "=1+1").starts_with("7\t'=1+1\t"));
  EXPECT_TRUE(Written(OutputFormat::Tsv, "\r=1").starts_with("7\t'\\r=1\t"));
  EXPECT_TRUE(Written(OutputFormat::Jsonl, "=1+1").starts_with("{\"line\":7,\"input\":\"=1+1\","));
}

// The input's own columns first, unchanged, then the file and the check
// fields; a clash of names prefixes the check fields.
TEST(RowWriter, KeepsTheInputsColumnsBeforeTheCheckFields) {
  RowChecker checker(Tables(), InputEncoding::Utf8, kToday, true);
  const CheckedRow& row = checker.Check(
      "\xEF\xBC\x91"
      "10101199003070011");  // a full-width 1 first
  const std::vector<std::string> columns = {"张三", "=1+1", "a,\"b\"\n"};
  const RowOrigin origin{"名单.csv", 5, &columns};
  const std::string fields =
      "5,\xEF\xBC\x91"
      "10101199003070011,ok,,,全角数字改为半角,110101199003070011,1,resident,,北京市,市辖区,东城区,2006,男,"
      "1990-03-07,true\n";
  struct Case {
    std::vector<std::string> names;
    OutputFormat format;
    std::string header;
    std::string row;
  };
  const Case cases[] = {
      {{"姓名", "备注", "说明"},
       OutputFormat::Csv,
       "姓名,备注,说明,file,line,input,status,message,hint,normalized,number18,check,kind,nationality,province,city,"
       "county,"
       "county_source,sex,birth_date,date_valid\n",
       "张三,'=1+1,\"a,\"\"b\"\"\n\",名单.csv," + fields},
      {{"姓名", "Status", "=说明"},
       OutputFormat::Csv,
       "姓名,Status,'=说明,quenlay_file,quenlay_line,quenlay_input,quenlay_status,quenlay_message,quenlay_hint,"
       "quenlay_normalized,quenlay_number18,quenlay_check,quenlay_kind,quenlay_nationality,quenlay_province,"
       "quenlay_city,quenlay_county,"
       "quenlay_county_source,quenlay_sex,quenlay_birth_date,quenlay_date_valid\n",
       "张三,'=1+1,\"a,\"\"b\"\"\n\",名单.csv," + fields},
      // A column that has the prefix already: twice, so no name comes twice.
      {{"line", "Quenlay_Hint ", "x"},
       OutputFormat::Csv,
       "line,Quenlay_Hint ,x,quenlay_quenlay_file,quenlay_quenlay_line,quenlay_quenlay_input,"
       "quenlay_quenlay_status,quenlay_quenlay_message,quenlay_quenlay_hint,quenlay_quenlay_normalized,"
       "quenlay_quenlay_number18,quenlay_quenlay_check,quenlay_quenlay_kind,quenlay_quenlay_nationality,"
       "quenlay_quenlay_province,quenlay_quenlay_city,"
       "quenlay_quenlay_county,quenlay_quenlay_county_source,quenlay_quenlay_sex,quenlay_quenlay_birth_date,"
       "quenlay_quenlay_date_valid\n",
       "张三,'=1+1,\"a,\"\"b\"\"\n\",名单.csv," + fields},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.format, RowLayout{c.names, true, true}, origin, {&row}), c.header + c.row);
  }
  // JSON Lines: keys must be unique, so unnamed and repeated columns get numbers.
  EXPECT_TRUE(Written(OutputFormat::Jsonl, RowLayout{{"a", "", "a"}, false, false}, origin, {&row})
                  .starts_with("{\"a\":\"张三\",\"column_2\":\"=1+1\",\"column_3\":\"a,\\\"b\\\"\\n\",\"line\":5,"));
  // A row with fewer fields than the header: the rest empty.
  const std::vector<std::string> few = {"李四"};
  EXPECT_TRUE(Written(OutputFormat::Csv, RowLayout{{"姓名", "备注", "说明"}, false, false}, RowOrigin{{}, 6, &few},
                      {&row}, false)
                  .starts_with("李四,,,6,"));
}

TEST(RowWriter, WritesEveryFieldOfACheckedNumber) {
  EXPECT_EQ(
      Written(OutputFormat::Csv, "132201198101010019"),
      "7,132201198101010019,ok,,,132201198101010019,9,resident,,河北省,邢台地区,邢台市,history:1981-1982,男,1981-01-"
      "01,true\n");
  EXPECT_EQ(Written(OutputFormat::Tsv, "11010119900307002x"),
            "7\t11010119900307002x\tok\t\t\t11010119900307002X\tX\tresident\t\t北京市\t市辖区\t东城区\t2006\t女\t1990-"
            "03-07\ttrue\n");
  EXPECT_EQ(Written(OutputFormat::Jsonl, "110221198013450021"),
            "{\"line\":7,\"input\":\"110221198013450021\",\"status\":\"wrong_check\",\"message\":\"" +
                messages::WrongCheckQuestion('2') +
                "\",\"hint\":\"出生日期不存在：没有13月\",\"number18\":\"110221198013450022\",\"check\":\"2\","
                "\"kind\":\"resident\",\"nationality\":\"\",\"province\":\"北京市\",\"city\":"
                "\"县\","
                "\"county\":\"昌平县\",\"county_source\":\"1999\",\"sex\":\"女\",\"birth_date\":\"1980-13-45\","
                "\"date_valid\":false}\n");
}

// A list's name that the history never gives its code is replaced by the
// history's, and the row says where the name came from; a renaming is not.
TEST(RowWriter, WritesTheHistorysNameWhereItContradictsTheList) {
  const struct {
    std::string seventeen;
    std::string fields;  // province to date_valid
    std::string hint;    // why the date is not valid
  } cases[] = {
      {"46902520100101001", "海南省,省直辖县级行政单位,白沙黎族自治县,history:2001-2024,男,2010-01-01,true", ""},
      {"41030720220101001", "河南省,洛阳市,偃师区,history:2021-2024,男,2022-01-01,true", ""},
      {"23270120190101001", "黑龙江省,大兴安岭地区,漠河市,history:2018-2024,男,2019-01-01,true", ""},
      {"15020619900101001", "内蒙古自治区,包头市,白云鄂博矿区,history:1983-2024,男,1990-01-01,true", ""},
      {"42060020150101001", "湖北省,襄樊市,襄樊市,2006,男,2015-01-01,true", ""},
      {"11010120130230001", "北京市,市辖区,东城区,2006,男,2013-02-30,false", "出生日期不存在：2月没有30日"},
      {"11010100000101001", "北京市,市辖区,东城区,2006,男,0000-01-01,false", "出生日期不存在：没有 0000 年"},
      {"11010120250101001", "北京市,市辖区,东城区,2006,男,2025-01-01,false", "出生日期晚于检查日期（2024-06-30）"},
  };
  for (const auto& c : cases) {
    const std::string number = WithCheck(c.seventeen);
    EXPECT_EQ(Written(OutputFormat::Csv, number),
              "7," + number + ",ok,," + c.hint + "," + number + "," + number.back() + ",resident,," + c.fields + "\n");
  }
}

// Residence permits and foreigners' cards: their kind, and the names the ID
// page shows for them where the names of a region would stand.
TEST(RowWriter, WritesTheKindOfEachNumber) {
  const struct {
    std::string seventeen;
    std::string fields;  // kind to county_source
  } cases[] = {
      {"11010119900307001", "resident,,北京市,市辖区,东城区,2006"},
      {"81000019920130002", "hk_macao_permit,,香港特别行政区,,,"},
      {"82000019920130002", "hk_macao_permit,,澳门特别行政区,,,"},
      {"83000019920130002", "taiwan_permit,,台湾地区,,,"},
      {"91184019900101001", "foreign_permanent,美国,北京市,国籍：美国,,"},
      {"94499919900101001", "foreign_permanent,未知国籍代码 999,广东省,国籍：未知国籍代码 999,,"},
  };
  for (const auto& c : cases) {
    const std::string number = WithCheck(c.seventeen);
    const std::string row = Written(OutputFormat::Csv, number);
    EXPECT_NE(row.find("," + std::string(1, number.back()) + "," + c.fields + ","), std::string::npos) << row;
  }
  // The older card has no check character to test, and the hint says so.
  EXPECT_NE(Written(OutputFormat::Csv, "USA123456789012")
                .find(",not_digits,前15位身份证号码必须为数字,像是旧版外国人永久居留身份证号码"),
            std::string::npos)
      << Written(OutputFormat::Csv, "USA123456789012");
}

// --------------------------------------------------------- the command line

std::string Parsed(const std::vector<std::string>& arguments) {
  const Result<Options> parsed = ParseOptions(arguments);
  if (!parsed) return "error: " + parsed.Error();
  const Options& o = *parsed;
  std::string column = "lines";
  if (o.Column) {
    column = std::holds_alternative<std::size_t>(*o.Column) ? "#" + std::to_string(std::get<std::size_t>(*o.Column))
                                                            : "name " + std::get<std::string>(*o.Column);
  }
  std::string files;
  for (const std::string& file : o.Files) files += " " + file;
  std::string sheet;
  if (o.Sheet) {
    sheet = std::holds_alternative<std::size_t>(*o.Sheet) ? " sheet #" + std::to_string(std::get<std::size_t>(*o.Sheet))
                                                          : " sheet " + std::get<std::string>(*o.Sheet);
  }
  const char* const formats[] = {" csv", " tsv", " jsonl", " xlsx"};
  const char* const encodings[] = {" utf-8", " gbk", " gb18030"};
  return column + sheet + encodings[static_cast<int>(o.Encoding)] +
         (o.EncodingName.empty() ? "" : " (" + o.EncodingName + ")") +
         (o.Delimiter ? " delimiter " + std::string(*o.Delimiter == '\t' ? "tab" : std::string(1, *o.Delimiter)) : "") +
         formats[static_cast<int>(o.Format)] + (o.Output ? " output " + *o.Output : "") +
         (o.ResultEncoding == OutputEncoding::Gbk ? " out-gbk" : "") + (o.ByteOrderMark ? " bom" : "") +
         (o.ResultsOnly ? " results-only" : "") + (o.Normalize ? " normalize" : "") +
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
      {{"--encoding", "GBK", "--format=jsonl"}, "lines gbk (GBK) jsonl files:"},
      {{"--encoding=utf8", "--format", "TSV"}, "lines utf-8 (utf8) tsv files:"},
      {{"--invalid-only", "--today", "2024-02-29"}, "lines utf-8 csv invalid-only today 20240229 files:"},
      {{"-h"}, "lines utf-8 csv help files:"},
      {{"--version"}, "lines utf-8 csv version files:"},
      {{"--", "--today", "-x"}, "lines utf-8 csv files: --today -x"},
      {{"--column", "0"}, "error: --column 的列号须为 1 或更大的数：0"},
      {{"--column", "99999999999"}, "error: --column 的列号须为 1 或更大的数：99999999999"},
      {{"--column="}, "error: --column 的值不能为空"},
      {{"--column"}, "error: 选项 --column 缺少值"},
      {{"--encoding", "latin1"}, "error: --encoding 只能是 utf-8、gbk（也可写作 gb2312、cp936）或 gb18030：latin1"},
      {{"--output-encoding", "gb-18030"},
       "error: --output-encoding 只能是 utf-8 或 gbk（也可写作 gb2312、cp936、gb18030）：gb-18030"},
      {{"--format", "xml"}, "error: --format 只能是 csv、tsv、jsonl 或 xlsx：xml"},
      // What spreadsheet users ask for.
      {{"--encoding", "GB2312"}, "lines gbk (GB2312) csv files:"},
      {{"--encoding=cp936"}, "lines gbk (cp936) csv files:"},
      {{"--encoding=gb18030"}, "lines gb18030 (gb18030) csv files:"},
      {{"--output-encoding", "GB18030"}, "lines utf-8 csv out-gbk files:"},  // GBK is GB18030 text
      {{"--sheet", "名单", "--column", "2", "a.xlsx"}, "#2 sheet 名单 utf-8 csv files: a.xlsx"},
      {{"--sheet=3"}, "lines sheet #3 utf-8 csv files:"},
      {{"--sheet", "0"}, "error: --sheet 的工作表序号须为 1 或更大的数：0"},
      {{"--delimiter", "tab"}, "lines utf-8 delimiter tab csv files:"},
      {{"--delimiter=;"}, "lines utf-8 delimiter ; csv files:"},
      {{"--delimiter", "|"}, "error: --delimiter 只能是 comma（,）、tab 或 semicolon（;）：|"},
      {{"--format", "xlsx", "-o", "结果.xlsx"}, "lines utf-8 xlsx output 结果.xlsx files:"},
      {{"--output-encoding", "GBK", "--output=r.csv"}, "lines utf-8 csv output r.csv out-gbk files:"},
      {{"--bom", "--results-only", "--normalize"}, "lines utf-8 csv bom results-only normalize files:"},
      {{"--output="}, "error: --output 的值不能为空"},
      // The format follows the output file's extension, and may not contradict it.
      {{"-o", "结果.XLSX"}, "lines utf-8 xlsx output 结果.XLSX files:"},
      {{"-o", "out/r.jsonl", "x.csv"}, "lines utf-8 jsonl output out/r.jsonl files: x.csv"},
      {{"-o", "r.tsv", "--format", "TSV"}, "lines utf-8 tsv output r.tsv files:"},
      {{"-o", "r.txt", "--format", "jsonl"}, "lines utf-8 jsonl output r.txt files:"},
      {{"-o", "r.d/out"}, "lines utf-8 csv output r.d/out files:"},
      {{"--format", "csv", "-o", "结果.xlsx"},
       "error: --format csv 与输出文件 结果.xlsx 的扩展名不符：去掉 --format（格式随扩展名），或改用相应的扩展名"},
      {{"--format", "jsonl", "--bom"}, "error: --bom 只用于 csv 和 tsv 格式的输出"},
      {{"--format", "xlsx", "--output-encoding", "gbk"},
       "error: --output-encoding gbk 只用于 csv 和 tsv 格式的输出；jsonl 和 xlsx 总是 UTF-8"},
      {{"--bom", "--output-encoding", "gbk"}, "error: --bom 是 UTF-8 的标记，不能与 --output-encoding gbk 同用"},
      {{"--today", "2023-02-29"}, "error: --today 须为 YYYY-MM-DD 形式的日期：2023-02-29"},
      {{"--today", "20240101"}, "error: --today 须为 YYYY-MM-DD 形式的日期：20240101"},
      {{"-x"}, "error: 未知的选项 -x"},
      {{"--invalid-only=yes"}, "error: 未知的选项 --invalid-only"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.arguments), c.parsed) << testing::PrintToString(c.arguments);
}

// The manual page describes every option the parser takes, in a paragraph
// of its own that begins with the option's names (man(7) writes "-" as "\-").
TEST(OptionList, EveryOptionHasItsParagraphInTheManualPage) {
  std::ifstream file(QUENLAY_MAN_PAGE, std::ios::binary);
  ASSERT_TRUE(file) << QUENLAY_MAN_PAGE;
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto roff = [](std::string_view name) {
    std::string escaped;
    for (const char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
  };
  // A line of a paragraph's tag (.B, .BR, .BI) naming `name` whole, not as
  // the start of a longer name.
  const auto tagged = [&](std::string_view name) {
    const std::string wanted = roff(name);
    for (std::size_t at = 0; (at = page.find(wanted, at)) != std::string::npos; at += wanted.size()) {
      const std::size_t lineStart = page.rfind('\n', at) + 1;
      const char next = at + wanted.size() < page.size() ? page[at + wanted.size()] : '\n';
      if (page.compare(lineStart, 2, ".B") == 0 && next != '\\' && !std::isalnum(static_cast<unsigned char>(next))) {
        return true;
      }
    }
    return false;
  };
  for (const OptionInfo& option : OptionList()) {
    EXPECT_TRUE(tagged(option.Name)) << option.Name;
    if (!option.ShortName.empty()) {
      EXPECT_TRUE(tagged(option.ShortName)) << option.ShortName;
    }
  }
}

}  // namespace
}  // namespace quenlay::checker
