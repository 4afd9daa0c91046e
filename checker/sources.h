// The sources of each kind of input, for OpenSource (checker/row_source.h),
// which looks at an input's first bytes and picks one.
#pragma once

#include <memory>

#include "checker/column_choice.h"
#include "checker/input_reader.h"
#include "checker/result.h"
#include "checker/row_source.h"

namespace quenlay::checker {

class Tally;

// One number a line.
std::unique_ptr<RowSource> OpenLineSource(InputFile file, BlockInput input, const SourceChoice& choice);

// CSV or TSV text with a header; the header is read here.
Result<std::unique_ptr<RowSource>> OpenCsvSource(InputFile file, BlockInput input, const SourceChoice& choice,
                                                 Tally& tally);

// A workbook. `input` has read the first block; a file that cannot be read
// out of order (standard input, a pipe) is first copied to a temporary file.
// Built from workbook_source.cpp, or, in a build without the workbook
// libraries, workbook_source_none.cpp, which says so.
Result<std::unique_ptr<RowSource>> OpenWorkbookSource(InputFile file, BlockInput& input, const SourceChoice& choice,
                                                      Tally& tally);

}  // namespace quenlay::checker
