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

namespace quenlay::checker {

class WorkbookWriter {
 public:
  // Starts a workbook at `utf8Path` with a sheet of rows named `sheetName`;
  // its first row is `header`, frozen and with a filter over every row.
  // A sheet holds at most 1,048,576 rows: the rows after that go on to a
  // sheet named `sheetName` + " (2)" and so on, each with the header again.
  WorkbookWriter(const std::string& utf8Path, std::string_view sheetName, const std::vector<std::string>& header);
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // False with a message in Error() when the workbook could not be started.
  bool Ok() const;

  // One row of UTF-8 fields, as many as the header has (fewer: the rest
  // empty); `shaded` rows get a light fill so that they stand out.
  void Row(const std::vector<std::string_view>& fields, bool shaded);

  // A second sheet named `sheetName`: two columns, a label and a count per
  // line, the first line a header.
  void Summary(std::string_view sheetName, const std::vector<std::pair<std::string, std::string>>& lines);

  // Writes the workbook out. False with the reason in Error() (in Chinese,
  // with the system's words where there are some).
  bool Close();

  const std::string& Error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quenlay::checker
