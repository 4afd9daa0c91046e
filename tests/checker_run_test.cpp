// quenlay-check: whole runs over small inputs, for what only a whole run
// shows: the exit status, the messages on standard error, and the inputs a
// spreadsheet program makes (CR line ends, marks of joined files, UTF-16
// "Unicode text", quotes left open, columns kept).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "checker/options.h"
#include "checker/platform.h"
#include "checker/run.h"
#ifdef QUENLAY_WORKBOOKS
#include "checker/workbook/workbook_reader.h"
#include "checker/workbook_writer.h"
#endif
#include "checker_support.h"
#include "gbk.h"

namespace quenlay::checker {
namespace {

using test::Gbk;
using test_support::Tables;

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char block[4096];
  for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, count);
  return text;
}

struct RunResult {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs the checker on `arguments` (with --today 2024-06-30) and `input` as
// standard input; files named in `files` are written first, in a folder of
// the test's own.
RunResult Check(std::vector<std::string> arguments, const std::string& input = {},
                const std::vector<std::pair<std::string, std::string>>& files = {}) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = std::filesystem::current_path() / ("checker_run_" + std::string(test->name()));
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : files) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  for (std::string& argument : arguments) {
    if (std::filesystem::exists(folder / argument)) argument = (folder / argument).string();
  }
  arguments.insert(arguments.begin(), {"--today", "2024-06-30"});
  const Result<Options> parsed = ParseOptions(arguments);
  if (!parsed) return {2, {}, parsed.Error()};
  std::FILE* in = test_support::TemporaryFile();
  std::FILE* out = test_support::TemporaryFile();
  std::FILE* err = test_support::TemporaryFile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  RunResult result;
  result.exit = RunChecker(*parsed, Tables(), in, out, err);
  std::fflush(out);
  std::fflush(err);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  for (std::FILE* file : {in, out, err}) std::fclose(file);
  std::filesystem::remove_all(folder);
  return result;
}

// The fields of each output line from the line field on, as "line:status".
std::vector<std::string> Statuses(const std::string& csv, std::size_t lineField = 0) {
  std::vector<std::string> rows;
  std::size_t start = csv.find('\n');  // the header's end
  while (start != std::string::npos && start + 1 < csv.size()) {
    ++start;
    const std::size_t end = std::min(csv.find('\n', start), csv.size());
    std::vector<std::string> fields;
    std::size_t at = start;
    for (std::size_t comma; (comma = csv.find(',', at)) < end; at = comma + 1)
      fields.push_back(csv.substr(at, comma - at));
    fields.push_back(csv.substr(at, end - at));
    rows.push_back(fields.size() > lineField + 2 ? fields[lineField] + ":" + fields[lineField + 2] : "?");
    start = end;
  }
  return rows;
}

const std::string kGood = "110101199003070011";   // ok
const std::string kWrong = "110105194912310021";  // wrong_check (X)

// ------------------------------------------------ what used to pass silently

TEST(Run, AQuoteLeftOpenIsAnErrorNotASuccess) {
  // Alone on the header line: no row is left, and the run says so.
  const RunResult header = Check({"--column", "id"}, "id,\"note\n" + kGood + ",x\n");
  EXPECT_EQ(header.exit, 2);
  EXPECT_NE(header.err.find("第 1 行开始的引号到文件末尾仍未结束"), std::string::npos) << header.err;
  // Midway: the rows before it are checked, the rest is named.
  const RunResult midway =
      Check({"--column", "1", "--results-only"}, "id,note\n" + kGood + ",\"a\n" + kGood + ",b\n" + kGood + "\n");
  EXPECT_EQ(midway.exit, 2);
  EXPECT_EQ(Statuses(midway.out), (std::vector<std::string>{"2:ok"}));
  EXPECT_NE(midway.err.find("第 2 行开始的引号"), std::string::npos) << midway.err;
}

