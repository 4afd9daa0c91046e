// quenlay-check: its reader of spreadsheet workbooks (.xlsx), on workbooks
// written by openpyxl and put together by hand (checker/make_workbooks.py,
// run by the build into QUENLAY_WORKBOOK_FIXTURES).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "checker/platform.h"
#include "checker/spreadsheet_limits.h"
#include "checker/workbook/number_formats.h"
#include "checker/workbook/workbook_reader.h"

namespace quenlay::checker {
namespace {

std::string Fixture(const std::string& name) { return std::string(QUENLAY_WORKBOOK_FIXTURES) + "/" + name; }

// The build makes the fixtures with python3, and openpyxl.xlsx with
// python3-openpyxl; without them, the tests that need them say so and skip.
#define REQUIRE_FIXTURE(name)                                                                               \
  if (!std::filesystem::exists(Fixture(name)))                                                              \
  GTEST_SKIP() << Fixture(name) << " was not made: the build found no python3"                              \
               << (std::string(name) == "openpyxl.xlsx" ? " with openpyxl (Debian: python3-openpyxl)" : "") \
               << "; configure again once it is installed"

const char* KindName(CellKind kind) {
  switch (kind) {
    case CellKind::Empty: return "Empty";
    case CellKind::Text: return "Text";
    case CellKind::Number: return "Number";
    case CellKind::Date: return "Date";
    case CellKind::Formula: return "Formula";
    case CellKind::Boolean: return "Boolean";
    case CellKind::Error: return "Error";
  }
  return "?";
}

// "Kind:text", with "=formula" after a formula's cached value.
std::string Show(const Cell& cell) {
  std::string shown = std::string(KindName(cell.Kind)) + ":" + cell.Text;
  if (cell.Kind == CellKind::Formula) shown += "=" + cell.Formula;
  return shown;
}

// A workbook opened as quenlay-check opens its inputs (through the platform
// layer, which takes UTF-8 names on Windows too), its file kept open while
// it is read.
struct Workbook {
  explicit Workbook(const std::string& path) {
    const OpenedFile opened = OpenForReading(path);
    file.reset(opened.File);
    result = file ? reader.Open(file.get()) : Result<>(Failure{"cannot open " + path});
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
  WorkbookReader reader;
  Result<> result;
};

// Every row of the selected sheet, with the reader's error at the end.
struct Sheet {
  std::vector<SheetRow> rows;
  std::string error;

  // The cell at a row number and column (0 for A); Empty when not there.
  std::string At(std::uint64_t number, std::size_t column) const {
    for (const SheetRow& row : rows) {
      if (row.Number != number) continue;
      return column < row.Cells.size() ? Show(row.Cells[column]) : "Empty:";
    }
    return "no row " + std::to_string(number);
  }
  std::vector<std::uint64_t> Numbers() const {
    std::vector<std::uint64_t> numbers;
    for (const SheetRow& row : rows) numbers.push_back(row.Number);
    return numbers;
  }
};

Sheet ReadAll(WorkbookReader& reader) {
  Sheet sheet;
  SheetRow row;
  for (;;) {
    const Result<bool> next = reader.NextRow(row);
    if (!next) {
      sheet.error = next.Error();
      break;
    }
    if (!*next) break;
    sheet.rows.push_back(row);
  }
  return sheet;
}

Sheet ReadSheet(const std::string& file, const std::variant<std::size_t, std::string>& which = std::size_t{1}) {
  Workbook workbook(Fixture(file));
  if (!workbook.result) return {{}, "Open: " + workbook.result.Error()};
  if (const Result<> selected = workbook.reader.SelectSheet(which); !selected) {
    return {{}, "SelectSheet: " + selected.Error()};
  }
  return ReadAll(workbook.reader);
}

struct CellCase {
  std::uint64_t row;
  std::size_t column;
  std::string shown;
};

void ExpectCells(const Sheet& sheet, const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    EXPECT_EQ(sheet.At(c.row, c.column), c.shown) << "row " << c.row << ", column " << c.column;
  }
}

// ------------------------------------------------------------ written by openpyxl

TEST(WorkbookReader, ReadsTheSheetsOpenpyxlWrote) {
  REQUIRE_FIXTURE("openpyxl.xlsx");
  Workbook workbook(Fixture("openpyxl.xlsx"));
  ASSERT_TRUE(workbook.result) << workbook.result.Error();
  EXPECT_EQ(workbook.reader.SheetNames(), (std::vector<std::string>{"名单", "Sheet2", "空表"}));
}

TEST(WorkbookReader, TellsTextFromNumbersDatesAndFormulasAsOpenpyxlStoresThem) {
  REQUIRE_FIXTURE("openpyxl.xlsx");
  const Sheet sheet = ReadSheet("openpyxl.xlsx");
  EXPECT_EQ(sheet.error, "");
  // Row 8 was left empty: a sheet does not store it.
  EXPECT_EQ(sheet.Numbers(), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 9}));
  ExpectCells(sheet, {
                         {1, 0, "Text:姓名"},
                         {1, 1, "Text:身份证号码"},
                         {2, 1, "Text:110101199003070011"},
                         // openpyxl stores an 18-digit integer as a double:
                         // the last digits are gone, as in a spreadsheet.
                         {3, 1, "Number:1.1010119900307e+17"},
                         {4, 1, "Number:110101900307001"},
                         {5, 1, "Number:1.10101e+17"},
                         {6, 1, "Date:2024-06-30"},
                         // A formula openpyxl wrote has no cached value: the
                         // cell shows its formula.
                         {7, 1, "Formula:=1+1=1+1"},
                         {9, 1, "Boolean:TRUE"},
                         {9, 2, "Number:3.5"},
                         {9, 3, "Date:2024-06-30"},
                     });
}

