// Results written as a spreadsheet workbook (.xlsx) with libxlsxwriter in
// its constant-memory mode: each row goes to a temporary file as it comes,
// so memory stays flat for millions of rows. Every cell is written as text,
// never as a number or a formula, so that no digit of an ID number is lost
// and nothing in a cell is ever run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/result.h"
#include "checker/spreadsheet_limits.h"

namespace quenlay::checker {

class WorkbookWriter {
 public:
  // The rows a sheet holds, its header among them.
  static constexpr std::uint32_t kMaxRowsPerSheet = spreadsheet::kMaxRows;

  // Starts a workbook at `utf8Path` with a sheet of rows named `sheetName`;
  // its first row is `header`, frozen and with a filter over every row. The
  // columns `numbers` marks hold numbers; the others are text columns, whose
  // cells (the empty ones too) take the format "text", so that a number typed
  // into them stays text.
  // A sheet holds at most 1,048,576 rows: the rows after that go on to a
  // sheet named `sheetName` + " (2)" and so on, each with the header again
  // (`rowsPerSheet`, header included, lets the tests fill sheets sooner).
  // The workbook is written to a new file in the same folder and takes the
  // place of `utf8Path` only when it is whole, so that a file already there
  // stays as it was when writing fails; that the file cannot be made (no such
  // folder, no permission) shows at once, in Started().
  WorkbookWriter(const std::string& utf8Path, std::string_view sheetName, const std::vector<std::string>& header,
                 std::vector<bool> numbers = {}, std::uint32_t rowsPerSheet = kMaxRowsPerSheet);
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // A failure, with its message in Chinese, when the workbook could not be
  // started, or a row could not be written since.
  Result<> Started() const;

  // One row of UTF-8 fields, as many as the header has (fewer: the rest
  // empty; more: the rest left out); `shaded` rows get a light fill so that
  // they stand out. A field of a number column that is all digits is a
  // number cell; every other field is a text cell showing it as it stands,
  // one longer than the 32,767 characters a cell holds cut and ending in "…".
  void Row(const std::vector<std::string_view>& fields, bool shaded);

  // A second sheet named `sheetName`: two columns, a label and a count per
  // line, the first line a header. Counts of digits are numbers, so that
  // they can be summed. Comes after the last row.
  void Summary(std::string_view sheetName, const std::vector<std::pair<std::string, std::string>>& lines);

  // Writes the workbook out; a failure says why (in Chinese, with the
  // system's words where there are some). Without it, the destructor leaves
  // no file behind.
  Result<> Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quenlay::checker