// Long column names are written in every row of JSON Lines, and in the
// header of CSV and TSV: the room kept for a row must count their bytes (it
// once counted the names, and wrote past its buffer).
TEST(Run, WritesLongColumnNamesInEveryFormat) {
  std::string header = "id";
  for (char c = 'a'; c < 'j'; ++c) header += "," + std::string(10000, c);
  for (const char* format : {"jsonl", "csv", "tsv"}) {
    const RunResult result = Check({"--format", format, "--column", "1"}, header + "\n" + kGood + "\n" + kWrong + "\n");
    EXPECT_EQ(result.exit, 1) << format << ": " << result.err;
    std::size_t names = 0;
    for (std::size_t at = 0; (at = result.out.find(std::string(10000, 'e'), at)) != std::string::npos; ++at) {
      ++names;
      at += 10000;
    }
    EXPECT_EQ(names, std::string_view(format) == "jsonl" ? 2u : 1u) << format;
  }
}

// A row's own fields are kept to be written out again, but no more than
// 16 MiB of them: a file of rows any longer is refused, not read into memory.
// A field longer than a cell holds is kept up to its last whole character
// within that length, whatever its characters' lengths: cutting one in two
// would make a sound register look like bytes of another encoding.
TEST(Run, AFieldLongerThanACellIsCutAtAWholeCharacter) {
  for (const std::string& before : {std::string(), std::string("a"), std::string("ab")}) {
    std::string name = before;
    for (int i = 0; i < 40000; ++i) name += "张";
    const RunResult result = Check({}, "身份证号码,姓名\n" + kGood + "," + name + "\n");
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.err.find("不是有效的"), std::string::npos) << result.err;
    const std::size_t cut = result.out.find("…(共 " + std::to_string(name.size()) + " 字节)");
    ASSERT_NE(cut, std::string::npos);
    const std::size_t kept = cut - result.out.find(kGood + ",") - kGood.size() - 1;
    EXPECT_EQ(kept, before.size() + (98301 - before.size()) / 3 * 3) << before;
  }
}

TEST(Run, ARowLongerThanItsBudgetEndsTheInput) {
  const std::string field(100000, 'x');
  std::string wide = "id";
  for (int i = 0; i < 180; ++i) wide += "," + field;
  const RunResult header = Check({"--column", "1"}, wide + "\n" + kGood + "\n");
  EXPECT_EQ(header.exit, 2);
  EXPECT_NE(header.err.find("第 1 行的各字段共超过 16 MiB"), std::string::npos) << header.err;
  std::string names = "id";
  for (int i = 0; i < 180; ++i) names += ",c" + std::to_string(i);
  const RunResult row =
      Check({"--column", "1"}, names + "\n" + kGood + "\n" + kGood + wide.substr(2) + "\n" + kGood + "\n");
  EXPECT_EQ(row.exit, 2);
  EXPECT_NE(row.err.find("第 3 行的各字段共超过 16 MiB"), std::string::npos) << row.err;
  EXPECT_EQ(Statuses(row.out, 181), (std::vector<std::string>{"2:ok"}));
  // With only the results, the row's fields are not kept, and it is read.
  EXPECT_EQ(Check({"--column", "1", "--results-only"}, wide + "\n" + kGood + "\n").exit, 0);
}

