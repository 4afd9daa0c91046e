#include "checker/column_choice.h"

#include "checker/checker_texts.h"
#include "checker/text_codec.h"
#include "region/gbk_text.h"

namespace quenlay::checker {

namespace {

// Text from the command line, shown and compared as UTF-8: GBK when it is
// no UTF-8 but is GBK; anything else is repaired.
std::string AsUtf8(std::string_view text) {
  std::string utf8;
  if (AppendRepairedUtf8(text, utf8)) return utf8;
  std::string fromGbk;
  if (AppendUtf8FromGbk(text, fromGbk)) return fromGbk;
  return utf8;
}

}  // namespace

Result<std::size_t> FindColumn(const std::vector<std::string>& header,
                               const std::variant<std::size_t, std::string>& column, std::string_view file) {
  if (const std::size_t* number = std::get_if<std::size_t>(&column)) {
    if (*number <= header.size()) return *number - 1;
    return Failure{checker_texts::ColumnBeyondHeader(file, *number, header.size())};
  }
  const std::string wanted = AsUtf8(std::get<std::string>(column));
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (TrimText(header[i]) == TrimText(wanted)) return i;
  }
  return Failure{checker_texts::NoSuchColumn(file, wanted)};
}

}  // namespace quenlay::checker
