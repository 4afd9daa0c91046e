#include "checker/workbook/sheet_rows.h"

#include <utility>

#include "checker/spreadsheet_limits.h"
#include "checker/text_codec.h"
#include "checker/workbook/limits.h"
#include "checker/workbook/number_formats.h"
#include "checker/workbook/shared_strings.h"
#include "checker/workbook_texts.h"
#include "region/digits.h"
#include "region/gbk_text.h"

namespace quenlay::checker {

namespace texts = checker_texts;
namespace limits = workbook_limits;

void SheetRows::Start(XmlReader& xml, std::string_view name, const char** attributes) {
  if (inCell_) {
    if (name == "v") {
      capture_ = &value_;
      hasValue_ = true;
    } else if (name == "f") {
      capture_ = &formula_;
      hasFormula_ = true;
    } else if (name == "is") {
      inInline_ = true;
      hasInline_ = true;
    } else if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t" && inInline_ && phonetic_ == 0) {
      capture_ = &inline_;
    }
  } else if (name == "c" && inRow_) {
    StartCell(xml, attributes);
  } else if (name == "row" && inRow_) {
    xml.Abort(texts::RowInsideRow(xml.PartName(), row_.Number));  // whose cells would be lost
  } else if (name == "row" && inSheetData_) {
    StartRow(xml, attributes);
  } else if (name == "sheetData") {
    inSheetData_ = true;
  }
}

void SheetRows::End(XmlReader& xml, std::string_view name) {
  if (inCell_) {
    if (name == "c") {
      EndCell(xml);
    } else if (name == "v" || name == "f" || name == "t") {
      capture_ = nullptr;
    } else if (name == "is") {
      inInline_ = false;
    } else if (name == "rPh") {
      --phonetic_;
    }
  } else if (name == "row" && inRow_) {
    inRow_ = false;
    rowReady_ = true;
    xml.Suspend();
  } else if (name == "sheetData") {
    inSheetData_ = false;
  }
}

bool SheetRows::TakeRow(SheetRow& row) {
  if (!rowReady_) return false;
  rowReady_ = false;
  std::swap(row, row_);
  return true;
}

void SheetRows::StartRow(XmlReader& xml, const char** attributes) {
  std::uint64_t number = lastRow_ + 1;
  if (const char* r = Attribute(attributes, "r")) {
    const std::string_view digits(r);
    const std::optional<std::uint64_t> given = DigitsValue64(digits);
    if (!given || *given == 0) {
      return xml.Abort(AllDigits(digits) && !digits.empty() && digits.find_first_not_of('0') != std::string_view::npos
                           ? texts::RowBeyondLast(xml.PartName(), Excerpt(digits))
                           : texts::BadRowNumber(xml.PartName(), Excerpt(digits)));
    }
    if (*given <= lastRow_) return xml.Abort(texts::RowsOutOfOrder(xml.PartName(), *given));
    number = *given;
  }
  if (number > spreadsheet::kMaxRows) return xml.Abort(texts::RowBeyondLast(xml.PartName(), std::to_string(number)));
  lastRow_ = number;
  row_.Number = number;
  row_.Cells.clear();
  rowBytes_ = 0;
  lastColumn_ = -1;
  inRow_ = true;
}

void SheetRows::StartCell(XmlReader& xml, const char** attributes) {
  std::int64_t column = lastColumn_ + 1;
  type_.clear();
  style_ = 0;
  for (const char** at = attributes; at[0]; at += 2) {
    const std::string_view name = LocalName(at[0]);
    if (name == "r") {
      if (!ColumnOf(xml, at[1], column)) return;
    } else if (name == "t") {
      type_ = at[1];
    } else if (name == "s") {
      style_ = DigitsValue64(at[1]).value_or(0);
    }
  }
  if (column >= static_cast<std::int64_t>(spreadsheet::kMaxColumns)) {
    return xml.Abort(texts::ColumnBeyondLast(xml.PartName(), row_.Number));
  }
  if (column <= lastColumn_) return xml.Abort(texts::CellsOutOfOrder(xml.PartName(), row_.Number));
  lastColumn_ = column;
  value_.Clear();
  formula_.Clear();
  inline_.Clear();
  hasValue_ = hasFormula_ = hasInline_ = inInline_ = false;
  phonetic_ = 0;
  capture_ = nullptr;
  inCell_ = true;
}