// A register as clerks keep it: a title and a note above the header, the
// numbers in any column, a name broken over two lines in its cell.
TEST(Run, FindsTheHeaderBelowATitleAndTheColumnOfNumbers) {
  const std::string titled = "2024年度职工花名册,,\n说明：本表由人事科填写,,\n序号,姓名,\"身份证\n号码\"\n1,张三," +
                             kGood + "\n2,李四," + kWrong + "\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--column", "身份证号码"}, std::vector<std::string>{},
        std::vector<std::string>{"--column", "3", "--header-row", "3"}}) {
    const RunResult result = Check(arguments, titled);
    EXPECT_EQ(result.exit, 1) << result.err;
    EXPECT_TRUE(result.out.starts_with("序号,姓名,\"身份证\n号码\",line,")) << result.out;
    EXPECT_EQ(Statuses(result.out.substr(result.out.find('\n', result.out.find("line"))), 3),
              (std::vector<std::string>{"4:ok", "5:wrong_check"}))
        << result.out;
    EXPECT_NE(result.err.find("以第 3 行为标题行，其上的 2 行没有检查"), std::string::npos) << result.err;
  }
  // Found by its content, under a name of the user's own.
  const RunResult byContent = Check({}, "序号,编号,姓名\n1," + kGood + ",张三\n2," + kGood + ",李四\n");
  EXPECT_EQ(byContent.exit, 0) << byContent.err;
  EXPECT_NE(byContent.err.find("号码取自第 2 列“编号”（这一列大多是号码）"), std::string::npos) << byContent.err;
  // A title line without a comma above such a header, as a spreadsheet
  // program saves a merged title of one cell.
  const RunResult titledByContent = Check({}, "花名册\n序号,编号,姓名\n1," + kGood + ",张三\n2," + kGood + ",李四\n");
  EXPECT_EQ(titledByContent.exit, 0) << titledByContent.out << titledByContent.err;
  EXPECT_TRUE(titledByContent.out.starts_with("序号,编号,姓名,line,")) << titledByContent.out;
  // Not clear: the run stops and says what the header holds.
  const RunResult unclear = Check({}, "序号,姓名,电话\n1,张三,13800000000\n2,李四,13800000001\n");
  EXPECT_EQ(unclear.exit, 2);
  EXPECT_NE(unclear.err.find("找不到身份证号码所在的列"), std::string::npos) << unclear.err;
  EXPECT_NE(unclear.err.find("“序号”、“姓名”、“电话”"), std::string::npos) << unclear.err;
  // A list of one number a line stays one.
  const RunResult list = Check({}, kGood + "\n" + kWrong + "\n");
  EXPECT_EQ(Statuses(list.out), (std::vector<std::string>{"1:ok", "2:wrong_check"}));
}

TEST(Run, ReadsTheLineEndsAndMarksSpreadsheetProgramsWrite) {
  // CR alone, as old spreadsheet programs on the Mac end lines.
  const RunResult cr = Check({"--column", "1", "--results-only"}, "id\r" + kGood + "\r" + kWrong + "\r");
  EXPECT_EQ(cr.exit, 1);
  EXPECT_EQ(Statuses(cr.out), (std::vector<std::string>{"2:ok", "3:wrong_check"}));
  // Two files joined with cat, each with its byte-order mark.
  const std::string mark = "\xEF\xBB\xBF";
  const RunResult joined = Check({}, mark + kGood + "\r\n" + mark + kGood + "\r\n");
  EXPECT_EQ(joined.exit, 0) << joined.out;
  EXPECT_EQ(Statuses(joined.out), (std::vector<std::string>{"1:ok", "2:ok"}));
}

TEST(Run, ReadsASpreadsheetsUnicodeTextAsTabSeparated) {
  std::u16string text = u"\u59d3\u540d\t\u8eab\u4efd\u8bc1\u53f7\u7801\r\n\u5f20\u4e09\t" +
                        std::u16string(kGood.begin(), kGood.end()) + u"\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  const RunResult result = Check({"--column", "身份证号码"}, bytes);
  EXPECT_EQ(result.exit, 0) << result.err;
  EXPECT_EQ(result.out.substr(0, result.out.find(",line")), "姓名,身份证号码");
  EXPECT_EQ(Statuses(result.out, 2), (std::vector<std::string>{"2:ok"}));
  // Half a character (a lone surrogate) is UTF-16's damage, which no
  // --encoding mends.
  const std::u16string half = text + u"\u674e\u56db\t\xD800" + std::u16string(kGood.begin(), kGood.end()) + u"\r\n";
  bytes = "\xFF\xFE";
  for (char16_t unit : half) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  const RunResult damaged = Check({"--column", "身份证号码", "--encoding", "gbk"}, bytes);
  EXPECT_EQ(Statuses(damaged.out, 2), (std::vector<std::string>{"2:ok", "3:bad_encoding"}));
  EXPECT_NE(damaged.out.find("不是有效的 UTF-16 文本"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.err.find("第 3 行不是有效的 UTF-16 文本（有半个字符）"), std::string::npos) << damaged.err;
}

TEST(Run, AColumnBeyondTheHeaderIsAnError) {
  const RunResult result = Check({"--column", "3"}, "id,name\n" + kGood + ",x\n");
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find("标题行只有 2 列，没有第 3 列"), std::string::npos) << result.err;
  EXPECT_EQ(Statuses(result.out).size(), 0u);
}

