// Spreadsheet workbooks (.xlsx, Office Open XML) read as a stream: the zip
// through minizip, each part through expat, so that memory does not grow
// with the sheet. Shared strings, which a sheet refers to by number, are
// kept in a temporary file with an index beside them, not in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quenlay::checker {

// Whether the first bytes of an input are those of a workbook: a zip file
// (PK\3\4). Only a look at the start; Open tells for sure.
bool LooksLikeWorkbook(std::string_view firstBytes);

// What a cell holds, as the workbook stores it.
enum class CellKind : unsigned char {
  Empty,    // no value
  Text,     // a shared or inline string
  Number,   // a number without a date format: Text holds the stored value as written in the file ("1.10101E+17")
  Date,     // a number with a date or time format, or an ISO 8601 date (t="d"): Text holds the stored value
  Formula,  // a cell with a formula: Text holds its cached value (may be empty), Formula the formula (empty
            // in the other cells of a shared formula, which the file gives only in its first cell)
  Boolean,  // Text holds "TRUE" or "FALSE"
  Error,    // Text holds the error ("#N/A")
};

struct Cell {
  CellKind Kind = CellKind::Empty;
  std::string Text;          // UTF-8, at most kMaxCellBytes bytes (cut at a character); the writer's escapes of
                             // characters XML cannot hold (_x000D_) undone
  std::uint64_t Length = 0;  // the whole length in bytes of the value in UTF-8
  std::string Formula;       // Formula cells only, without the leading "="
};

// A cell longer than this keeps this many bytes (a spreadsheet program holds
// at most 32,767 characters in a cell).
inline constexpr std::size_t kMaxCellBytes = 32767 * 3;

// The date a spreadsheet shows for the stored value of a Date cell: a day
// number as YYYY-MM-DD (with HH:MM:SS when it has a time of day), counted
// from 1900 (with its 29th of February that never was) or from 1904; any
// other text as it stands.
std::string DateText(std::string_view serial, bool dates1904);

// One row of a sheet: its number as the spreadsheet shows it (1-based) and
// its cells from column A up to its last cell with a value; cells between
// without a value are Empty. Rows the sheet does not store (empty rows) are
// not read.
struct SheetRow {
  std::uint64_t Number = 0;
  std::vector<Cell> Cells;
};

class WorkbookReader {
 public:
  WorkbookReader();
  ~WorkbookReader();
  WorkbookReader(const WorkbookReader&) = delete;
  WorkbookReader& operator=(const WorkbookReader&) = delete;

  // Opens a workbook file (UTF-8 path) and reads what every sheet needs:
  // the sheets' names, the number formats that show dates and the shared
  // strings (into temporary files). False with a message in Chinese in
  // Error() when it cannot be opened, is not a workbook or is damaged.
  bool Open(const std::string& utf8Path);

  // The sheets' names in the workbook's order (UTF-8).
  const std::vector<std::string>& SheetNames() const;

  // Starts reading a sheet: by name (the exact name, spaces around it not
  // counted), or by 1-based number; selecting again starts over. False with
  // a message in Error() that names the sheets there are when there is no
  // such sheet, or says why it cannot be read.
  bool SelectSheet(const std::variant<std::size_t, std::string>& sheet);

  // The next row of the selected sheet; false at its end or on an error
  // (then Error() is not empty: a damaged part, a row beyond the file's end).
  // Memory stays bounded: a row holds at most 16,384 cells.
  bool NextRow(SheetRow& row);

  // Why the last call failed, in Chinese (checker/workbook_texts.h); empty
  // when NextRow came to the end of the sheet. It never names the file:
  // the caller puts the name it shows before it.
  // Whether the workbook counts its dates from 1904 (old Mac workbooks)
  // rather than 1900.
  bool Dates1904() const;

  const std::string& Error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quenlay::checker
