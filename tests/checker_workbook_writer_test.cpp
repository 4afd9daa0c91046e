// quenlay-check's workbook writer. What it writes is read back by openpyxl
// (checker_workbook_check.py), which nobody here wrote: every field a text
// cell as it stands, header, filter, shading, sheets and summary.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "checker/workbook_writer.h"

namespace quenlay::checker {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kHeader = {"line",  "input",      "status",    "message", "number18",
                                          "check", "province",   "city",      "county",  "county_source",
                                          "sex",   "birth_date", "date_valid"};

std::vector<std::string> CheckedRow(int line, const std::string& input) {
  return {std::to_string(line), input, "ok", "", input, input.substr(17), "北京市", "市辖区", "东城区", "2006", "男",
          "1990-01-01",         "true"};
}

struct ExpectedSheet {
  std::string name;
  std::vector<std::vector<std::string>> rows;  // the header first
  std::vector<bool> shaded;
};

using Count = std::variant<long long, std::string>;

struct Expected {
  std::vector<ExpectedSheet> sheets;
  std::vector<std::pair<std::string, std::pair<double, double>>> widths;
  std::string summaryName;
  std::vector<std::pair<std::string, Count>> summary;
};

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Json(const Expected& expected) {
  std::ostringstream out;
  out << "{\"sheets\": [";
  for (std::size_t s = 0; s < expected.sheets.size(); ++s) {
    const ExpectedSheet& sheet = expected.sheets[s];
    out << (s ? ", " : "") << "{\"name\": " << Json(sheet.name) << ", \"rows\": [";
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      out << (r ? ", " : "") << "[";
      for (std::size_t f = 0; f < sheet.rows[r].size(); ++f) out << (f ? ", " : "") << Json(sheet.rows[r][f]);
      out << "]";
    }
    out << "], \"shaded\": [";
    for (std::size_t r = 0; r < sheet.shaded.size(); ++r)
      out << (r ? ", " : "") << (sheet.shaded[r] ? "true" : "false");
    out << "]}";
  }
  out << "], \"widths\": {";
  for (std::size_t w = 0; w < expected.widths.size(); ++w) {
    out << (w ? ", " : "") << Json(expected.widths[w].first) << ": [" << expected.widths[w].second.first << ", "
        << expected.widths[w].second.second << "]";
  }
  out << "}";
  if (!expected.summaryName.empty()) {
    out << ", \"summary\": {\"name\": " << Json(expected.summaryName) << ", \"lines\": [";
    for (std::size_t l = 0; l < expected.summary.size(); ++l) {
      const auto& [label, count] = expected.summary[l];
      out << (l ? ", " : "") << "[" << Json(label) << ", ";
      if (const auto* number = std::get_if<long long>(&count)) {
        out << *number;
      } else {
        out << Json(std::get<std::string>(count));
      }
      out << "]";
    }
    out << "]}";
  }
  out << "}";
  return out.str();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class WorkbookWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(testing::TempDir()) / (std::string("workbook_writer_") + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }

  // The files in the folder, so that a test sees that nothing was left.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Reads `workbook` back with openpyxl; the differences from `expected`, or
  // nothing.
  static std::string ReadBack(const fs::path& workbook, const Expected& expected) {
    const fs::path json = fs::path(workbook).replace_extension(".expected.json");
    std::ofstream(json, std::ios::binary) << Json(expected);
    const fs::path report = fs::path(workbook).replace_extension(".report.txt");
    const std::string command = std::string("\"") + QUENLAY_PYTHON3 + "\" \"" + QUENLAY_WORKBOOK_CHECK + "\" \"" +
                                workbook.string() + "\" \"" + json.string() + "\" > \"" + report.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    return status == 0 ? std::string() : "openpyxl says:\n" + ReadFile(report);
  }

  fs::path folder_;
};

std::vector<std::string_view> Views(const std::vector<std::string>& fields) {
  return std::vector<std::string_view>(fields.begin(), fields.end());
}