TEST(Run, EchoesAColumnNameTypedInGbkAsUtf8) {
  const RunResult result = Check({"--column", Gbk("身份证")}, "id\n" + kGood + "\n");
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find("没有名为“身份证”的列"), std::string::npos) << result.err;
  // And finds it in a GBK file.
  const RunResult found = Check({"--encoding", "gbk", "--column", Gbk("身份证")}, Gbk("身份证\n") + kGood + "\n");
  EXPECT_EQ(found.exit, 0) << found.err;
}

TEST(Run, ExtraFieldsBeyondTheHeaderAreNamedNotDropped) {
  const RunResult result = Check({"--column", "1"}, "id\n" + kGood + ",\n" + kGood + ",lost\n");
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find("第 3 行起有记录的字段比标题行多"), std::string::npos) << result.err;
  EXPECT_EQ(Statuses(result.out, 1), (std::vector<std::string>{"2:ok", "3:ok"}));
}

TEST(Run, SaysTheEncodingIsWrongWhenOnlyTheKeptColumnsShowIt) {
  // A GBK register read as UTF-8 whose numbers are all ASCII: every name
  // comes out as U+FFFD, and the run says why, by column number as by name.
  const std::string gbk = Gbk("姓名,身份证号码\n张三,") + kGood + "\n";
  const RunResult byNumber = Check({"--column", "2"}, gbk);
  EXPECT_EQ(byNumber.exit, 0) << byNumber.err;
  EXPECT_NE(byNumber.err.find("第 1 行不是有效的 UTF-8 文本；中文电子表格程序导出的文件常为 GBK 编码"),
            std::string::npos)
      << byNumber.err;
  const RunResult rowsOnly = Check({"--column", "1"}, "id,name\n" + kGood + Gbk(",张三\n"));
  EXPECT_NE(rowsOnly.err.find("第 2 行不是有效的 UTF-8 文本"), std::string::npos) << rowsOnly.err;
  // Read as GBK, nothing to say.
  const RunResult asGbk = Check({"--encoding", "gbk", "--column", "2"}, gbk);
  EXPECT_EQ(asGbk.err.find("提示"), std::string::npos) << asGbk.err;
  // Nor when the columns are not kept: the names are not written.
  const RunResult resultsOnly = Check({"--column", "1", "--results-only"}, "id,name\n" + kGood + Gbk(",张三\n"));
  EXPECT_EQ(resultsOnly.err.find("提示"), std::string::npos) << resultsOnly.err;
}

TEST(Run, ReadsGb18030WholeAndPointsGbkAtIt) {
  // 𠮷 (U+20BB7), four bytes in GB18030, in a name and after a number.
  const std::string rare = "\x95\x34\xB2\x35";
  for (const std::string& input :
       {Gbk("姓名,号码\n吉") + rare + "," + kGood + "\n", Gbk("姓名,号码\n吉,") + kGood + rare + "\n"}) {
    // Read as GBK: no text, and the hint names GB18030 rather than UTF-8.
    const RunResult gbk = Check({"--encoding", "GBK", "--column", "2"}, input);
    EXPECT_NE(gbk.err.find("第 2 行有 GB18030 的四字节字符（多为人名中的生僻字），GBK 无法表示，结果中显示为 U+FFFD；"
                           "请把 --encoding GBK 改为 --encoding gb18030 再试。"),
              std::string::npos)
        << gbk.err;
    EXPECT_EQ(gbk.err.find("若文件为 UTF-8 编码"), std::string::npos) << gbk.err;
    // Read as GB18030: the character, and nothing to say.
    const RunResult gb18030 = Check({"--encoding", "gb18030", "--column", "2"}, input);
    EXPECT_NE(gb18030.out.find("𠮷"), std::string::npos) << gb18030.out;
    EXPECT_EQ(gb18030.err.find("提示"), std::string::npos) << gb18030.err;
  }
  // Other bytes that are no text suggest UTF-8, naming the encoding as given.
  const std::string utf8 = "name,id\n\xE5\xBC\xA0," + kGood + "\n";
  for (const auto& [name, said] :
       {std::pair<std::string, std::string>{"gbk", "GBK 文本；若文件为 UTF-8 编码，请去掉 --encoding gbk 再试"},
        {"cp936", "CP936 文本；若文件为 UTF-8 编码，请去掉 --encoding cp936 再试"},
        {"gb18030", "GB18030 文本；若文件为 UTF-8 编码，请去掉 --encoding gb18030 再试"}}) {
    const RunResult result = Check({"--encoding", name, "--column", "2"}, utf8);
    EXPECT_NE(result.err.find("第 2 行不是有效的 " + said), std::string::npos) << result.err;
  }
}

