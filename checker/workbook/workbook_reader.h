// Spreadsheet workbooks (.xlsx, Office Open XML) read as a stream: the zip
// through minizip, each part through expat, so that memory does not grow
// with the sheet. Shared strings, which a sheet refers to by number, are
// kept in temporary files, not in memory. The parts:
//   zip_archive     the zip and its parts, inflated in blocks
//   xml_reader      expat over one part, with its limits
//   package         content types, relationships, the sheets in order
//   shared_strings  the shared strings' store in temporary files
//   number_formats  the cell formats that show dates, and the dates shown
//   sheet_rows      a sheet's rows and the typing of its cells (sheet_row.h:
//                   the rows handed out; cell_text: a cell's text as it comes)
//   limits.h        how far the reader goes for a stranger's file
//
// Memory stays bounded whatever the workbook's size, 10 MB or more: at
// most 32 MiB for expat, two rows of 16 MiB of text (the one handed out and
// the one being read), 4 MiB of sheets' names and paths, 4 MiB of number
// formats; a workbook that comes near every limit at once took 71 MiB, a
// real register of 200,000 rows about 4 MiB. What quenlay-check keeps of a
// row besides (its header, its fields, their written text) takes a few
// rows' worth more: at most about 300 MiB in all (README.md). A workbook beyond any of the limits in limits.h is refused
// with a message, never read in part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "checker/result.h"
#include "checker/workbook/sheet_row.h"

namespace quenlay::checker {

class WorkbookReader {
 public:
  WorkbookReader();
  ~WorkbookReader();
  WorkbookReader(const WorkbookReader&) = delete;
  WorkbookReader& operator=(const WorkbookReader&) = delete;

  // Reads from a file already open for reading bytes (the caller's; the
  // reader never closes it and may seek in it) what every sheet needs: the
  // package, the sheets' names, the number formats that show dates and the
  // shared strings (into temporary files). Fails with a message in Chinese
  // (checker/workbook_texts.h) when it is not a workbook, is damaged or goes
  // beyond the reader's limits; the message never names the file: the
  // caller puts the name it shows before it.
  Result<> Open(std::FILE* file);

  // The sheets' names in the workbook's order (UTF-8).
  const std::vector<std::string>& SheetNames() const;

  // Starts reading a sheet: by name (the exact name, spaces around it not
  // counted), or by 1-based number; selecting again starts over. Fails with
  // a message that names the sheets there are when there is no such sheet,
  // or says why it cannot be read.
  Result<> SelectSheet(const std::variant<std::size_t, std::string>& sheet);

  // The next row of the selected sheet: true with a row, false at the
  // sheet's end; a failure for a damaged part, a row beyond the last or the
  // reader's limits, and again for every later call. A row holds at most
  // 16,384 cells and workbook_limits::kMaxRowBytes of text.
  Result<bool> NextRow(SheetRow& row);

  // How far the selected sheet is read, in compressed bytes of its part.
  struct Progress {
    std::uint64_t Read = 0, Total = 0;
  };
  Progress SheetProgress() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quenlay::checker
