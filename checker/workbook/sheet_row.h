// A row of a sheet as the workbook reader hands it out, its cells ready to
// be shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quenlay::checker {

// What a cell holds, as the workbook stores it.
enum class CellKind : unsigned char {
  Empty,    // no value
  Text,     // a shared or inline string
  Number,   // a number without a date format: Text holds the stored value as written in the file ("1.10101E+17")
  Date,     // a number with a date or time format, or an ISO 8601 date (t="d"): Text holds the date a
            // spreadsheet shows, YYYY-MM-DD (and HH:MM:SS when it has a time of day), or the ISO date
  Formula,  // a cell with a formula: Text holds its cached value, or "=" and the formula when the file keeps
            // no value; Formula the formula (empty in the other cells of a shared formula, which the file
            // gives only in its first cell)
  Boolean,  // Text holds "TRUE" or "FALSE"
  Error,    // Text holds the error ("#N/A")
};

struct Cell {
  CellKind Kind = CellKind::Empty;
  std::string Text;          // UTF-8, at most spreadsheet::kMaxCellBytes bytes (cut at a character); the
                             // writer's escapes of characters XML cannot hold (_x000D_) undone
  std::uint64_t Length = 0;  // the whole length in bytes of the value in UTF-8
  std::string Formula;       // Formula cells only, without the leading "="
};

// One row of a sheet: its number as the spreadsheet shows it (1-based) and
// its cells from column A up to its last cell with a value; cells between
// without a value are Empty. Rows the sheet does not store (empty rows) are
// not read.
struct SheetRow {
  std::uint64_t Number = 0;
  std::vector<Cell> Cells;
};

}  // namespace quenlay::checker
