// The words of quenlay-check's workbook writer, in UTF-8: why a workbook
// could not be written. The caller names the program before them.
#pragma once

#include <string>
#include <string_view>

namespace quenlay::checker_texts {

// `detail` is what the system (or the workbook library) says, in our words
// or its own; left out when it says nothing.
inline std::string WithDetail(std::string text, std::string_view detail) {
  if (!detail.empty()) {
    text += "：";
    text += detail;
  }
  return text;
}

// The messages say what failed; the caller names the workbook's file
// before them ("结果.xlsx：无法创建工作簿：…").
inline std::string CannotCreateWorkbook(std::string_view detail) { return WithDetail("无法创建工作簿", detail); }

inline std::string CannotWriteWorkbook(std::string_view detail) { return WithDetail("无法写出工作簿", detail); }

// The rows wait in temporary files beside the workbook until it is written out.
inline std::string CannotWriteWorkbookRows(std::string_view detail) {
  return WithDetail("无法写出工作簿的临时文件（在工作簿所在的文件夹中）", detail);
}

// A sheet of the written workbook holds fewer rows than were written.
inline constexpr std::string_view kWorkbookCutShort = "无法写出工作簿：工作表不完整，工作簿所在的磁盘可能已满";

inline std::string CannotMoveWorkbook(std::string_view detail) {
  return WithDetail("无法把写好的工作簿换到这个文件名下", detail);
}

// What failed inside the workbook library (libxlsxwriter).
enum class WorkbookLibraryFailure { Memory, OutOfRange, CreatingFile, TemporaryFile, Zip, Other };

// The words for a failure of the workbook library: ours, with the library's
// own (English) words only for a failure we have none for, and the system's
// words (`system`) after them when it gave any.
inline std::string WorkbookLibraryError(WorkbookLibraryFailure failure, std::string_view library,
                                        std::string_view system) {
  std::string text;
  switch (failure) {
    case WorkbookLibraryFailure::Memory: text = "内存不足"; break;
    case WorkbookLibraryFailure::OutOfRange: text = "行号或列号超出了工作表的范围"; break;
    case WorkbookLibraryFailure::CreatingFile: text = "无法创建文件"; break;
    case WorkbookLibraryFailure::TemporaryFile: text = "无法创建或读取拼装工作簿用的临时文件"; break;
    case WorkbookLibraryFailure::Zip: text = "压缩工作簿时出错"; break;
    case WorkbookLibraryFailure::Other: text = "工作簿库出错（" + std::string(library) + "）"; break;
  }
  if (!system.empty()) text += "（" + std::string(system) + "）";
  return text;
}

// Written at the end of a field cut to the length a cell holds.
inline constexpr std::string_view kCellCutMark = "…";

}  // namespace quenlay::checker_texts
