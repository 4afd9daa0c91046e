// The words of quenlay-check that the window never says, in UTF-8: its
// help, its messages on standard error, and the message of a row whose bytes
// are not text. The rows' other messages are the rules' own
// (messages/messages.h), the same as the window's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "checker/input_limits.h"
#include "checker/platform.h"
#include "checker/platform_texts.h"
#include "checker/row_check.h"
#include "checker/spreadsheet_limits.h"
#include "checker/workbook_texts.h"
#include "text/utf8.h"

namespace quenlay::checker_texts {

inline constexpr std::string_view kProgram = "quenlay-check";

// An encoding as the messages name it: by the name the user gave it with
// --encoding (`typed`, empty when none was given), written as its standard
// names are; by its own name otherwise.
inline std::string EncodingLabel(checker::InputEncoding encoding, std::string_view typed) {
  if (typed.empty()) {
    switch (encoding) {
      case checker::InputEncoding::Utf8: return "UTF-8";
      case checker::InputEncoding::Gbk: return "GBK";
      case checker::InputEncoding::Gb18030: return "GB18030";
    }
  }
  std::string label(typed);
  for (char& c : label) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (label == "UTF8") return "UTF-8";
  if (label == "936") return "CP936";
  return label;
}
// The --encoding option the user gave, or would give, for an encoding.
inline std::string EncodingOption(checker::InputEncoding encoding, std::string_view typed) {
  if (!typed.empty()) return "--encoding " + std::string(typed);
  switch (encoding) {
    case checker::InputEncoding::Utf8: break;
    case checker::InputEncoding::Gbk: return "--encoding gbk";
    case checker::InputEncoding::Gb18030: return "--encoding gb18030";
  }
  return "--encoding utf-8";
}

// The names a register gives the column of ID numbers, the likeliest first
// (the help of --column names them too).
inline constexpr std::string_view kUsualColumnNames[] = {"身份证号码", "公民身份号码", "身份证号", "证件号码",
                                                         "身份证"};

// The message of a bad_encoding row: UTF-8, or the encoding named so.
inline constexpr std::string_view kNotUtf8 = "不是有效的 UTF-8 文本";
inline std::string NotText(std::string_view label) { return "不是有效的 " + std::string(label) + " 文本"; }

// The messages of workbook cells that hold no typed text.
inline constexpr std::string_view kStoredAsNumber =
    "电子表格把这个号码存成了数字（数字只保留 15 位有效数字，18 "
    "位号码的后几位会丢失）：请把这一列设为“文本”后重新输入号码";
inline constexpr std::string_view kStoredAsDate = "这个单元格存的是日期，不是号码";
inline constexpr std::string_view kStoredAsFormula =
    "这个单元格是公式，不是输入的号码（input "
    "为公式上次算出的值，没有时为公式本身）：请复制后“粘贴为值”，并把单元格设为“文本”";

// The hint of a row whose birth date is not valid (nothing else said of it).
inline std::string DateAfterToday(int year, unsigned month, unsigned day) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", year, month, day);
  return std::string("出生日期晚于检查日期（") + date + "）";
}
inline constexpr std::string_view kNoYearZero = "出生日期不存在：没有 0000 年";
inline std::string NoSuchMonth(std::uint32_t month) { return "出生日期不存在：没有" + std::to_string(month) + "月"; }
inline std::string NoSuchDay(std::uint32_t month, std::uint32_t day) {
  return "出生日期不存在：" + std::to_string(month) + "月没有" + std::to_string(day) + "日";
}
// A foreigner's nationality where the city's name would stand, as the ID
// page shows it.
inline std::string Nationality(std::string_view name) { return "国籍：" + std::string(name); }

// Written after the first 1024 bytes of a longer row's input field.
inline std::string CutMark(std::uint64_t length) { return "…(共 " + std::to_string(length) + " 字节)"; }

// The name standard input goes by in messages.
inline constexpr std::string_view kStandardInput = "标准输入";

inline constexpr std::string_view kTryHelp = "用 quenlay-check --help 查看用法。";

