// A build without the workbook libraries: --format xlsx is told, not written.
#include "checker/checker_texts.h"
#include "checker/row_sink.h"

namespace quenlay::checker {

Result<std::unique_ptr<RowSink>> OpenWorkbookSink(const Options&, std::FILE*, Tally&) {
  return Failure{std::string(checker_texts::kNoWorkbookSupportToWrite)};
}

}  // namespace quenlay::checker
