// The cells of a sheet part (<sheetData>), typed and made ready to be
// shown, row by row: after each </row> the reading is suspended and the row
// handed out. A row may hold workbook_limits::kMaxRowBytes of text at most,
// and the sheet may call up no more shared strings than the caller allows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "checker/workbook/cell_text.h"
#include "checker/workbook/sheet_row.h"
#include "checker/workbook/xml_reader.h"

namespace quenlay::checker {

class SharedStrings;

// What a sheet's cells are typed and looked up with.
struct SheetContext {
  SharedStrings* Strings = nullptr;               // nullptr when the workbook has none
  const std::vector<bool>* DateStyles = nullptr;  // by a cell's s
  bool Dates1904 = false;
  std::uint64_t SharedTextLimit = 0;  // bytes of shared strings the sheet may call up
};

class SheetRows : public XmlHandler {
 public:
  explicit SheetRows(const SheetContext& context) : context_(context) {}

  void Start(XmlReader& xml, std::string_view name, const char** attributes) override;
  void End(XmlReader& xml, std::string_view name) override;
  void Text(XmlReader&, std::string_view text) override {
    if (capture_) capture_->Append(text);
  }

  // Swaps the row read last into `row`; false when no row ended since the
  // last call.
  bool TakeRow(SheetRow& row);

 private:
  void StartRow(XmlReader& xml, const char** attributes);
  void StartCell(XmlReader& xml, const char** attributes);
  bool ColumnOf(XmlReader& xml, const char* reference, std::int64_t& column);
  void EndCell(XmlReader& xml);
  bool Type(XmlReader& xml, Cell& cell);
  // The finished text into the cell.
  static void Take(Cell& cell, CellText& text);

  SheetContext context_;
  SheetRow row_;
  bool rowReady_ = false;
  std::uint64_t rowBytes_ = 0;     // text and formulas of the row so far
  std::uint64_t sharedBytes_ = 0;  // shared strings called up so far

  bool inSheetData_ = false;
  bool inRow_ = false;
  bool inCell_ = false;
  bool inInline_ = false;
  int phonetic_ = 0;
  std::uint64_t lastRow_ = 0;
  std::int64_t lastColumn_ = -1;

  // The cell being read.
  std::string type_;
  std::uint64_t style_ = 0;
  CellText value_, formula_, inline_;
  CellText* capture_ = nullptr;
  bool hasValue_ = false;
  bool hasFormula_ = false;
  bool hasInline_ = false;
};

}  // namespace quenlay::checker