// Messages on standard error; the program name goes before each.

// An input that could not be opened, and why; `system` is the system's
// words, for a reason without words of our own.
inline std::string CannotRead(std::string_view file, checker::OpenFailure failure, std::string_view system) {
  std::string why;
  switch (failure) {
    case checker::OpenFailure::NotFound: why = "文件不存在"; break;
    case checker::OpenFailure::IsDirectory: why = SystemFailureWords(SystemFailure::IsDirectory); break;
    case checker::OpenFailure::NoPermission: why = "没有读取权限"; break;
    case checker::OpenFailure::None:
    case checker::OpenFailure::Other: why = system; break;
  }
  return "无法读取 " + std::string(file) + "：" + why;
}
inline std::string ReadError(std::string_view file, std::string_view why) {
  return "读取 " + std::string(file) + " 时出错：" + std::string(why);
}
inline std::string WriteError(std::string_view why) { return "无法写出结果：" + std::string(why); }
inline std::string CannotCreate(std::string_view file, std::string_view why) {
  return "无法写入 " + std::string(file) + "：" + std::string(why);
}
inline constexpr std::string_view kStandardOutput = "标准输出";
inline std::string WorkbookNotToDevice(std::string_view file) {
  return "不能把工作簿写到 " + std::string(file) +
         "：它不是普通文件（是设备、管道或套接字）；工作簿只能存为文件，请为 --output 另给一个文件名";
}
// The results of a run that went wrong are not put in place of -o.
inline std::string ResultsNotSaved(std::string_view file, bool existed) {
  return "因为上面的问题，结果没有保存到 " + std::string(file) +
         (existed ? "，原有的 " + std::string(file) + " 保持不变" : std::string());
}
// An input that is also the output.
// A file's name is set apart from the words by a space; standard input's name is words.
inline std::string Named(std::string_view file) {
  return file == kStandardInput ? std::string(file) : std::string(file) + " ";
}
inline std::string SameFileInAndOut(std::string_view input, std::string_view output) {
  return Named(input) + "既是输入又是输出（" + std::string(output) +
         "）：结果会写进名单本身，没有检查；请为结果另起一个文件名";
}
inline std::string InputIsStandardOutput(std::string_view input, bool empty) {
  if (empty) {
    return Named(input) + "是空的：它也是标准输出，已被命令行的重定向（>）清空；请恢复名单，并把结果重定向到另一个文件";
  }
  return Named(input) + "也是标准输出：结果会写进名单本身，没有检查；请把结果重定向到另一个文件";
}
// The sheet of a workbook the rows come from.
inline std::string SheetWhere(std::string_view sheet) { return "工作表“" + std::string(sheet) + "”"; }
// An input that held no row to check; `where`: its sheet, or empty;
// `header`: only a header.
inline std::string NothingToCheck(std::string_view file, std::string_view where, bool header) {
  const std::string place = where.empty() ? Named(file) : std::string(file) + "（" + std::string(where) + "）";
  return place + (header ? "只有标题行，没有可检查的行" : "中没有可检查的行") + "，没有检查任何号码";
}
// Memory ran out while `file` was read, or elsewhere.
inline std::string OutOfMemory(std::string_view file) {
  return "内存不足，读取 " + std::string(file) + " 时停止：请关闭其他程序后再试，或把名单分成几份检查";
}
inline constexpr std::string_view kOutOfMemory = "内存不足，检查停止：请关闭其他程序后再试，或把名单分成几份检查";
inline constexpr std::string_view kWorkbookToTerminal =
    "不能把工作簿写到终端：请用 --output 指定文件，例如 --output 结果.xlsx";
