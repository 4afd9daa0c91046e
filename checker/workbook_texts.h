// The words of the workbook reader (checker/workbook/), in UTF-8: why a
// workbook could not be read. None names the file: the caller puts the name
// it shows (a file name, or 标准输入) before them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/spreadsheet_limits.h"

namespace quenlay::checker_texts {

// The zip file.
inline constexpr std::string_view kNotZip = "不是工作簿（.xlsx）：不是有效的 zip 文件，或文件不完整";
inline constexpr std::string_view kZipDirectoryDamaged = "不是工作簿（.xlsx）：zip 文件的目录不完整或已损坏";
inline std::string NotWorkbookZip(std::string_view part) {
  return "不是工作簿（.xlsx）：这个 zip 文件中没有 " + std::string(part);
}
// Written after the start of a long text a message shows.
inline constexpr std::string_view kExcerptEnd = "…";

// A zip that is an OpenDocument spreadsheet, not a workbook.
inline constexpr std::string_view kOpenDocument = "OpenDocument 电子表格（.ods），请在表格程序中另存为 .xlsx 后再检查";
inline std::string NoTemporaryFile(std::string_view why) {
  return "无法建立读取工作簿所需的临时文件：" + std::string(why);
}
inline std::string TemporaryFileError(std::string_view why) {
  return "读写读取工作簿所需的临时文件时出错：" + std::string(why);
}

// A part of the workbook (a file inside its zip, such as
// xl/worksheets/sheet1.xml) that is missing or damaged.
inline std::string MissingPart(std::string_view part) { return "工作簿已损坏：缺少 " + std::string(part); }
inline std::string PartUnreadable(std::string_view part) { return "工作簿已损坏：无法解压 " + std::string(part); }
inline std::string PartBadChecksum(std::string_view part) {
  return "工作簿已损坏：" + std::string(part) + " 的校验和不符";
}
inline std::string PartNotXml(std::string_view part, std::uint64_t line, std::string_view why) {
  return "工作簿已损坏：" + std::string(part) + " 不是有效的 XML（第 " + std::to_string(line) + " 行：" +
         std::string(why) + "）";
}
inline std::string PartHasDoctype(std::string_view part) {
  return "工作簿已损坏：" + std::string(part) + " 含有文档类型定义（DOCTYPE），工作簿中不应有，不予读取";
}
inline constexpr std::string_view kNoSheets = "工作簿中没有工作表";
inline std::string SheetWithoutPart(std::string_view sheet) {
  return "工作簿已损坏：找不到工作表“" + std::string(sheet) + "”的内容";
}
inline std::string SheetIsChart(std::string_view sheet) {
  return "工作表“" + std::string(sheet) + "”是图表，没有单元格";
}

// Damage inside a sheet; `row` is the row number the spreadsheet shows.
inline std::string BadCellReference(std::string_view part, std::string_view reference) {
  return "工作簿已损坏：" + std::string(part) + " 中的单元格位置“" + std::string(reference) + "”无效";
}
inline std::string ColumnBeyondLast(std::string_view part, std::uint64_t row) {
  return "工作簿已损坏：" + std::string(part) + " 第 " + std::to_string(row) + " 行有超出最后一列 XFD（第 " +
         std::to_string(checker::spreadsheet::kMaxColumns) + " 列）的单元格";
}
inline std::string CellsOutOfOrder(std::string_view part, std::uint64_t row) {
  return "工作簿已损坏：" + std::string(part) + " 第 " + std::to_string(row) + " 行的单元格不是从左到右排列的";
}
inline std::string BadRowNumber(std::string_view part, std::string_view number) {
  return "工作簿已损坏：" + std::string(part) + " 中的行号“" + std::string(number) + "”无效";
}
inline std::string RowBeyondLast(std::string_view part, std::string_view number) {
  return "工作簿已损坏：" + std::string(part) + " 中的行号“" + std::string(number) + "”超出最后一行（第 " +
         std::to_string(checker::spreadsheet::kMaxRows) + " 行）";
}
inline std::string RowInsideRow(std::string_view part, std::uint64_t row) {
  return "工作簿已损坏：" + std::string(part) + " 第 " + std::to_string(row) + " 行中又有一行";
}
inline std::string RowsOutOfOrder(std::string_view part, std::uint64_t row) {
  return "工作簿已损坏：" + std::string(part) + " 第 " + std::to_string(row) + " 行出现在后面的行之后";
}
inline std::string BadCellType(std::string_view part, std::uint64_t row, std::string_view type) {
  return "工作簿已损坏：" + std::string(part) + " 第 " + std::to_string(row) + " 行有未知类型“" + std::string(type) +
         "”的单元格";
}
inline std::string BadSharedString(std::string_view part, std::uint64_t row, std::string_view index) {
  return "工作簿已损坏：" + std::string(part) + " 第 " + std::to_string(row) + " 行引用了不存在的共享字符串“" +
         std::string(index) + "”";
}

// Beyond what the reader takes from a stranger's file
// (checker/workbook/limits.h): the workbook is refused as a whole.
inline std::string Mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }
inline std::string RowTooLarge(std::string_view part, std::uint64_t row, std::uint64_t limit) {
  return "工作簿超出读取限度：" + std::string(part) + " 第 " + std::to_string(row) + " 行的单元格共有超过 " +
         Mebibytes(limit) + " 的文字（每行的上限）";
}
inline std::string TooManyCellFormats(std::string_view part, std::size_t limit) {
  return "工作簿超出读取限度：" + std::string(part) + " 中的单元格格式多于 " + std::to_string(limit) + " 个";
}
inline std::string TooManyNumberFormats(std::string_view part, std::size_t limit) {
  return "工作簿超出读取限度：" + std::string(part) + " 中的数字格式多于 " + std::to_string(limit) + " 个";
}
inline std::string TooManyRelationships(std::string_view part, std::size_t limit) {
  return "工作簿超出读取限度：" + std::string(part) + " 中的关系多于 " + std::to_string(limit) + " 个";
}
inline std::string TooManySheets(std::size_t limit) {
  return "工作簿超出读取限度：工作表多于 " + std::to_string(limit) + " 张";
}
inline std::string NamesTooLong(std::uint64_t limit) {
  return "工作簿超出读取限度：工作表的名称和内容的路径共超过 " + Mebibytes(limit);
}
inline std::string NestedTooDeep(std::string_view part, int limit) {
  return "工作簿超出读取限度：" + std::string(part) + " 中的元素嵌套超过 " + std::to_string(limit) + " 层";
}
inline std::string ItemTooLong(std::string_view part, std::uint64_t limit) {
  return "工作簿超出读取限度：" + std::string(part) + " 中有一项（标记、属性或注释）长于 " + Mebibytes(limit);
}
inline std::string ParserTooLarge(std::string_view part, std::uint64_t limit) {
  return "工作簿超出读取限度：解析 " + std::string(part) + " 所需的内存超过 " + Mebibytes(limit);
}
inline std::string InflatesTooFar(std::string_view part, std::uint64_t ratio) {
  return "工作簿超出读取限度：" + std::string(part) + " 解压后超过压缩时的 " + std::to_string(ratio) +
         " 倍（正常的工作簿远不到这个比例）";
}
inline std::string StringsTooLarge(std::uint64_t limit) {
  return "工作簿超出读取限度：共享字符串在临时文件中超过 " + Mebibytes(limit) + "，与工作簿的大小不相称";
}
inline std::string SharedTextTooLarge(std::string_view part, std::uint64_t limit) {
  return "工作簿超出读取限度：" + std::string(part) + " 引用的共享字符串共超过 " + Mebibytes(limit) +
         "，与工作簿的大小不相称";
}

// Picking a sheet: the names there are, as “名单”、“Sheet2”.
inline std::string SheetList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += "、";
    list += "“" + names[i] + "”";
  }
  return list;
}
inline std::string NoSheetNamed(std::string_view name, const std::vector<std::string>& names) {
  return "工作簿中没有名为“" + std::string(name) + "”的工作表；现有工作表：" + SheetList(names);
}
inline std::string NoSheetNumber(std::size_t number, const std::vector<std::string>& names) {
  return "工作簿中没有第 " + std::to_string(number) + " 张工作表，只有 " + std::to_string(names.size()) + " 张：" +
         SheetList(names);
}
inline constexpr std::string_view kNoSheetSelected = "尚未选择工作表";

}  // namespace quenlay::checker_texts
