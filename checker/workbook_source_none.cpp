// A build without the workbook libraries: a workbook input is told, not read.
#include "checker/checker_texts.h"
#include "checker/sources.h"

namespace quenlay::checker {

Result<std::unique_ptr<RowSource>> OpenWorkbookSource(InputFile file, BlockInput&, const SourceChoice&, Tally&) {
  return Failure{checker_texts::WorkbookProblem(file.Name(), checker_texts::kNoWorkbookSupportToRead)};
}

}  // namespace quenlay::checker