// `headerRow`: the row taken as the header, the first unless --header-row named one.
inline std::string ColumnBeyondHeader(std::string_view file, std::size_t column, std::size_t width,
                                      bool headerRowNamed) {
  return std::string(file) + "：标题行只有 " + std::to_string(width) + " 列，没有第 " + std::to_string(column) + " 列" +
         (headerRowNamed ? "" : "（标题行不是第 1 行时，请用 --header-row 指出是第几行）");
}
inline std::string FileShrank(std::string_view file, std::uint64_t size, std::uint64_t read) {
  return std::string(file) + "：文件在读取时变短了（打开时 " + std::to_string(size) + " 字节，只读到 " +
         std::to_string(read) + " 字节），后面的行没有检查";
}
inline std::string ExtraFields(std::string_view file, std::uint64_t line) {
  return std::string(file) + "：第 " + std::to_string(line) + " 行起有记录的字段比标题行多，多出的字段没有写出";
}
inline std::string HeaderDiffers(std::string_view file, std::string_view first) {
  return std::string(file) + "：标题行与 " + std::string(first) +
         " 的不同，没有检查（多个文件的列须相同；只要检查结果时可加 --results-only）";
}
inline std::string NotInGbk(std::string_view file, std::uint64_t line, std::string_view character,
                            std::string_view codePoint) {
  return std::string(file) + " 第 " + std::to_string(line) + " 行：字符“" + std::string(character) + "”（" +
         std::string(codePoint) +
         "）无法用 GBK 写出，已写作“?”；可改用 UTF-8 输出（去掉 --output-encoding gbk；给 Excel 打开时加 --bom）";
}
inline std::string MoreNotInGbk(std::uint64_t rows) {
  return "另有 " + std::to_string(rows) + " 行含有 GBK 无法写出的字符";
}
inline std::string SheetOnlyForWorkbooks(std::string_view file) {
  return std::string(file) + " 不是工作簿，--sheet 对它不起作用";
}
inline std::string WorkbookProblem(std::string_view file, std::string_view why) {
  return std::string(file) + "：" + std::string(why);
}
// Files that are no list quenlay-check reads, what they are and what to do.
inline std::string NotReadHere(std::string_view file, std::string_view what) {
  return std::string(file) + "：" + std::string(what);
}
inline constexpr std::string_view kOldExcel = "旧版 Excel 工作簿（.xls），请在表格程序中另存为 .xlsx 后再检查";
inline constexpr std::string_view kEncryptedWorkbook =
    "设有打开密码的加密工作簿，请在表格程序中去掉密码（或另存一份不加密的 .xlsx）后再检查";
inline constexpr std::string_view kCompoundFile =
    "旧版 Office 文件（OLE 复合文件），不是名单；若是表格，请在表格程序中另存为 .xlsx 后再检查";
inline constexpr std::string_view kGnumeric = "Gnumeric 工作簿（.gnumeric），请在表格程序中另存为 .xlsx 后再检查";
inline constexpr std::string_view kGzip = "gzip 压缩文件，请先解压后再检查";
inline constexpr std::string_view kNoWorkbookSupportToRead = "本程序构建时未带工作簿支持，不能读取 xlsx";
inline constexpr std::string_view kNoWorkbookSupportToWrite = "本程序构建时未带工作簿支持，不能写出 xlsx";
// A workbook that cannot be read in place (standard input, a pipe) is read
// from a copy in a temporary file.
inline std::string CannotSpool(std::string_view file, std::string_view why) {
  return "无法把 " + std::string(file) + " 复制到临时文件以读取工作簿：" + std::string(why);
}
// A row whose own fields take more than the bytes kept of a row
// (checker/input_limits.h).
inline std::string RowTooLong(std::string_view file, std::uint64_t line) {
  return std::string(file) + "：第 " + std::to_string(line) + " 行的各字段共超过 " +
         std::to_string(checker::kMaxKeptRowBytes >> 20) + " MiB，远超名单的一行应有的长度，该行及其后的行没有检查";
}

