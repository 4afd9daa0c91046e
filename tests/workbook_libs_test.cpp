// The workbook libraries quenlay-check is built with work together: a
// workbook libxlsxwriter writes in constant-memory mode, under a file name
// with Chinese characters, is opened again with minizip and its sheet parsed
// with expat. On Windows these are the static libraries of
// tools/build-windows-libs.sh, and the file is opened by its UTF-16 name
// (minizip's iowin32), as a Chinese name needs there.
#include <expat.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <iowin32.h>
#endif

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The text of every <t> element of a sheet, and the type of every cell <c t="...">.
struct SheetText {
  std::vector<std::string> texts;
  std::vector<std::string> cellTypes;
  std::string current;
  bool inText = false;
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* sheet = static_cast<SheetText*>(data);
  const std::string element = name;
  if (element == "t") {
    sheet->inText = true;
    sheet->current.clear();
  } else if (element == "c") {
    std::string type;
    for (int i = 0; attributes[i] != nullptr; i += 2) {
      if (std::string(attributes[i]) == "t") type = attributes[i + 1];
    }
    sheet->cellTypes.push_back(type);
  }
}

void XMLCALL EndElement(void* data, const XML_Char* name) {
  auto* sheet = static_cast<SheetText*>(data);
  if (std::string(name) == "t") {
    sheet->inText = false;
    sheet->texts.push_back(sheet->current);
  }
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length) {
  auto* sheet = static_cast<SheetText*>(data);
  if (sheet->inText) sheet->current.append(text, static_cast<std::size_t>(length));
}

unzFile OpenZip(const fs::path& path) {
#ifdef _WIN32
  zlib_filefunc64_def files;
  fill_win32_filefunc64W(&files);
  return unzOpen2_64(path.wstring().c_str(), &files);
#else
  return unzOpen64(path.c_str());
#endif
}

TEST(WorkbookLibraries, AWrittenWorkbookReadsBackThroughMinizipAndExpat) {
  const fs::path path = fs::temp_directory_path() / fs::path(u8"quenlay 工作簿 smoke.xlsx");
  fs::remove(path);

  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(Utf8(path).c_str(), &options);
  ASSERT_NE(workbook, nullptr);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "名单");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(worksheet_write_string(sheet, 0, 0, "身份证号码", nullptr), LXW_NO_ERROR);
  EXPECT_EQ(worksheet_write_string(sheet, 1, 0, "110101199003070011", nullptr), LXW_NO_ERROR);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  ASSERT_TRUE(fs::exists(path)) << Utf8(path);

  unzFile zip = OpenZip(path);
  ASSERT_NE(zip, nullptr) << "minizip cannot open " << Utf8(path);
  ASSERT_EQ(unzLocateFile(zip, "xl/worksheets/sheet1.xml", 0), UNZ_OK);
  ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);

  SheetText text;
  XML_Parser parser = XML_ParserCreate(nullptr);
  ASSERT_NE(parser, nullptr);
  XML_SetUserData(parser, &text);
  XML_SetElementHandler(parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(parser, CharacterData);
  // Small pieces, as a reader of long sheets takes them.
  char buffer[97];
  int read = 0;
  while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
    ASSERT_EQ(XML_Parse(parser, buffer, read, XML_FALSE), XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser));
  }
  EXPECT_EQ(read, 0) << "minizip read error " << read;
  EXPECT_EQ(XML_Parse(parser, buffer, 0, XML_TRUE), XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << "the sheet's CRC does not match";
  unzClose(zip);
  fs::remove(path);

  EXPECT_EQ(text.texts, (std::vector<std::string>{"身份证号码", "110101199003070011"}));
  // Constant-memory mode writes strings into the sheet itself.
  EXPECT_EQ(text.cellTypes, (std::vector<std::string>{"inlineStr", "inlineStr"}));
}

}  // namespace
