// The words of quenlay-check that the window never says, in UTF-8: its
// help, its messages on standard error, and the message of a row whose bytes
// are not text. The rows' other messages are the rules' own
// (messages/messages.h), the same as the window's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "checker/platform.h"
#include "checker/row_check.h"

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
    case checker::OpenFailure::IsDirectory: why = "这是一个目录"; break;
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
inline constexpr std::string_view kWorkbookToTerminal =
    "不能把工作簿写到终端：请用 --output 指定文件，例如 --output 结果.xlsx";
inline std::string ColumnBeyondHeader(std::string_view file, std::size_t column, std::size_t width) {
  return std::string(file) + "：标题行只有 " + std::to_string(width) + " 列，没有第 " + std::to_string(column) + " 列";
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
         std::string(codePoint) + "）无法用 GBK 写出，已写作“?”；可改用 UTF-8 输出（去掉 --output-encoding gbk）";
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
  return std::string(file) + "：第 " + std::to_string(line) +
         " 行的各字段共超过 16 MiB，远超名单的一行应有的长度，该行及其后的行没有检查";
}

// The workbook written with --format xlsx: its sheets and the summary's lines.
inline constexpr std::string_view kRowsSheet = "检查结果";
inline constexpr std::string_view kSummarySheet = "汇总";
inline constexpr std::string_view kSummaryStatus = "状态";
inline constexpr std::string_view kSummaryRows = "行数";
inline constexpr std::string_view kSummaryAll = "共计";
inline constexpr std::string_view kSummaryOkBadDate = "ok 中出生日期无效";
inline std::string NoSuchColumn(std::string_view file, std::string_view column) {
  return std::string(file) + "：标题行中没有名为“" + std::string(column) + "”的列";
}
inline std::string EndedInQuotes(std::string_view file, std::uint64_t line) {
  return std::string(file) + "：第 " + std::to_string(line) +
         " 行开始的引号到文件末尾仍未结束，其后的内容都成了一个字段，没有逐行检查";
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