TEST(WorkbookReader, FillsTheColumnsBetweenTwoCellsFarApart) {
  REQUIRE_FIXTURE("openpyxl.xlsx");
  const Sheet sheet = ReadSheet("openpyxl.xlsx", std::string("Sheet2"));
  ASSERT_EQ(sheet.error, "");
  ASSERT_EQ(sheet.rows.size(), 1u);
  const std::vector<Cell>& cells = sheet.rows[0].Cells;
  ASSERT_EQ(cells.size(), 26u);
  EXPECT_EQ(Show(cells[0]), "Text:left");
  for (std::size_t i = 1; i < 25; ++i) EXPECT_EQ(cells[i].Kind, CellKind::Empty) << i;
  EXPECT_EQ(Show(cells[25]), "Text:right");
}

TEST(WorkbookReader, AnEmptySheetHasNoRowsAndNoError) {
  REQUIRE_FIXTURE("openpyxl.xlsx");
  const Sheet sheet = ReadSheet("openpyxl.xlsx", std::size_t{3});
  EXPECT_TRUE(sheet.rows.empty());
  EXPECT_EQ(sheet.error, "");
}

TEST(WorkbookReader, PicksASheetByNameOrNumberAndSaysWhichThereAre) {
  REQUIRE_FIXTURE("openpyxl.xlsx");
  struct Case {
    std::variant<std::size_t, std::string> sheet;
    std::string first;  // the first cell, or the error
  };
  const Case cases[] = {
      {std::size_t{1}, "Text:姓名"},
      {std::size_t{2}, "Text:left"},
      {std::string("名单"), "Text:姓名"},
      {std::string("  Sheet2\t"), "Text:left"},
      {std::string("sheet2"), "工作簿中没有名为“sheet2”的工作表；现有工作表：“名单”、“Sheet2”、“空表”"},
      {std::string(""), "工作簿中没有名为“”的工作表；现有工作表：“名单”、“Sheet2”、“空表”"},
      {std::size_t{0}, "工作簿中没有第 0 张工作表，只有 3 张：“名单”、“Sheet2”、“空表”"},
      {std::size_t{4}, "工作簿中没有第 4 张工作表，只有 3 张：“名单”、“Sheet2”、“空表”"},
  };
  Workbook workbook(Fixture("openpyxl.xlsx"));
  ASSERT_TRUE(workbook.result) << workbook.result.Error();
  for (const Case& c : cases) {
    std::string first;
    SheetRow row;
    if (const Result<> selected = workbook.reader.SelectSheet(c.sheet); !selected) {
      first = selected.Error();
    } else if (const Result<bool> next = workbook.reader.NextRow(row); next && *next && !row.Cells.empty()) {
      first = Show(row.Cells[0]);
    }
    EXPECT_EQ(first, c.first) << testing::PrintToString(c.sheet);
  }
}

