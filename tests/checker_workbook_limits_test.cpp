// quenlay-check's workbook reader on hostile workbooks, made here with
// minizip: each goes beyond one of the reader's limits
// (checker/workbook/limits.h) and must end in its message, not in rows
// lost, memory or hours. CTest also runs them under a cap on the address
// space (tests/CMakeLists.txt), which shows that memory stays small, and
// each through the whole program too, which must fail with it; the
// figures are in bench/workbook_read.cpp's measurements, not asserted here.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "checker/options.h"
#include "checker/platform.h"
#include "checker/run.h"
#include "checker/workbook/workbook_reader.h"
#include "checker_support.h"

namespace quenlay::checker {
namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kPackage = "http://schemas.openxmlformats.org/package/2006/relationships";

// A piece of a part's content, written `times` times: "{n}" in it becomes
// the number of the repetition, "{h}" 16 hex digits that differ for each
// (text that does not compress well).
struct Piece {
  std::string text;
  std::size_t times = 1;
};
using Parts = std::map<std::string, std::vector<Piece>>;

std::string Filled(const std::string& text, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "{n}") == 0) {
      out += std::to_string(n);
      i += 2;
    } else if (text.compare(i, 3, "{h}") == 0) {
      std::uint64_t x = (n + 1) * 0x9E3779B97F4A7C15ull;
      x ^= x >> 31;
      x *= 0xBF58476D1CE4E5B9ull;
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(x ^ (x >> 29)));
      out += hex;
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Writes the parts as a zip, each part in blocks of about 1 MiB.
void WriteZip(const std::string& path, const Parts& parts) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr) << path;
  for (const auto& [name, pieces] : parts) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0),
              ZIP_OK);
    std::string block;
    const auto flush = [&] {
      ASSERT_EQ(zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(block.size())), ZIP_OK);
      block.clear();
    };
    for (const Piece& piece : pieces) {
      const bool numbered = piece.text.find('{') != std::string::npos;
      for (std::size_t n = 0; n < piece.times; ++n) {
        block += numbered ? Filled(piece.text, n) : piece.text;
        if (block.size() >= (1 << 20)) flush();
      }
    }
    flush();
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A workbook of one sheet, Sheet1, whose <sheetData> holds `rows`.
Parts Workbook(std::vector<Piece> rows) {
  Parts parts;
  parts["[Content_Types].xml"] = {{R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                                   R"(<Default Extension="xml" ContentType="application/xml"/></Types>)"}};
  parts["_rels/.rels"] = {{"<Relationships xmlns=\"" + kPackage + "\"><Relationship Id=\"rId1\" Type=\"" +
                           kRelationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"}};
  parts["xl/workbook.xml"] = {{"<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships +
                               "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"}};
  parts["xl/_rels/workbook.xml.rels"] = {{"<Relationships xmlns=\"" + kPackage +
                                          "\"><Relationship Id=\"rId1\" Type=\"" + kRelationships +
                                          "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}};
  std::vector<Piece>& sheet = parts["xl/worksheets/sheet1.xml"];
  sheet.push_back({"<worksheet xmlns=\"" + kMain + "\"><sheetData>"});
  sheet.insert(sheet.end(), rows.begin(), rows.end());
  sheet.push_back({"</sheetData></worksheet>"});
  return parts;
}

Parts WithPart(Parts parts, const std::string& name, std::vector<Piece> pieces) {
  parts[name] = std::move(pieces);
  return parts;
}

const std::string kSheet = "xl/worksheets/sheet1.xml";
const std::string kBeyond = "工作簿超出读取限度：";

enum Stage { kOpen, kSelect, kRead };

struct Outcome {
  Stage stage = kRead;
  std::string error;
  std::size_t rows = 0;
};

Outcome Read(const std::string& path) {
  Outcome outcome;
  const OpenedFile opened = OpenForReading(path);
  if (!opened.File) return {kOpen, "cannot open " + path};
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.File, std::fclose);
  WorkbookReader reader;
  if (const Result<> read = reader.Open(file.get()); !read) return {kOpen, read.Error()};
  if (const Result<> selected = reader.SelectSheet(std::size_t{1}); !selected) return {kSelect, selected.Error()};
  SheetRow row;
  for (;;) {
    const Result<bool> next = reader.NextRow(row);
    if (!next) {
      outcome.error = next.Error();
      return outcome;
    }
    if (!*next) return outcome;
    ++outcome.rows;
  }
}

// A name of this test program's own for a file in the working folder: the
// tests may run at once in the same folder (CTest runs this program once
// more under a limit of memory).
std::string OwnName(std::string_view name) {
  return std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" + std::string(name);
}

// A workbook file made for one case, removed after it.
class MadeWorkbook {
 public:
  explicit MadeWorkbook(const Parts& parts) { WriteZip(path_, parts); }
  ~MadeWorkbook() { std::filesystem::remove(path_); }
  MadeWorkbook(const MadeWorkbook&) = delete;
  MadeWorkbook& operator=(const MadeWorkbook&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_ = OwnName("hostile_workbook.xlsx");
};

// What quenlay-check says of a workbook and its exit status.
struct Checked {
  int exit = -1;
  std::string err;
};

Checked CheckWithTheProgram(const std::string& path) {
  Options options;
  options.Files = {path};
  options.Column = std::size_t{1};  // read on to the limit, whatever the first row holds
  options.Today = test_support::kToday;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(test_support::TemporaryFile(), std::fclose);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(test_support::TemporaryFile(), std::fclose);
  Checked checked;
  checked.exit = RunChecker(options, test_support::Tables(), stdin, out.get(), err.get());
  std::rewind(err.get());
  char block[4096];
  for (std::size_t count; (count = std::fread(block, 1, sizeof block, err.get())) > 0;)
    checked.err.append(block, count);
  return checked;
}

TEST(HostileWorkbook, EachEndsInItsMessage) {
  const std::string big(98301, 'x');  // a cell's most, as one shared string
  const std::string strings = "xl/sharedStrings.xml";
  struct Case {
    const char* what;
    Parts parts;
    Stage stage;
    std::string error;
  };
  const Case cases[] = {
      {"a zip bomb: 20 MiB of rows that deflate 400 times", Workbook({{"<row><c><v>1</v></c></row>", 800000}}), kSelect,
       kBeyond + kSheet + " 解压后超过压缩时的 100 倍（正常的工作簿远不到这个比例）"},
      {"a zip bomb in the shared strings",
       WithPart(Workbook({}), strings, {{"<sst xmlns=\"" + kMain + "\">"}, {"<si><t>a</t></si>", 2000000}, {"</sst>"}}),
       kOpen, kBeyond + strings + " 解压后超过压缩时的 100 倍（正常的工作簿远不到这个比例）"},
      {"100,000 elements nested in a cell",
       Workbook({{"<row><c t=\"inlineStr\"><is>"}, {"<x>", 100000}, {"</x>", 100000}, {"</is></c></row>"}}), kRead,
       kBeyond + kSheet + " 中的元素嵌套超过 256 层"},
      {"one shared string of 98,301 bytes in 16,384 cells of a row",
       WithPart(Workbook({{"<row>"}, {"<c t=\"s\"><v>0</v></c>", 16384}, {"</row>"}}), strings,
                {{"<sst xmlns=\"" + kMain + "\"><si><t>" + big + "</t></si></sst>"}}),
       kRead, kBeyond + kSheet + " 第 1 行的单元格共有超过 16 MiB 的文字（每行的上限）"},
      {"the same string in 160 cells of each of 100 rows: 1.5 GiB called up",
       WithPart(Workbook({{"<row>" +
                               [] {
                                 std::string cells;
                                 for (int i = 0; i < 160; ++i) cells += "<c t=\"s\"><v>0</v></c>";
                                 return cells;
                               }() +
                               "</row>",
                           100}}),
                strings, {{"<sst xmlns=\"" + kMain + "\"><si><t>" + big + "</t></si></sst>"}}),
       kRead, kBeyond + kSheet + " 引用的共享字符串共超过 1024 MiB，与工作簿的大小不相称"},
      {"a million empty shared strings, 24 MB on disk from 4 MB that deflate 30 times",
       WithPart(Workbook({}), strings,
                {{"<sst xmlns=\"" + kMain + "\">"},
                 {[] {
                    std::string empty;
                    for (int i = 0; i < 200; ++i) empty += "<si/>";
                    return empty + "<!--{h}{h}-->";
                  }(),
                  5000},
                 {"</sst>"}}),
       kOpen, kBeyond + "共享字符串在临时文件中超过 16 MiB，与工作簿的大小不相称"},
      {"70,000 number formats",
       WithPart(Workbook({}), "xl/styles.xml",
                {{"<styleSheet xmlns=\"" + kMain + "\"><numFmts>"},
                 {"<numFmt numFmtId=\"{n}\" formatCode=\"0.00\"/>", 70000},
                 {"</numFmts></styleSheet>"}}),
       kOpen, kBeyond + "xl/styles.xml 中的数字格式多于 65536 个"},
      {"70,000 cell formats",
       WithPart(Workbook({}), "xl/styles.xml",
                {{"<styleSheet xmlns=\"" + kMain + "\"><cellXfs>"},
                 {"<xf numFmtId=\"14\"/>", 70000},
                 {"</cellXfs></styleSheet>"}}),
       kOpen, kBeyond + "xl/styles.xml 中的单元格格式多于 65536 个"},
      {"70,000 relationships",
       WithPart(Workbook({}), "xl/_rels/workbook.xml.rels",
                {{"<Relationships xmlns=\"" + kPackage + "\">"},
                 {"<Relationship Id=\"rId{n}\" Type=\"" + kRelationships + "/worksheet\" Target=\"s{n}.xml\"/>", 70000},
                 {"</Relationships>"}}),
       kOpen, kBeyond + "xl/_rels/workbook.xml.rels 中的关系多于 65536 个"},
      {"10,001 sheets",
       WithPart(Workbook({}), "xl/workbook.xml",
                {{"<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships + "\"><sheets>"},
                 {"<sheet name=\"S{n}\" sheetId=\"{n}\" r:id=\"rId1\"/>", 10001},
                 {"</sheets></workbook>"}}),
       kOpen, kBeyond + "工作表多于 10000 张"},
      {"sheet names of 5 MiB",
       WithPart(Workbook({}), "xl/workbook.xml",
                {{"<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships + "\"><sheets>"},
                 {"<sheet name=\"{n}" + std::string(600000, 'n') + "\" sheetId=\"{n}\" r:id=\"rId1\"/>", 9},
                 {"</sheets></workbook>"}}),
       kOpen, kBeyond + "工作表的名称和内容的路径共超过 4 MiB"},
      {"an attribute of 8 MiB",
       Workbook({{"<row><c r=\"A1\" t=\""}, {std::string(1 << 20, 'a'), 8}, {"\"><v>1</v></c></row>"}}), kRead,
       kBeyond + kSheet + " 中有一项（标记、属性或注释）长于 1 MiB"},
      {"a comment of 8 MiB", Workbook({{"<row><c><v>1</v></c></row><!--"}, {std::string(1 << 20, 'c'), 8}, {"-->"}}),
       kRead, kBeyond + kSheet + " 中有一项（标记、属性或注释）长于 1 MiB"},
      {"600,000 names of elements, which expat keeps (65 to 125 bytes each)",
       Workbook({{"<row><c><v>1</v>"}, {"<e{n}/>", 600000}, {"</c></row>"}}), kRead,
       kBeyond + "解析 " + kSheet + " 所需的内存超过 32 MiB"},
      {"a row beyond the last", Workbook({{"<row r=\"1048576\"/><row/>"}}), kRead,
       "工作簿已损坏：" + kSheet + " 中的行号“1048577”超出最后一行（第 1048576 行）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MadeWorkbook workbook(c.parts);
    const Outcome outcome = Read(workbook.Path());
    EXPECT_EQ(outcome.stage, c.stage);
    EXPECT_EQ(outcome.error, c.error);
    // And the program: it fails with the message after the file's name,
    // never a success with the rows before the limit only.
    const Checked checked = CheckWithTheProgram(workbook.Path());
    EXPECT_EQ(checked.exit, 2);
    EXPECT_NE(checked.err.find(workbook.Path() + "：" + c.error), std::string::npos) << checked.err;
  }
}

// A central directory that names more entries than it holds: told at once,
// not taken for a workbook without its parts.
TEST(HostileWorkbook, ACentralDirectoryCutShortIsDamage) {
  const std::string path = OwnName("hostile_directory.xlsx");
  WriteZip(path, Workbook({{"<row><c><v>1</v></c></row>"}}));
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t end = bytes.rfind(std::string("PK\5\6", 4));
  ASSERT_NE(end, std::string::npos);
  for (const std::size_t at : {end + 8, end + 10}) ++bytes[at];  // entries on this disk, and in all
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const Outcome outcome = Read(path);
  EXPECT_EQ(outcome.stage, kOpen);
  EXPECT_EQ(outcome.error, "不是工作簿（.xlsx）：zip 文件的目录不完整或已损坏");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace quenlay::checker