TEST_F(WorkbookWriterTest, WritesEveryFieldAsTheTextItIs) {
  // Each field in the column input of a row of its own, and what a
  // spreadsheet program is to show in the cell.
  struct Case {
    std::string field;
    std::string shown;
  };
  const Case cases[] = {
      {"110101199003070011", "110101199003070011"},  // 18 digits: no number
      {"11010119900307001X", "11010119900307001X"},
      {"000123", "000123"},
      {"1.10101E+17", "1.10101E+17"},
      {"110101190001010014.0", "110101190001010014.0"},
      {"=1+1", "=1+1"},  // never a formula
      {"+cmd|' /C calc'!A0", "+cmd|' /C calc'!A0"},
      {"@SUM(1)", "@SUM(1)"},
      {"-2+3", "-2+3"},
      {"'110101190001010014", "'110101190001010014"},
      {"  spaced  ", "  spaced  "},
      {"a\tb\nc", "a\tb\nc"},
      {"a\x01z\rz\x1f", "a\x01z\rz\x1f"},  // written as _xHHHH_
      {std::string("nul\0nul", 7), std::string("nul\0nul", 7)},
      {"_x0041_ and _X0041_ and _x004_", "_x0041_ and _X0041_ and _x004_"},  // not the letter A
      {"_x005F_x0041_", "_x005F_x0041_"},
      {"non\xEF\xBF\xBE\xEF\xBF\xBF", "non\xEF\xBF\xBE\xEF\xBF\xBF"},  // U+FFFE, U+FFFF: not in XML
      {"１１０１０１", "１１０１０１"},
      {"北京市 𠀀 <&>\"", "北京市 𠀀 <&>\""},
      {"bad\xFF\xC3(", "bad\xEF\xBF\xBD\xEF\xBF\xBD("},  // ill-formed bytes: U+FFFD
  };
  const fs::path path = folder_ / "检查结果.xlsx";
  Expected expected;
  expected.sheets.push_back({"检查结果", {kHeader}, {}});
  {
    WorkbookWriter writer(path.string(), "检查结果", kHeader);
    ASSERT_TRUE(writer.Started()) << writer.Started().Error();
    int line = 0;
    for (const Case& c : cases) {
      std::vector<std::string> fields = CheckedRow(++line, "110101199003070011");
      fields[1] = c.field;
      const bool shaded = line % 3 == 0;
      writer.Row(Views(fields), shaded);
      fields[1] = c.shown;
      expected.sheets[0].rows.push_back(fields);
      expected.sheets[0].shaded.push_back(shaded);
    }
    // Fewer fields than the header: the rest empty, shaded all the same.
    writer.Row({"99", "", "wrong_length", "请输入15或18位的身份证号码"}, true);
    std::vector<std::string> shortRow(kHeader.size());
    shortRow[0] = "99";
    shortRow[2] = "wrong_length";
    shortRow[3] = "请输入15或18位的身份证号码";
    expected.sheets[0].rows.push_back(shortRow);
    expected.sheets[0].shaded.push_back(true);

    writer.Summary(
        "汇总",
        {{"项目", "数量"}, {"行数", "21"}, {"ok", "0"}, {"wrong_length", "12345678901234567890"}, {"耗时", "1.5 秒"}});
    const Result<> closed = writer.Close();
    ASSERT_TRUE(closed) << closed.Error();
  }
  expected.widths = {{"number18", {18, 24}}, {"line", {6, 12}}, {"province", {8, 12}}};
  expected.summaryName = "汇总";
  expected.summary = {{"项目", std::string("数量")},
                      {"行数", 21LL},
                      {"ok", 0LL},
                      {"wrong_length", std::string("12345678901234567890")},  // past what a number keeps
                      {"耗时", std::string("1.5 秒")}};
  EXPECT_EQ(ReadBack(path, expected), "");
}

