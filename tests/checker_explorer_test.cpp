// quenlay-check started from Explorer: the names of the results beside each
// dropped file, what a dropped file is taken for, and whole runs over files
// in a folder. (Whether a start is one from Explorer, and the wait for a key,
// are Windows' own: tests/checker/windows_explorer_test.sh.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checker/explorer_start.h"
#include "checker_support.h"

namespace quenlay::checker {
namespace {

namespace fs = std::filesystem;
using test_support::Tables;

// Paths in UTF-8, as the program takes them on every system.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(ExplorerStart, NamesTheResultsBesideTheList) {
  struct Case {
    std::string input;
    ResultKind kind;
    unsigned attempt;
    std::string result;
  };
  const Case cases[] = {
      {"/home/kj/名单.xlsx", ResultKind::Workbook, 1, "/home/kj/名单.检查结果.xlsx"},
      {"/home/kj/名单.csv", ResultKind::Text, 1, "/home/kj/名单.检查结果.csv"},
      {"/home/kj/名单.txt", ResultKind::Text, 2, "/home/kj/名单.检查结果 (2).csv"},
      // Only the name's last extension goes; a dot in a folder is no extension.
      {"/home/kj/2024.职工.xlsx", ResultKind::Workbook, 3, "/home/kj/2024.职工.检查结果 (3).xlsx"},
      {"C:\\Users\\kj\\桌面.2024\\名单", ResultKind::Text, 1, "C:\\Users\\kj\\桌面.2024\\名单.检查结果.csv"},
      // A workbook saved under another name is still answered with one.
      {"D:\\名单.dat", ResultKind::Workbook, 1, "D:\\名单.检查结果.xlsx"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultPath(c.input, c.kind, c.attempt), c.result) << c.input;
}

TEST(ExplorerStart, TellsAWorkbookAndUtf8ByTheirFirstBytes) {
  EXPECT_EQ(ResultKindOf(std::string("PK\3\4\x14\0", 6)), ResultKind::Workbook);
  EXPECT_EQ(ResultKindOf("110101199003070011\n"), ResultKind::Text);
  EXPECT_EQ(ResultKindOf(""), ResultKind::Text);

  EXPECT_TRUE(LooksLikeUtf8("110101199003070011\n"));
  EXPECT_TRUE(LooksLikeUtf8("姓名,身份证号码\n"));
  EXPECT_TRUE(LooksLikeUtf8("姓名\xE5\xA7"));                                  // a character cut where reading stopped
  EXPECT_FALSE(LooksLikeUtf8("\xD0\xD5\xC3\xFB,\xC9\xED\xB7\xDD\xD6\xA4\n"));  // 姓名,身份证 in GBK
  EXPECT_FALSE(LooksLikeUtf8("110101199003070011\n\xFF\n110101199003070011\n"));
}

class DroppedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("quenlay-explorer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / PathOf(name), std::ios::binary) << bytes;
    return Utf8(folder_ / PathOf(name));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / PathOf(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  // Checks the files as dropped; what it said goes to `said`.
  int Drop(const std::vector<std::string>& files) {
    std::FILE* err = test_support::TemporaryFile();
    const int status = CheckDroppedFiles(files, Tables(), err);
    std::rewind(err);
    said.clear();
    for (int c; (c = std::fgetc(err)) != EOF;) said += static_cast<char>(c);
    std::fclose(err);
    return status;
  }

  fs::path folder_;
  std::string said;
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A list checked into a CSV beside it, with the mark spreadsheet programs
// need; a second drop writes a second file and leaves the first as it was.
TEST_F(DroppedFilesTest, ChecksAListIntoANewFileBesideIt) {
  const std::string list = Write("名单.txt", "110101199003070011\n110101199003070012\n");
  EXPECT_EQ(Drop({list}), 1);
  const std::string first = Read("名单.检查结果.csv");
  ASSERT_TRUE(first.starts_with(kBom)) << first;
  EXPECT_NE(first.find("\n1,110101199003070011,ok,"), std::string::npos) << first;
  EXPECT_NE(first.find("\n2,110101199003070012,wrong_check,"), std::string::npos) << first;
  EXPECT_NE(said.find("正在检查 名单.txt\n"), std::string::npos) << said;
  EXPECT_NE(said.find("共 2 行：ok 1"), std::string::npos) << said;
  EXPECT_NE(said.find("已保存检查结果：名单.检查结果.csv\n"), std::string::npos) << said;

  EXPECT_EQ(Drop({list}), 1);
  EXPECT_NE(said.find("已保存检查结果：名单.检查结果 (2).csv\n"), std::string::npos) << said;
  EXPECT_EQ(Read("名单.检查结果.csv"), first);
  EXPECT_EQ(Read("名单.检查结果 (2).csv"), first);
  EXPECT_EQ(Files(), (std::vector<std::string>{"名单.txt", "名单.检查结果 (2).csv", "名单.检查结果.csv"}));
}

// Nobody can give --encoding to a drop: a list that is no UTF-8 is read as
// GBK, as spreadsheet programs on Chinese Windows save CSV.
TEST_F(DroppedFilesTest, ReadsAListThatIsNoUtf8AsGb18030) {
  // 张三 in GBK; 郑𠮷 in GB18030, its second character in four bytes.
  const std::string list = Write("名单.txt", "110101199003070011\n\xD5\xC5\xC8\xFD\n\xD6\xA3\x95\x34\xB2\x35\n");
  EXPECT_EQ(Drop({list}), 1);
  const std::string result = Read("名单.检查结果.csv");
  EXPECT_NE(result.find("\n2,张三,wrong_length,"), std::string::npos) << result;
  EXPECT_NE(result.find("\n3,郑𠮷,wrong_length,"), std::string::npos) << result;
  EXPECT_NE(said.find("bad_encoding 0"), std::string::npos) << said;
}

// A file that cannot be read, or whose check fails, leaves no results
// behind; the other files are still checked.
TEST_F(DroppedFilesTest, LeavesNoResultsWhenACheckFails) {
  const std::string damaged = Write("坏.xlsx", std::string("PK\3\4", 4) + std::string(100, 'x'));
  const std::string list = Write("名单.txt", "110101199003070011\n");
  const std::string missing = Utf8(folder_ / PathOf("没有.txt"));
  EXPECT_EQ(Drop({damaged, missing, list}), 2);
  EXPECT_NE(said.find("出现错误，没有保存检查结果。\n"), std::string::npos) << said;
  EXPECT_NE(said.find("无法读取 " + missing + "：文件不存在"), std::string::npos) << said;
  EXPECT_NE(said.find("已保存检查结果：名单.检查结果.csv\n"), std::string::npos) << said;
  EXPECT_EQ(Files(), (std::vector<std::string>{"名单.txt", "名单.检查结果.csv", "坏.xlsx"}));
}

}  // namespace
}  // namespace quenlay::checker
