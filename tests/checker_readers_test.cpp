// quenlay-check: its readers of lines and CSV, whole, in pieces and across
// blocks.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "checker/column_choice.h"
#include "checker/input_kind.h"
#include "checker/input_reader.h"
#include "checker/platform.h"
#include "gbk.h"

namespace quenlay::checker {
namespace {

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
      {"a\rb\n", {"1:a:1", "2:b:1"}},    // a lone CR ends a line, as old Mac spreadsheets write
      {"a\rb\r", {"1:a:1", "2:b:1"}},
      {"a\r\rb", {"1:a:1", "2::0", "3:b:1"}},
      {"\n\na\n\n", {"1::0", "2::0", "3:a:1", "4::0"}},
      {std::string("a\0b\n\0", 5), {std::string("1:a\0b:3", 7), std::string("2:\0:1", 5)}},
      {"\xEF\xBB\xBF"
       "a\n",
       {"1:a:1"}},
      {"a\n\xEF\xBB\xBF"
       "b",
       {"1:a:1", "2:b:1"}},  // files joined with cat: each file's mark is skipped
      {"a\n\xEF\xBB"
       "b",
       {"1:a:1",
        "2:\xEF\xBB"
        "b:3"}},  // half a mark is text
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.rows) << testing::PrintToString(c.bytes);
  EXPECT_EQ(Lines("\xEF\xBB\xBF"
                  "a",
                  false),
            Rows{"1:\xEF\xBB\xBF"
                 "a:4"});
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
      {{"\xEF",
        "\xBB\xBF"
        "1",
        "2\r", "\n3"},
       {"1:12:2", "2:3:1"}},
      {{"ab", "c\n", "d"}, {"1:abc:3", "2:d:1"}},
      {{"1\r", "2\r", "\r3"}, {"1:1:1", "2:2:1", "3::0", "4:3:1"}},  // lone CRs at the ends of pieces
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

// UTF-16 text with its byte-order mark, as a spreadsheet program saves
// "Unicode text": read as UTF-8, tab-separated unless told otherwise.
std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? low : high;
    bytes += littleEndian ? high : low;
  }
  return bytes;
}