TEST_F(WorkbookWriterTest, CutsAFieldLongerThanACellHoldsAtACharacter) {
  // A cell holds 32,767 characters as a spreadsheet program counts them:
  // UTF-16 code units, two for a character past U+FFFF.
  const std::string a(32766, 'a');
  const std::string wide = "\xF0\xA0\x80\x80";  // U+20000
  struct Case {
    std::string field;
    std::string shown;
  };
  const Case cases[] = {
      {std::string(32767, 'a'), std::string(32767, 'a')},
      {std::string(40000, 'a'), a + "…"},
      {std::string(32765, 'a') + wide, std::string(32765, 'a') + wide},
      {a + wide, a + "…"},
      {[] {
         std::string han;
         for (int i = 0; i < 20000; ++i) han += "汉";
         return han;
       }(),
       ""},  // 60,000 bytes, 20,000 characters: whole
  };
  const fs::path path = folder_ / "long.xlsx";
  Expected expected;
  expected.sheets.push_back({"rows", {{"field"}}, {}});
  {
    WorkbookWriter writer(path.string(), "rows", {"field"});
    for (const Case& c : cases) {
      writer.Row({c.field}, false);
      expected.sheets[0].rows.push_back({c.shown.empty() ? c.field : c.shown});
      expected.sheets[0].shaded.push_back(false);
    }
    const Result<> closed = writer.Close();
    ASSERT_TRUE(closed) << closed.Error();
  }
  EXPECT_EQ(ReadBack(path, expected), "");
}

TEST_F(WorkbookWriterTest, GoesOnToANewSheetWhenOneIsFull) {
  const fs::path path = folder_ / "rows.xlsx";
  Expected expected;
  {
    // Four rows a sheet, the header among them.
    WorkbookWriter writer(path.string(), "检查结果", kHeader, {}, 4);
    for (int line = 1; line <= 8; ++line) {
      const std::vector<std::string> fields = CheckedRow(line, "11010119900307001" + std::to_string(line));
      writer.Row(Views(fields), line == 4);
      if ((line - 1) % 3 == 0) {
        const std::string name = line == 1 ? "检查结果" : "检查结果 (" + std::to_string((line - 1) / 3 + 1) + ")";
        expected.sheets.push_back({name, {kHeader}, {}});
      }
      expected.sheets.back().rows.push_back(fields);
      expected.sheets.back().shaded.push_back(line == 4);
    }
    writer.Summary("汇总", {{"项目", "数量"}, {"行数", "8"}});
    const Result<> closed = writer.Close();
    ASSERT_TRUE(closed) << closed.Error();
  }
  ASSERT_EQ(expected.sheets.size(), 3u);
  expected.summaryName = "汇总";
  expected.summary = {{"项目", std::string("数量")}, {"行数", 8LL}};
  EXPECT_EQ(ReadBack(path, expected), "");
}

TEST_F(WorkbookWriterTest, AHeaderAloneIsAWorkbookToo) {
  const fs::path path = folder_ / "empty.xlsx";
  {
    WorkbookWriter writer(path.string(), "检查结果", kHeader);
    writer.Summary("汇总", {{"项目", "数量"}, {"行数", "0"}});
    const Result<> closed = writer.Close();
    ASSERT_TRUE(closed) << closed.Error();
  }
  Expected expected;
  expected.sheets.push_back({"检查结果", {kHeader}, {}});
  expected.summaryName = "汇总";
  expected.summary = {{"项目", std::string("数量")}, {"行数", 0LL}};
  EXPECT_EQ(ReadBack(path, expected), "");
}

TEST_F(WorkbookWriterTest, ReplacesAFileOnlyOnceTheWorkbookIsWhole) {
  const fs::path path = folder_ / "结果.xlsx";
  std::ofstream(path) << "an earlier file";
  {
    WorkbookWriter writer(path.string(), "检查结果", kHeader);
    ASSERT_TRUE(writer.Started()) << writer.Started().Error();
    writer.Row(Views(CheckedRow(1, "110101199003070011")), false);
    EXPECT_EQ(ReadFile(path), "an earlier file");
    const Result<> closed = writer.Close();
    ASSERT_TRUE(closed) << closed.Error();
  }
  EXPECT_EQ(ReadFile(path).substr(0, 2), "PK");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"结果.xlsx"});
}

TEST_F(WorkbookWriterTest, LeavesNothingBehindWhenNotClosed) {
  const fs::path path = folder_ / "结果.xlsx";
  {
    WorkbookWriter writer(path.string(), "检查结果", kHeader);
    ASSERT_TRUE(writer.Started()) << writer.Started().Error();
    writer.Row(Views(CheckedRow(1, "110101199003070011")), false);
  }
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{});
}