TEST(WorkbookReader, SelectingAgainStartsTheSheetOver) {
  REQUIRE_FIXTURE("openpyxl.xlsx");
  Workbook workbook(Fixture("openpyxl.xlsx"));
  ASSERT_TRUE(workbook.result) << workbook.result.Error();
  WorkbookReader& reader = workbook.reader;
  SheetRow row;
  ASSERT_TRUE(reader.SelectSheet(std::size_t{1}));
  ASSERT_TRUE(*reader.NextRow(row));
  ASSERT_TRUE(*reader.NextRow(row));
  EXPECT_EQ(row.Number, 2u);
  ASSERT_TRUE(reader.SelectSheet(std::size_t{2}));  // in the middle of the first
  EXPECT_EQ(ReadAll(reader).At(1, 25), "Text:right");
  ASSERT_TRUE(reader.SelectSheet(std::size_t{1}));
  const Sheet again = ReadAll(reader);
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.rows.size(), 8u);
  EXPECT_EQ(again.At(1, 0), "Text:姓名");
}

// ------------------------------------------------------------ put together by hand

TEST(WorkbookReader, ReadsEveryKindOfCellWithPrefixedNamesAndAbsoluteTargets) {
  REQUIRE_FIXTURE("handmade.xlsx");
  Workbook workbook(Fixture("handmade.xlsx"));
  ASSERT_TRUE(workbook.result) << workbook.result.Error();
  EXPECT_EQ(workbook.reader.SheetNames(), std::vector<std::string>{"手工"});
  const Result<> selected = workbook.reader.SelectSheet(std::string("手工"));
  ASSERT_TRUE(selected) << selected.Error();
  const Sheet sheet = ReadAll(workbook.reader);
  EXPECT_EQ(sheet.error, "");
  // Row 2 has no number: the one after row 1. Row 9 is stored without cells.
  EXPECT_EQ(sheet.Numbers(), (std::vector<std::uint64_t>{1, 2, 5, 6, 7, 8, 9}));
  ExpectCells(sheet, {
                         {1, 0, "Text:plain"},
                         {1, 1, "Text:110101199003070011"},  // rich text joined, phonetic guide left out
                         {1, 2, "Empty:"},
                         {1, 3, "Text:inline"},
                         {2, 0, "Formula:plainx=A1&\"x\""},
                         {2, 1, "Formula:2=1+1"},
                         {2, 2, "Boolean:TRUE"},
                         {2, 3, "Error:#N/A"},
                         {2, 4, "Date:2024-06-30T00:00:00"},
                         {2, 5, "Formula:FALSE=TRUE()"},
                         {2, 6, "Formula:="},  // a shared formula's other cells hold no formula text
                         {5, 0, "Date:2024-06-30"},
                         {5, 1, "Number:1.10101E+17"},
                         {5, 2, "Text:text only"},
                         {6, 0, "Text:\rline"},
                         {6, 1, "Text:_x0041_"},
                         {6, 2, "Text:abcd"},
                         {8, 0, "Number:110101199003070011"},
                         {8, 1, "Number:110101900307001"},
                         {8, 2, "Text:姓名"},
                     });
  // A cell formatted but without a value does not lengthen its row.
  for (const SheetRow& row : sheet.rows) {
    if (row.Number == 1) {
      EXPECT_EQ(row.Cells.size(), 4u);
    } else if (row.Number == 5) {
      EXPECT_EQ(row.Cells.size(), 3u);
    } else if (row.Number == 9) {
      EXPECT_TRUE(row.Cells.empty());
    }
  }
}

TEST(WorkbookReader, KeepsTheStartOfALongCellAtAWholeCharacterAndItsWholeLength) {
  REQUIRE_FIXTURE("handmade.xlsx");
  const Sheet sheet = ReadSheet("handmade.xlsx");
  ASSERT_EQ(sheet.error, "");
  const Cell* cell = nullptr;
  for (const SheetRow& row : sheet.rows) {
    if (row.Number == 7) cell = &row.Cells.at(0);
  }
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Length, 1u + 40000u * 3u);
  // "a" and as many whole 中 as fit in kMaxCellBytes.
  const std::size_t whole = (spreadsheet::kMaxCellBytes - 1) / 3;
  ASSERT_EQ(cell->Text.size(), 1 + whole * 3);
  std::string expected = "a";
  for (std::size_t i = 0; i < whole; ++i) expected += "中";
  EXPECT_TRUE(cell->Text == expected);
}

