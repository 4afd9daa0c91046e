// Which row of a CSV file or a sheet is its header, and which column holds
// the numbers: the ones the user named, or found from the first rows. A
// register often has a title and a line of notes above its header, and its
// numbers in any column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checker/result.h"

namespace quenlay::checker {

// What the user asked for: the column by its 1-based number or its name
// (none: find it), and the header's row number (none: find it).
struct ColumnRequest {
  std::optional<std::variant<std::size_t, std::string>> Column;
  std::optional<std::uint64_t> HeaderRow;
};

// The rows at the start of an input, looked at before any is checked: at
// most kHeaderSearchRows for the header, and kContentRows after it when the
// column is found by its content.
inline constexpr std::size_t kHeaderSearchRows = 20;
inline constexpr std::size_t kContentRows = 100;

struct LookedAtRow {
  std::uint64_t Line = 0;          // the row's number, as the input numbers its rows
  std::vector<std::string> Cells;  // UTF-8
};

struct ColumnPick {
  std::optional<std::size_t> Header;  // the header among the rows looked at; none: the rows have no header
  std::size_t Column = 0;             // 0-based
  std::vector<std::string> Notes;     // what to tell the user: the header row taken, the column and why
};

// A header cell as names are compared: without spaces and line breaks
// (a cell may hold "身份证\n号码"), ideographic spaces included.
std::string HeaderKey(std::string_view name);

// Whether a cell's text looks like an ID number, perhaps damaged by a
// spreadsheet: 15 or more ASCII digits in at most 20 characters (spaces,
// separators and scientific notation among them).
bool LooksLikeIdNumber(std::string_view text);

// Picks the header and the column from the first rows of `file`, which are
// all of them when `wholeInput` (`where` adds to a message where in the
// file it looked, such as the sheet; may be empty). A failure says why, and
// what the row most like a header holds.
Result<ColumnPick> PickColumn(const std::vector<LookedAtRow>& rows, bool wholeInput, const ColumnRequest& request,
                              std::string_view file, std::string_view where);

// How many rows at most to read ahead for the header and the column.
std::size_t RowsToLookAt(const ColumnRequest& request);

class Tally;

// A table's header and the column of numbers, once found: what a CSV file
// and a sheet share.
struct TableColumns {
  std::vector<std::string> Header;  // UTF-8
  bool HaveHeader = false;
  std::size_t Column = 0;  // 0-based
  std::size_t Width = 0;   // the input's own columns kept: the header's, or none

  // Picks them from the rows read ahead (PickColumn), tells `tally` what was
  // found, and answers how many of the rows lie above the data: the header
  // and the rows above it, which are not checked.
  Result<std::size_t> Pick(std::vector<LookedAtRow>& rows, bool wholeInput, const ColumnRequest& request,
                           std::string_view file, std::string_view where, bool keepColumns, Tally& tally);
};

}  // namespace quenlay::checker