TEST_F(WorkbookWriterTest, SaysWhyAWorkbookCannotBeCreated) {
  struct Case {
    fs::path path;
    std::string systemWords;
  };
  const Case cases[] = {
      {folder_ / "没有的文件夹" / "结果.xlsx", "文件或文件夹不存在"},
      {folder_, "这是一个文件夹"},
  };
  for (const Case& c : cases) {
    WorkbookWriter writer(c.path.string(), "检查结果", kHeader);
    EXPECT_FALSE(writer.Started()) << c.path;
    writer.Row(Views(CheckedRow(1, "110101199003070011")), false);
    const Result<> closed = writer.Close();
    ASSERT_FALSE(closed) << c.path;
    EXPECT_EQ(closed.Error(), "无法创建工作簿：" + c.systemWords);
  }
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{});
}

// Writing fails when the files grow past what the system lets them: here a
// limit on the size of a file, as a full disk would stop them.
TEST_F(WorkbookWriterTest, SaysWhyAWorkbookCannotBeWrittenAndKeepsTheEarlierFile) {
  const fs::path path = folder_ / "结果.xlsx";
  std::ofstream(path) << "an earlier file";
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto restore = [&] { setrlimit(RLIMIT_FSIZE, &before); };
  std::signal(SIGXFSZ, SIG_IGN);
  bool closed = true;
  std::string error;
  {
    WorkbookWriter writer(path.string(), "检查结果", kHeader);
    ASSERT_TRUE(writer.Started()) << writer.Started().Error();
    rlimit limit = before;
    limit.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    for (int line = 1; line <= 20000 && writer.Started(); ++line) {
      writer.Row(Views(CheckedRow(line, "1101011990030" + std::to_string(10000 + line))), false);
    }
    const Result<> result = writer.Close();
    closed = result.Ok();
    if (!closed) error = result.Error();
  }
  restore();
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(closed);
  EXPECT_EQ(error.rfind("无法写出工作簿", 0), 0u) << error;
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_EQ(ReadFile(path), "an earlier file");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"结果.xlsx"});
}

// libxlsxwriter copies each sheet's rows into one more temporary file as it
// writes the workbook, and goes on when that fails: a sheet cut short must
// not pass for a workbook.
TEST_F(WorkbookWriterTest, SaysSoWhenASheetWasCutShortAtTheEnd) {
  const auto write = [&](const fs::path& path, rlim_t limit, std::string& error) {
    WorkbookWriter writer(path.string(), "检查结果", kHeader);
    for (int line = 1; line <= 20000; ++line) {
      writer.Row(Views(CheckedRow(line, "1101011990030" + std::to_string(10000 + line))), false);
    }
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit lower = before;
    lower.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lower);
    const Result<> closed = writer.Close();
    setrlimit(RLIMIT_FSIZE, &before);
    error = closed ? std::string() : closed.Error();
    return closed.Ok();
  };
  // The size of the sheet's XML, from a workbook written whole.
  std::string error;
  const fs::path whole = folder_ / "whole.xlsx";
  ASSERT_TRUE(write(whole, RLIM_INFINITY, error)) << error;
  unzFile zip = unzOpen64(whole.string().c_str());
  ASSERT_NE(zip, nullptr);
  unz_file_info64 info{};
  ASSERT_EQ(unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1), UNZ_OK);
  ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
  unzClose(zip);
  fs::remove(whole);

  // The rows' own temporary file fits under the limit, the sheet's XML not.
  const fs::path path = folder_ / "结果.xlsx";
  std::ofstream(path) << "an earlier file";
  std::signal(SIGXFSZ, SIG_IGN);
  const bool closed = write(path, info.uncompressed_size - 400, error);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(closed);
  EXPECT_EQ(error, "无法写出工作簿：工作表不完整，工作簿所在的磁盘可能已满");
  EXPECT_EQ(ReadFile(path), "an earlier file");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"结果.xlsx"});
}

}  // namespace
}  // namespace quenlay::checker