// ------------------------------------------------ files and columns

TEST(Run, SeveralFilesSayWhichFileARowCameFrom) {
  const RunResult result = Check({"a.txt", "b.txt"}, {}, {{"a.txt", kGood + "\n"}, {"b.txt", kWrong + "\n" + kGood}});
  EXPECT_EQ(result.exit, 1);
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
            "file,line,input,status,message,hint,number18,check,kind,nationality,province,city,county,county_source,"
            "sex,birth_date,date_valid");
  std::vector<std::string> files;
  for (std::size_t at = result.out.find('\n') + 1; at < result.out.size(); at = result.out.find('\n', at) + 1) {
    const std::string file = result.out.substr(at, result.out.find(',', at) - at);
    files.push_back(std::filesystem::path(file).filename().string() + ":" +
                    result.out.substr(result.out.find(',', at) + 1, 1));
  }
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt:1", "b.txt:1", "b.txt:2"}));
}

TEST(Run, FilesOfDifferentColumnsAreNotMixed) {
  const RunResult result = Check({"--column", "id", "a.csv", "b.csv"}, {},
                                 {{"a.csv", "id,name\n" + kGood + ",x\n"}, {"b.csv", "name,id\ny," + kGood + "\n"}});
  EXPECT_EQ(result.exit, 2);
  EXPECT_NE(result.err.find("的不同，没有检查"), std::string::npos) << result.err;
  const RunResult only = Check({"--column", "id", "--results-only", "a.csv", "b.csv"}, {},
                               {{"a.csv", "id,name\n" + kGood + ",x\n"}, {"b.csv", "name,id\ny," + kGood + "\n"}});
  EXPECT_EQ(only.exit, 0) << only.err;
}

// ------------------------------------------------ output for spreadsheets

TEST(Run, WritesAByteOrderMarkOrGbkWhenAsked) {
  const RunResult bom = Check({"--bom"}, kGood + "\n");
  EXPECT_TRUE(bom.out.starts_with("\xEF\xBB\xBFline,input,"));
  const RunResult gbk = Check({"--output-encoding", "gbk"}, kGood + "\n");
  EXPECT_EQ(gbk.exit, 0);
  EXPECT_NE(gbk.out.find(Gbk(",北京市,市辖区,东城区,2006,男,")), std::string::npos);
  // A character GBK lacks: written "?", and the row named.
  const RunResult lacking = Check({"--column", "1", "--output-encoding", "gbk"}, "id,名\n" + kGood + ",😀\n");
  EXPECT_EQ(lacking.exit, 2);
  EXPECT_NE(lacking.out.find(kGood + ",?,2,"), std::string::npos) << lacking.out;
  EXPECT_NE(lacking.err.find("第 2 行：字符“😀”（U+1F600）无法用 GBK 写出"), std::string::npos) << lacking.err;
}

TEST(Run, NormalisesOnlyWhenAskedAndSaysWhat) {
  const std::string damaged = "'" + kGood.substr(0, 6) + " " + kGood.substr(6) + ".0";
  const RunResult plain = Check({}, damaged + "\n");
  EXPECT_EQ(Statuses(plain.out), (std::vector<std::string>{"1:wrong_length"}));
  EXPECT_NE(plain.out.find("单引号"), std::string::npos) << plain.out;
  const RunResult normalized = Check({"--normalize"}, damaged + "\n");
  EXPECT_EQ(Statuses(normalized.out), (std::vector<std::string>{"1:ok"}));
  EXPECT_NE(normalized.out.find(",ok,,,去掉了开头的单引号；去掉了空格或连字符；去掉了末尾的 .0," + kGood),
            std::string::npos)
      << normalized.out;
  // Scientific notation is never repaired.
  const RunResult scientific = Check({"--normalize"}, "1.10101E+17\n");
  EXPECT_EQ(Statuses(scientific.out), (std::vector<std::string>{"1:wrong_length"}));
  EXPECT_NE(scientific.out.find("科学计数法"), std::string::npos) << scientific.out;
}

