// Which source reads an input: the one its first bytes call for. Built in
// every build: a build without the workbook libraries still tells a
// workbook from text.
#include "checker/checker_texts.h"
#include "checker/input_kind.h"
#include "checker/sources.h"
#include "checker/tally.h"

namespace quenlay::checker {

InputKind KindOfInput(std::string_view firstBytes, std::string_view) {
  // A zip file's local header; a workbook is a zip.
  if (firstBytes.starts_with(std::string_view("PK\3\4", 4))) return InputKind::Workbook;
  return InputKind::Text;
}

Result<std::unique_ptr<RowSource>> OpenSource(InputFile file, const SourceChoice& choice, Tally& tally,
                                              std::function<void()> beforeWait) {
  BlockInput input(file.File(), choice.Encoding == InputEncoding::Utf8, std::move(beforeWait));
  input.Start();
  const std::string_view firstBytes(input.Data() + input.pos, input.end - input.pos);
  switch (KindOfInput(firstBytes, file.Name())) {
    case InputKind::Workbook: return OpenWorkbookSource(std::move(file), input, choice, tally);
    case InputKind::Text: break;
  }
  if (choice.Sheet) tally.Say(checker_texts::SheetOnlyForWorkbooks(file.Name()));
  if (choice.Column) return OpenCsvSource(std::move(file), std::move(input), choice, tally);
  return OpenLineSource(std::move(file), std::move(input), choice);
}

}  // namespace quenlay::checker
