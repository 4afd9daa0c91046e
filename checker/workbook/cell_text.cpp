#include "checker/workbook/cell_text.h"

#include <utility>

#include "checker/spreadsheet_limits.h"
#include "checker/text_codec.h"
#include "region/digits.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace {

using spreadsheet::kKeptCellBytes;

}  // namespace

void CellText::Append(std::string_view piece) {
  length_ += piece.size();
  if (kept_.size() < kKeptCellBytes) kept_.append(piece.substr(0, kKeptCellBytes - kept_.size()));
}

void CellText::Finish() {
  if (kept_.size() > spreadsheet::kMaxCellBytes) kept_.resize(Utf8CutLength(kept_, spreadsheet::kMaxCellBytes));
  const std::size_t before = kept_.size();
  if (kept_.find("_x") != std::string::npos) UndoEscapes();
  length_ -= before - kept_.size();
}

// _xHHHH_ stands for the character U+HHHH (the writer's way with control
// characters); _x005F_ is the underscore itself, so that a typed "_x0041_"
// comes back as typed.
void CellText::UndoEscapes() {
  std::string out;
  out.reserve(kept_.size());
  for (std::size_t i = 0; i < kept_.size();) {
    char32_t value = 0;
    bool escape = i + 7 <= kept_.size() && kept_.compare(i, 2, "_x") == 0 && kept_[i + 6] == '_';
    for (std::size_t k = i + 2; escape && k < i + 6; ++k) {
      const int digit = HexDigitValue(kept_[k]);
      escape = digit >= 0;
      value = value * 16 + static_cast<char32_t>(digit);
    }
    if (!escape || (value >= 0xD800 && value <= 0xDFFF)) {
      out += kept_[i++];
      continue;
    }
    utf8::Append(value, out);
    i += 7;
  }
  kept_ = std::move(out);
}

}  // namespace quenlay::checker