TEST(WorkbookReader, LooksUpSharedStringsInAnyOrder) {
  REQUIRE_FIXTURE("many_strings.xlsx");
  const Sheet sheet = ReadSheet("many_strings.xlsx");
  ASSERT_EQ(sheet.error, "");
  // The same order make_workbooks.py wrote: every string backwards, then
  // 2,000 scattered.
  constexpr std::size_t kCount = 20000;
  std::vector<std::size_t> order;
  for (std::size_t i = kCount; i-- > 0;) order.push_back(i);
  for (std::size_t i = 0; i < 2000; ++i) order.push_back(i * 7919 % kCount);
  ASSERT_EQ(sheet.rows.size(), order.size());
  for (std::size_t n = 0; n < order.size(); ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "s%05zu", order[n]);
    std::string expected = name;
    for (std::size_t k = 0; k < order[n] % 7; ++k) expected += "长";
    ASSERT_EQ(sheet.rows[n].Cells.at(0).Text, expected) << "row " << n + 1;
    ASSERT_EQ(sheet.rows[n].Cells[0].Length, expected.size()) << "row " << n + 1;
  }
}

TEST(WorkbookReader, TellsDateFormatsFromOtherNumberFormats) {
  REQUIRE_FIXTURE("formats.xlsx");
  // Row by row, as make_workbooks.py formats the number 45473.
  const std::pair<const char*, bool> cases[] = {
      {"yyyy\"年\"m\"月\"d\"日\"", true},
      {"\"day\"0", false},   // d, a, y quoted
      {"[Red]0.00", false},  // d in a colour
      {"[h]:mm", true},
      {"General", false},
      {"0.00E+00", false},
      {"hh:mm:ss", true},
      {"\\d0", false},  // an escaped d
      {"[$-804]yyyy/m/d", true},
      {"[$¥-804]#,##0.00;[Red]-[$¥-804]#,##0.00", false},
      {"#,##0_);(#,##0)", false},
      {"@", false},
      {"built-in 14", true},
      {"built-in 22", true},
      {"built-in 31", true},
      {"built-in 57", true},
      {"built-in 0", false},
      {"built-in 1", false},
      {"built-in 49", false},
      {"built-in 37", false},
  };
  const Sheet sheet = ReadSheet("formats.xlsx");
  ASSERT_EQ(sheet.error, "");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sheet.At(i + 1, 0), cases[i].second ? "Date:2024-06-30" : "Number:45473") << cases[i].first;
  }
}