TEST(BlockInput, ReadsUtf16WithAByteOrderMarkAsUtf8) {
  for (const bool littleEndian : {true, false}) {
    EXPECT_EQ(Lines(Utf16(u"\u59d3\u540d\r\n110101199003070011\r\n", littleEndian)),
              (Rows{"1:\xE5\xA7\x93\xE5\x90\x8D:6", "2:110101199003070011:18"}));
    // A pair makes one character; a lone half, or an odd last byte, a byte
    // no UTF-8 holds.
    EXPECT_EQ(Lines(Utf16(u"\U0001F600\n\xD800x\n\xDC00", littleEndian)),
              (Rows{"1:\xF0\x9F\x98\x80:4", "2:\xFFx:2", "3:\xFF:1"}));
    EXPECT_EQ(Lines(Utf16(u"a", littleEndian) + "b"), (Rows{"1:a\xFF:2"}));
  }
  // A whole block of Chinese text, which grows by half as UTF-8.
  const std::u16string wide(300000, u'\u4E2D');
  const Rows rows = Lines(Utf16(wide + u"\n1", true));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(rows[0].rfind(':')), ":900000");
  EXPECT_EQ(rows[1], "2:1:1");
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
      {"a\nb,c\n", 1, {"1::0", "2:c:1"}},               // a record without the column
      {"a,\"\",c\n", 1, {"1::0"}},
      {"a,b\"c,d\n", 1, {"1:b\"c:3"}},        // a quote inside an unquoted field stays
      {"a,\"b\"c,d\n", 1, {"1:bc:2"}},        // text after a closing quote is kept
      {"a, \"b\" ,c\n", 1, {"1: \"b\" :5"}},  // quotes only count at the start of a field
      {"a,b\rc,d\n", 1, {"1:b:1", "2:d:1"}},  // a lone CR ends a record
      {"a,\"b\rc\"\r", 1, {"1:b\rc:3"}},      // inside quotes it is text
      {"a,b\n\xEF\xBB\xBF"
       "\"c\",d\n",
       0,
       {"1:a:1", "2:c:1"}},                           // a mark at the start of a later record is skipped
      {"a\n\xEF\xBB", 0, {"1:a:1", "2:\xEF\xBB:2"}},  // half a mark at the end is text, as anywhere
      {"a\n\xEF\xBB\xBF", 0, {"1:a:1"}},              // a whole one is no record
      {std::string("a,\0,b\n", 6), 1, {std::string("1:\0:1", 5)}},
      {"\xEF\xBB\xBF"
       "a,b\n",
       0,
       {"1:a:1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Records(c.bytes, c.column), c.rows) << testing::PrintToString(c.bytes);
}

TEST(CsvReader, TakesTheDelimiterGivenOrATabForUtf16) {
  const auto column1 = [](const std::string& bytes, std::optional<char> delimiter) {
    InputFile file(bytes);
    CsvReader reader(file.get(), true, {}, delimiter);
    Rows rows;
    InputRow row;
    while (reader.Next(1, row)) rows.push_back(std::string(row.Text));
    return rows;
  };
  EXPECT_EQ(column1("a\tb,c\n", '\t'), Rows{"b,c"});
  EXPECT_EQ(column1("a;b\n", ';'), Rows{"b"});
  EXPECT_EQ(column1(Utf16(u"a\tb,c\r\n", true), std::nullopt), Rows{"b,c"});
  EXPECT_EQ(column1(Utf16(u"a\tb,c\r\n", false), ','), Rows{"c"});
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

// What a file is, by its first bytes: workbooks in formats quenlay-check
// does not read are told apart, whatever their names say.
TEST(InputKind, TellsTheFilesItDoesNotReadByTheirFirstBytes) {
  // An OLE compound file of 512-byte sectors whose directory, in sector 0,
  // names `streams`.
  const auto compoundFile = [](std::vector<std::u16string> streams) {
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes.resize(1024, '\0');
    bytes[0x1E] = 9;  // sectors of 2^9 bytes
    streams.insert(streams.begin(), u"Root Entry");
    for (std::size_t i = 0; i < streams.size(); ++i) {
      const std::size_t entry = 512 + 128 * i;
      for (std::size_t k = 0; k < streams[i].size(); ++k) bytes[entry + 2 * k] = static_cast<char>(streams[i][k]);
      bytes[entry + 0x40] = static_cast<char>(2 * streams[i].size() + 2);
    }
    return bytes;
  };
  std::string ods =
      std::string("PK\3\4", 4) + std::string(26, '\0') + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet";
  struct Case {
    std::string bytes;
    std::string name;
    InputKind kind;
  };
  const Case cases[] = {
      {compoundFile({u"Workbook", u"\x05SummaryInformation"}), "名单.xls", InputKind::OldExcel},
      {compoundFile({u"Book"}), "a", InputKind::OldExcel},
      {compoundFile({u"EncryptionInfo", u"EncryptedPackage"}), "名单.xlsx", InputKind::EncryptedWorkbook},
      {compoundFile({u"WordDocument"}), "名单.xls", InputKind::OtherCompoundFile},
      // A directory beyond the bytes at hand: the name decides.
      {compoundFile({u"Workbook"}).substr(0, 600), "名单.XLS", InputKind::OldExcel},
      {compoundFile({u"Workbook"}).substr(0, 600), "名单.xlsx", InputKind::EncryptedWorkbook},
      {compoundFile({u"Workbook"}).substr(0, 8), "名单", InputKind::OtherCompoundFile},
      {ods, "名单.xlsx", InputKind::OpenDocument},
      {ods.substr(0, 20), "名单.ods", InputKind::Workbook},
      {std::string("PK\3\4", 4) + std::string(26, '\0') + "[Content_Types].xml", "名单", InputKind::Workbook},
      {"\x1F\x8B\x08", "名单.gnumeric", InputKind::Gnumeric},
      {"\x1F\x8B\x08", "名单.csv.gz", InputKind::Gzip},
      {"110101199003070011\n", "名单.xls", InputKind::Text},
      {"", "名单.xlsx", InputKind::Text},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfInput(c.bytes, c.name), c.kind) << c.name << " " << c.bytes.size();
}

// The header and the column, from the first rows of a register: the row
// and column named, or the usual names, or the one column of numbers.
TEST(PickColumn, FindsTheHeaderBelowTitlesAndTheColumnOfNumbers) {
  const std::string number = "110101199003070011";
  const std::vector<LookedAtRow> titled = {{1, {"2024年度职工花名册"}},
                                           {2, {"说明：请核对", ""}},
                                           {3, {"序号", "姓名", "公民身份\n号码", "身份证号"}},
                                           {4, {"1", "张三", number, number}}};
  const std::vector<LookedAtRow> plain = {{1, {"序号", "编号", "电话"}},
                                          {2, {"1", number, "13800000000"}},
                                          {3, {"2", "", "13800000001"}},
                                          {4, {"3", "1.10101199003077E+17", ""}}};
  const std::vector<LookedAtRow> headless = {{1, {"张三", number}}, {2, {"李四", number}}};
  const std::vector<LookedAtRow> twice = {{1, {"身份证号码", "身份证 号码"}}, {2, {number, number}}};
  // Rows without a number between the header and the first number are
  // data, not the header; a title may stand in the column of numbers too.
  const std::vector<LookedAtRow> gaps = {{1, {"2024年度职工花名册", "", ""}}, {2, {"姓名", "身份号码", "部门"}},
                                         {3, {"甲", "", "办公室"}},           {4, {"乙", "未登记", "财务科"}},
                                         {5, {"丙", number, "办公室"}},       {6, {"丁", number, "办公室"}},
                                         {7, {"戊", number, "办公室"}}};
  const std::vector<LookedAtRow> titleAbove = {
      {1, {"2024年度职工花名册"}}, {2, {"号码", "姓名"}}, {3, {"", "甲"}}, {4, {number, "乙"}}, {5, {number, "丙"}}};
  struct Case {
    const std::vector<LookedAtRow>* rows;
    ColumnRequest request;
    std::string picked;  // "header row, column", or the failure
  };
  const auto named = [](const char* name) { return ColumnRequest{std::string(name), std::nullopt}; };
  const Case cases[] = {
      {&titled, named("公民身份号码"), "row 3, column 3"},
      {&titled, named(" 身份证号 "), "row 3, column 4"},
      {&titled, ColumnRequest{std::size_t{2}, std::nullopt},
       "标题行只有 1 列，没有第 2 列（标题行不是第 1 行时，请用 --header-row 指出是第几行）"},
      {&titled, ColumnRequest{std::size_t{2}, 3}, "row 3, column 2"},
      {&titled, {}, "row 3, column 3"},  // 公民身份号码 before 身份证号
      {&titled, named("电话"), "前 4 行中没有名为“电话”的列（第 3 行为：“序号”、“姓名”、“公民身份 号码”、“身份证号”）"},
      {&titled, ColumnRequest{std::nullopt, 9}, "第 9 行不能作为标题行：文件只到第 4 行"},
      {&plain, {}, "row 1, column 2"},  // by its content: two of two filled cells
      {&plain, named("编号"), "row 1, column 2"},
      {&headless, {}, "no header, column 2"},
      {&twice, {}, "row 1, column 1"},
      {&twice, ColumnRequest{std::nullopt, 1}, "row 1, column 1"},
      {&headless, named("号码"), "前 2 行中没有名为“号码”的列（第 1 行为：“张三”、“" + number + "”）"},
      {&gaps, {}, "row 2, column 2"},
      {&titleAbove, {}, "row 2, column 1"},
  };
  for (const Case& c : cases) {
    const Result<ColumnPick> pick = PickColumn(*c.rows, true, c.request, "f", "");
    std::string picked;
    if (!pick) {
      picked = pick.Error().substr(std::string("f：").size());
    } else {
      picked = (pick->Header ? "row " + std::to_string((*c.rows)[*pick->Header].Line) : std::string("no header")) +
               ", column " + std::to_string(pick->Column + 1);
    }
    EXPECT_EQ(picked, c.picked) << testing::PrintToString(c.request.Column.has_value()) << " " << c.picked;
  }
  // A column named twice: the first is taken, and the user is told.
  const Result<ColumnPick> pick = PickColumn(twice, true, {}, "f", "");
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->Notes.back(), "f：有 2 列名为“身份证号码”（第 1、2 列），号码取自第 1 列");
}

}  // namespace
}  // namespace quenlay::checker