// The workbook written with --format xlsx: its sheets and the summary's lines.
inline constexpr std::string_view kRowsSheet = "检查结果";
inline constexpr std::string_view kSummarySheet = "汇总";
inline constexpr std::string_view kSummaryStatus = "状态";
inline constexpr std::string_view kSummaryRows = "行数";
inline constexpr std::string_view kSummaryAll = "共计";
inline constexpr std::string_view kSummaryNote = "说明";
// A cell's text on one line of a message: its line breaks as spaces.
inline std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}
// The cells of a row as a message shows them: each in quotes, long ones
// and a long row cut.
inline std::string ShownCells(const std::vector<std::string>& cells) {
  constexpr std::size_t kCells = 30;
  constexpr std::size_t kCharacters = 20;
  std::string shown;
  for (std::size_t i = 0; i < cells.size() && i < kCells; ++i) {
    if (i > 0) shown += "、";
    std::size_t characters = 0, at = 0;
    for (; at < cells[i].size() && characters < kCharacters; ++characters) at += utf8::Next(cells[i], at).length;
    shown += "“" + OneLine(std::string_view(cells[i]).substr(0, at)) + (at < cells[i].size() ? "…" : "") + "”";
  }
  if (cells.size() > kCells) shown += " 等 " + std::to_string(cells.size()) + " 列";
  return shown.empty() ? "（空行）" : shown;
}
// `shownRow` and `cells`: the row that looks most like a header (the one
// with the most cells filled among those searched).
inline std::string NoSuchColumn(std::string_view file, std::string_view column, std::size_t rows,
                                std::uint64_t shownRow, const std::vector<std::string>& cells, std::string_view where) {
  return std::string(file) + "：" + (rows > 1 ? "前 " + std::to_string(rows) + " 行中" : std::string("标题行中")) +
         "没有名为“" + std::string(column) + "”的列（第 " + std::to_string(shownRow) + " 行为：" + ShownCells(cells) +
         "）" + std::string(where);
}
inline std::string ColumnNotClear(std::string_view file, std::uint64_t shownRow, const std::vector<std::string>& cells,
                                  std::string_view where) {
  return std::string(file) + "：找不到身份证号码所在的列：没有名为“身份证号码”等的列，也没有正好一列大多是号码（第 " +
         std::to_string(shownRow) + " 行为：" + ShownCells(cells) + "）" + std::string(where) +
         "；请用 --column 指定列名或列号";
}
// Which sheet of a workbook was read, and the others.
inline std::string SheetsRead(std::string_view read, const std::vector<std::string>& others) {
  std::string text = "（读的是工作表“" + std::string(read) + "”";
  for (std::size_t i = 0; i < others.size() && i < 20; ++i)
    text += (i == 0 ? "；另有工作表：“" : "、“") + others[i] + "”";
  if (others.size() > 20) text += " 等 " + std::to_string(others.size()) + " 张";
  return text + (others.empty() ? "，没有别的工作表）" : "，可用 --sheet 选择）");
}
// --header-row names a row that is empty (a workbook stores none), lies
// beyond the input's end, or beyond the rows read ahead to find it.
inline std::string NoHeaderRow(std::string_view file, std::uint64_t row, std::uint64_t lastLookedAt, bool wholeInput) {
  std::string why = "这一行是空的";
  if (row > lastLookedAt) {
    why = wholeInput ? "文件只到第 " + std::to_string(lastLookedAt) + " 行"
                     : "标题行须在前 " + std::to_string(lastLookedAt) + " 行中";
  }
  return std::string(file) + "：第 " + std::to_string(row) + " 行不能作为标题行：" + why;
}
// What was found by itself, said before the rows are checked.
inline std::string HeaderRowTaken(std::string_view file, std::uint64_t row, std::size_t above) {
  return std::string(file) + "：以第 " + std::to_string(row) + " 行为标题行，其上的 " + std::to_string(above) +
         " 行没有检查";
}
inline std::string ColumnFoundByName(std::string_view file, std::size_t column, std::string_view name) {
  return std::string(file) + "：号码取自第 " + std::to_string(column + 1) + " 列“" + OneLine(name) + "”";
}
inline std::string ColumnFoundByContent(std::string_view file, std::size_t column, bool header, std::string_view name) {
  return std::string(file) + "：号码取自第 " + std::to_string(column + 1) + " 列" +
         (name.empty() ? std::string() : "“" + OneLine(name) + "”") + "（这一列大多是号码）" +
         (header ? "" : "，没有标题行");
}
inline std::string NameTwice(std::string_view file, std::string_view name, const std::vector<std::size_t>& columns) {
  std::string numbers;
  for (std::size_t i = 0; i < columns.size(); ++i) numbers += (i > 0 ? "、" : "") + std::to_string(columns[i] + 1);
  return std::string(file) + "：有 " + std::to_string(columns.size()) + " 列名为“" + std::string(name) + "”（第 " +
         numbers + " 列），号码取自第 " + std::to_string(columns.front() + 1) + " 列";
}
inline std::string EndedInQuotes(std::string_view file, std::uint64_t line) {
  return std::string(file) + "：第 " + std::to_string(line) +
         " 行开始的引号到文件末尾仍未结束，其后的内容都成了一个字段，没有逐行检查";
}
// A UTF-16 file (told by its byte-order mark) with a half character in it.
inline std::string DamagedUtf16(std::string_view file, std::uint64_t row) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行不是有效的 UTF-16 文本（有半个字符）；文件以 UTF-16 字节顺序标记开头，总按 UTF-16 读取，--encoding "
         "对它不起作用；请在表格程序中打开后重新另存。";
}
inline std::string TryGbk(std::string_view file, std::uint64_t row) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行不是有效的 UTF-8 文本；中文电子表格程序导出的文件常为 GBK 编码，可加 --encoding gbk 再试。";
}
// `label` and `option` name the encoding as the user gave it
// (EncodingLabel, EncodingOption).
inline std::string TryUtf8(std::string_view file, std::uint64_t row, std::string_view label, std::string_view option) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) + " 行不是有效的 " + std::string(label) +
         " 文本；若文件为 UTF-8 编码，请去掉 " + std::string(option) + " 再试。";
}
inline std::string TryGb18030(std::string_view file, std::uint64_t row, std::string_view option) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行有 GB18030 的四字节字符（多为人名中的生僻字），GBK 无法表示，结果中显示为 U+FFFD；请把 " +
         std::string(option) + " 改为 --encoding gb18030 再试。";
}
// A count with its digits in groups of three: 3,052,218.
inline std::string Grouped(std::uint64_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}
// A workbook of more columns than a sheet has.
inline std::string TooManyColumnsForWorkbook(std::string_view file, std::size_t columns) {
  return "无法写出工作簿 " + std::string(file) + "：结果有 " + Grouped(columns) + " 列，超过了一张工作表的 " +
         Grouped(checker::spreadsheet::kMaxColumns) + " 列；请加 --results-only 只写出检查的列，或改用 CSV 输出";
}
// The progress line: "名单.txt：已读 37%，每秒 1,234,567 行".
inline std::string Progress(std::string_view file, int percent, std::uint64_t rowsPerSecond) {
  return std::string(file) + "：已读 " + std::to_string(percent) + "%，每秒 " + Grouped(rowsPerSecond) + " 行";
}
// The summary: rows read, the count of each status, the ok rows with an
// invalid date among them.
inline std::string Summary(std::uint64_t rows, const std::uint64_t (&counts)[checker::kStatusCount],
                           std::uint64_t okBadDate) {
  std::string text("共 ");
  text.append(std::to_string(rows)).append(" 行：");
  for (std::size_t i = 0; i < checker::kStatusCount; ++i) {
    // The statuses of workbook cells, only when a workbook had such cells.
    if (i > static_cast<std::size_t>(checker::RowStatus::BadEncoding) && counts[i] == 0) continue;
    if (i > 0) text.append("，");
    text.append(checker::kStatusNames[i]).append(" ").append(std::to_string(counts[i]));
    if (static_cast<checker::RowStatus>(i) == checker::RowStatus::Ok) {
      text.append("（其中出生日期无效 ").append(std::to_string(okBadDate)).append("）");
    }
  }
  return text;
}

}  // namespace quenlay::checker_texts