// Date cells hold day numbers; the user's columns show them as dates.
TEST(WorkbookReader, ShowsDayNumbersAsTheDatesASpreadsheetShows) {
  struct Case {
    std::string serial;
    bool dates1904;
    std::string shown;
  };
  const Case cases[] = {
      {"1", false, "1900-01-01"},
      {"59", false, "1900-02-28"},
      {"60", false, "1900-02-29"},  // the 1900 system's day that never was
      {"61", false, "1900-03-01"},
      {"43647", false, "2019-07-01"},
      {"43647.5", false, "2019-07-01 12:00:00"},
      {"32939", false, "1990-03-07"},
      {"0", true, "1904-01-01"},
      {"42185", true, "2019-07-01"},
      {"2019-07-01T08:30:00", false, "2019-07-01T08:30:00"},  // t="d": already a date
      {"-1", false, "-1"},
      {"1e300", false, "1e300"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(c.serial, c.dates1904), c.shown) << c.serial;
}

TEST(WorkbookReader, OpensAPathOfChineseCharacters) {
  REQUIRE_FIXTURE("handmade.xlsx");
  const std::filesystem::path copy = std::filesystem::path(u8"工作簿 名单（副本）.xlsx");
  // Removed first: MinGW's libstdc++ 12 refuses overwrite_existing.
  std::filesystem::remove(copy);
  std::filesystem::copy_file(Fixture("handmade.xlsx"), copy);
  {
    const std::u8string name = copy.u8string();
    Workbook workbook(std::string(name.begin(), name.end()));
    EXPECT_TRUE(workbook.result) << workbook.result.Error();
    EXPECT_EQ(workbook.reader.SheetNames(), std::vector<std::string>{"手工"});
  }  // closed: Windows removes no open file
  std::filesystem::remove(copy);
}

// ------------------------------------------------------------ damage

TEST(WorkbookReader, RefusesDamageSayingWhatIsWrong) {
  enum Stage { kOpen, kSelect, kRead };
  struct Case {
    const char* file;
    Stage stage;  // where it fails
    std::string error;
  };
  const Case cases[] = {
      {"not_zip.xlsx", kOpen, "不是工作簿（.xlsx）：不是有效的 zip 文件，或文件不完整"},
      {"truncated.xlsx", kOpen, "不是工作簿（.xlsx）：不是有效的 zip 文件，或文件不完整"},
      {"not_workbook.zip", kOpen, "不是工作簿（.xlsx）：这个 zip 文件中没有 xl/workbook.xml"},
      {"late_mimetype.ods", kOpen, "OpenDocument 电子表格（.ods），请在表格程序中另存为 .xlsx 后再检查"},
      {"no_rels.xlsx", kOpen, "工作簿已损坏：缺少 xl/_rels/workbook.xml.rels"},
      {"missing_sheet.xlsx", kSelect, "工作簿已损坏：缺少 xl/worksheets/gone.xml"},
      {"doctype.xlsx", kRead,
       "工作簿已损坏：xl/worksheets/sheet1.xml 含有文档类型定义（DOCTYPE），工作簿中不应有，不予读取"},
      {"bad_xml.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 不是有效的 XML（第 4 行：mismatched tag）"},
      {"bad_checksum.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 的校验和不符"},
      {"beyond_xfd.xlsx", kRead,
       "工作簿已损坏：xl/worksheets/sheet1.xml 第 1 行有超出最后一列 XFD（第 16384 列）的单元格"},
      {"beyond_xfd_next.xlsx", kRead,
       "工作簿已损坏：xl/worksheets/sheet1.xml 第 1 行有超出最后一列 XFD（第 16384 列）的单元格"},
      {"cells_backwards.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 第 1 行的单元格不是从左到右排列的"},
      {"rows_backwards.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 第 2 行出现在后面的行之后"},
      {"row_in_row.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 第 1 行中又有一行"},
      {"bad_position.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 中的单元格位置“1A”无效"},
      {"bad_type.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 第 1 行有未知类型“q”的单元格"},
      {"bad_string_index.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 第 1 行引用了不存在的共享字符串“5”"},
      {"no_strings_part.xlsx", kRead, "工作簿已损坏：xl/worksheets/sheet1.xml 第 1 行引用了不存在的共享字符串“0”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!std::filesystem::exists(Fixture(c.file))) GTEST_SKIP() << Fixture(c.file) << " was not made (no python3)";
    Workbook workbook(Fixture(c.file));
    EXPECT_EQ(workbook.result.Ok(), c.stage != kOpen);
    if (!workbook.result) {
      EXPECT_EQ(workbook.result.Error(), c.error);
      continue;
    }
    const Result<> selected = workbook.reader.SelectSheet(std::size_t{1});
    EXPECT_EQ(selected.Ok(), c.stage != kSelect);
    if (!selected) {
      EXPECT_EQ(selected.Error(), c.error);
      continue;
    }
    const Sheet sheet = ReadAll(workbook.reader);
    EXPECT_EQ(sheet.error, c.error);
    // Nothing from beyond the damage, at most the one row before it.
    EXPECT_LE(sheet.rows.size(), 1u);
  }
}

TEST(WorkbookReader, ASheetWithoutARelationshipCannotBeSelected) {
  REQUIRE_FIXTURE("missing_sheet.xlsx");
  Workbook workbook(Fixture("missing_sheet.xlsx"));
  ASSERT_TRUE(workbook.result) << workbook.result.Error();
  EXPECT_EQ(workbook.reader.SheetNames(), (std::vector<std::string>{"有", "缺"}));
  const Result<> selected = workbook.reader.SelectSheet(std::string("缺"));
  EXPECT_FALSE(selected);
  EXPECT_EQ(selected.Error(), "工作簿已损坏：找不到工作表“缺”的内容");
}

TEST(WorkbookReader, NothingToReadAfterAFailedOpen) {
  REQUIRE_FIXTURE("not_zip.xlsx");
  Workbook workbook(Fixture("not_zip.xlsx"));
  ASSERT_FALSE(workbook.result);
  EXPECT_TRUE(workbook.reader.SheetNames().empty());
  const Result<> selected = workbook.reader.SelectSheet(std::size_t{1});
  EXPECT_FALSE(selected);
  EXPECT_EQ(selected.Error(), workbook.result.Error());
  SheetRow row;
  const Result<bool> next = workbook.reader.NextRow(row);
  EXPECT_FALSE(next);
  EXPECT_EQ(next.Error(), workbook.result.Error());
}

TEST(WorkbookReader, NoRowBeforeASheetIsSelected) {
  REQUIRE_FIXTURE("handmade.xlsx");
  Workbook workbook(Fixture("handmade.xlsx"));
  ASSERT_TRUE(workbook.result) << workbook.result.Error();
  SheetRow row;
  const Result<bool> next = workbook.reader.NextRow(row);
  EXPECT_FALSE(next);
  EXPECT_EQ(next.Error(), "尚未选择工作表");
}

}  // namespace
}  // namespace quenlay::checker
