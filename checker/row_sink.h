// Where quenlay-check's rows go: text (CSV, TSV, JSON Lines) on standard
// output or into a file, or a workbook.
#pragma once

#include <cstdio>
#include <memory>
#include <span>

#include "checker/options.h"
#include "checker/result.h"
#include "checker/row_fields.h"

namespace quenlay::checker {

class Tally;

class RowSink {
 public:
  virtual ~RowSink() = default;

  // Whose words the fields are in: a program's keys, or people's words.
  virtual FieldWords Words() const { return FieldWords::Program; }

  // Begins the output with the fields' names: the header of CSV and TSV, the
  // workbook's first row.
  virtual Result<> Start(const RowFields& fields) = 0;
  // One row: its values in the order of the names, where it came from (for
  // a message about it), and whether it is good (ok with a valid date; the
  // others stand out in a workbook).
  virtual void Row(std::span<const FieldValue> values, const RowOrigin& origin, bool good) = 0;
  // What is ready goes out now, before a read that may wait: rows typed or
  // piped in slowly are answered at once.
  virtual void Flush() {}
  // Ends the output after the last row: a workbook's summary of the run's
  // counts, everything written out. A failure says what could not be written.
  virtual Result<> Finish() = 0;
};

// The sink the options ask for; `out` is standard output, `tally` the run's
// counts and messages. A failure (a file that cannot be made) comes before
// any input is read.
Result<std::unique_ptr<RowSink>> OpenSink(const Options& options, std::FILE* out, Tally& tally);

// The workbook sink, from workbook_sink.cpp, or, in a build without the
// workbook libraries, workbook_sink_none.cpp, which says so.
Result<std::unique_ptr<RowSink>> OpenWorkbookSink(const Options& options, std::FILE* out, Tally& tally);

}  // namespace quenlay::checker