#ifdef QUENLAY_WORKBOOKS
// A workbook written and read back by the checker's own reader, on every
// system (Windows under Wine included): text cells only, the user's columns
// first, the summary sheet; then the workbook as an input.
// A sheet of a header alone, or none at all, is no success: nothing was
// checked, and the message names the sheet.
TEST(Run, NothingToCheckIsAnError) {
  const std::filesystem::path file = std::filesystem::current_path() / "空的工作表.xlsx";
  const std::string path = file.string();
  {
    WorkbookWriter writer(path, "名单", {"姓名", "身份证号码"}, {false, false});
    writer.Summary("空表", {});
    ASSERT_TRUE(writer.Close());
  }
  const struct {
    std::string sheet;
    std::string said;
  } cases[] = {{"名单", "（工作表“名单”）只有标题行，没有可检查的行"}, {"空表", "（工作表“空表”）中没有可检查的行"}};
  for (const auto& c : cases) {
    const RunResult result = Check({"--sheet", c.sheet, path});
    EXPECT_EQ(result.exit, 2) << c.sheet;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
  }
  std::filesystem::remove(file);
  const RunResult headerAlone = Check({}, "姓名,身份证号码\n");
  EXPECT_EQ(headerAlone.exit, 2);
  EXPECT_NE(headerAlone.err.find("标准输入只有标题行，没有可检查的行"), std::string::npos) << headerAlone.err;
}

TEST(Run, WritesAWorkbookOfTextCellsAndReadsItBack) {
  const std::filesystem::path result = std::filesystem::current_path() / u8"结果 工作簿.xlsx";
  const std::u8string resultName = result.u8string();
  const std::string path(resultName.begin(), resultName.end());
  const RunResult written = Check({"--column", "身份证号码", "--format", "xlsx", "-o", path},
                                  "姓名,身份证号码\n张三," + kGood + "\n李四,=1+1\n");
  EXPECT_EQ(written.exit, 1) << written.err;
  EXPECT_TRUE(written.out.empty());
  {
    const OpenedFile opened = OpenForReading(path);
    ASSERT_NE(opened.File, nullptr) << path;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.File, std::fclose);
    WorkbookReader reader;
    const auto read = reader.Open(file.get());
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(reader.SheetNames(), (std::vector<std::string>{"检查结果", "汇总"}));
    ASSERT_TRUE(reader.SelectSheet(std::size_t{1}));
    SheetRow row;
    std::vector<std::string> texts;
    auto next = reader.NextRow(row);
    for (; next && *next; next = reader.NextRow(row)) {
      // Text cells, but for the line's number after the header.
      for (std::size_t i = 0; i < row.Cells.size(); ++i) {
        const CellKind kind = row.Number > 1 && i == 2 ? CellKind::Number : CellKind::Text;
        EXPECT_TRUE(row.Cells[i].Kind == kind || row.Cells[i].Kind == CellKind::Empty) << row.Cells[i].Text;
      }
      const auto at = [&row](std::size_t i) { return i < row.Cells.size() ? row.Cells[i].Text : std::string(); };
      texts.push_back(at(0) + "|" + at(1) + "|" + at(2) + "|" + at(4) + "|" + at(7));
    }
    EXPECT_TRUE(next) << next.Error();
    // The words of a workbook are for people.
    EXPECT_EQ(texts, (std::vector<std::string>{"姓名|身份证号码|行号|状态|18位号码",
                                               "张三|" + kGood + "|2|正确|" + kGood, "李四|=1+1|3|位数不对|"}));
  }
  // Read as an input: the numbers are text, so the rules read them.
  const RunResult read = Check({"--column", "18位号码", "--results-only", path});
  EXPECT_EQ(read.exit, 1) << read.err;
  EXPECT_EQ(Statuses(read.out), (std::vector<std::string>{"2:ok", "3:wrong_length"}));
  std::filesystem::remove(result);
}
#endif

}  // namespace
}  // namespace quenlay::checker