// The column of a reference such as "B7", from 0; false (and the reading
// aborted) when it is not one.
bool SheetRows::ColumnOf(XmlReader& xml, const char* reference, std::int64_t& column) {
  column = 0;
  const char* at = reference;
  for (; (*at >= 'A' && *at <= 'Z') || (*at >= 'a' && *at <= 'z'); ++at) {
    column = column * 26 + ((*at | 0x20) - 'a' + 1);
    if (column > static_cast<std::int64_t>(spreadsheet::kMaxColumns)) {
      xml.Abort(texts::ColumnBeyondLast(xml.PartName(), row_.Number));
      return false;
    }
  }
  if (at == reference || !DigitsValue64(at)) {
    xml.Abort(texts::BadCellReference(xml.PartName(), Excerpt(reference)));
    return false;
  }
  column -= 1;
  return true;
}

void SheetRows::EndCell(XmlReader& xml) {
  inCell_ = false;
  capture_ = nullptr;
  if (!hasValue_ && !hasFormula_ && !hasInline_) return;  // formatted, but empty
  const auto column = static_cast<std::size_t>(lastColumn_);
  if (row_.Cells.size() <= column) row_.Cells.resize(column + 1);
  Cell& cell = row_.Cells[column];
  if (!Type(xml, cell)) return;
  cell.Formula.clear();
  if (hasFormula_) {
    formula_.Finish();
    cell.Kind = CellKind::Formula;
    cell.Formula = std::move(formula_.Kept());
    formula_.Kept() = std::string();
    if (!hasValue_ && !hasInline_) {
      cell.Text.clear();
      cell.Length = 0;
    }
    // A formula without a value kept (a program that writes workbooks need
    // not compute them) is shown as its formula.
    if (cell.Text.empty() && !cell.Formula.empty()) {
      cell.Text = "=" + cell.Formula;
      cell.Text.resize(Utf8CutLength(cell.Text, spreadsheet::kMaxCellBytes));
      cell.Length = 1 + formula_.Length();
    }
  } else if (cell.Kind == CellKind::Date) {
    cell.Text = DateText(cell.Text, context_.Dates1904);
    cell.Length = cell.Text.size();
  }
  rowBytes_ += cell.Text.size() + cell.Formula.size();
  if (rowBytes_ > limits::kMaxRowBytes) {
    xml.Abort(texts::RowTooLarge(xml.PartName(), row_.Number, limits::kMaxRowBytes));
  }
}

// Sets the kind and the text of a cell by its type (t); false (and the
// reading aborted) when it cannot.
bool SheetRows::Type(XmlReader& xml, Cell& cell) {
  if (type_ == "s") {
    cell.Kind = CellKind::Text;
    cell.Text.clear();
    cell.Length = 0;
    if (!hasValue_ && hasFormula_) return true;
    const std::string_view index = TrimText(value_.Kept());
    const std::optional<std::uint64_t> number = DigitsValue64(index);
    if (!number || !context_.Strings || *number >= context_.Strings->Count()) {
      xml.Abort(texts::BadSharedString(xml.PartName(), row_.Number, Excerpt(index)));
      return false;
    }
    if (const Result<> got = context_.Strings->Get(*number, cell.Text, cell.Length); !got) {
      xml.Abort(got.Error());
      return false;
    }
    sharedBytes_ += cell.Text.size();
    if (sharedBytes_ > context_.SharedTextLimit) {
      xml.Abort(texts::SharedTextTooLarge(xml.PartName(), context_.SharedTextLimit));
      return false;
    }
  } else if (type_ == "inlineStr" || type_ == "str") {
    Take(cell, hasInline_ ? inline_ : value_);
    cell.Kind = CellKind::Text;
  } else if (type_ == "b") {
    const std::string_view value = TrimText(value_.Kept());
    if (value == "1" || value == "0") {
      cell.Text = value == "1" ? "TRUE" : "FALSE";
      cell.Length = cell.Text.size();
    } else {
      Take(cell, value_);
    }
    cell.Kind = CellKind::Boolean;
  } else if (type_ == "e") {
    Take(cell, value_);
    cell.Kind = CellKind::Error;
  } else if (type_ == "d") {
    Take(cell, value_);
    cell.Kind = CellKind::Date;
  } else if (type_.empty() || type_ == "n") {
    Take(cell, value_);
    const std::vector<bool>& dates = *context_.DateStyles;
    const bool date = style_ < dates.size() && dates[static_cast<std::size_t>(style_)];
    cell.Kind = date ? CellKind::Date : CellKind::Number;
  } else {
    xml.Abort(texts::BadCellType(xml.PartName(), row_.Number, Excerpt(type_)));
    return false;
  }
  return true;
}

void SheetRows::Take(Cell& cell, CellText& text) {
  text.Finish();
  cell.Text.assign(text.Kept());
  cell.Length = text.Length();
}

}  // namespace quenlay::checker
