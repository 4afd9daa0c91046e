#include "checker/workbook_writer.h"

#include <unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "checker/platform.h"
#include "checker/spreadsheet_limits.h"
#include "checker/text_codec.h"
#include "checker/workbook_writer_texts.h"
#include "region/digits.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace {

// What a cell holds, counted as Excel counts it, in UTF-16 code units.
constexpr std::size_t kCellUnits = spreadsheet::kMaxCellCharacters;
// What a sheet's name holds.
constexpr std::size_t kSheetNameCharacters = 31;
// Column widths come from the header and the rows up to this one.
constexpr std::uint32_t kWidthRows = 1000;
constexpr double kNarrowest = 8;
constexpr double kWidest = 60;
// What the XML of a sheet of rows holds beside its rows, at least: its
// declaration, the frozen pane, the filter, the margins (about 640 bytes in
// all) and a <col> of at least 55 bytes for each column.
constexpr unsigned long long kSheetFrame = 500;
constexpr unsigned long long kColumnFrame = 55;
// And a text column's <col> names its format: style="2", 10 bytes more.
constexpr unsigned long long kTextColumnStyle = 10;
// A pale red under every cell of a row to look into.
constexpr lxw_color_t kShade = 0xFDE2DD;

// The character at `at` of well-formed UTF-8 `text` and its length in bytes.
char32_t CharacterAt(std::string_view text, std::size_t at, std::size_t& length) {
  const utf8::Step step = utf8::Next(text, at);
  length = step.length;
  return step.codePoint;
}

// How many columns of a fixed-width font a character takes: two for the
// wide characters of East Asia (Chinese among them), one for the rest.
int ColumnsOf(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                    (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

// The columns of well-formed UTF-8 `text`, counted no further than a column
// is ever made wide.
int ColumnsOf(std::string_view text) {
  int columns = 0;
  for (std::size_t at = 0, length = 0; at < text.size() && columns <= kWidest; at += length) {
    columns += ColumnsOf(CharacterAt(text, at, length));
  }
  return columns;
}

bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

// Whether `text` at `at` reads _xHHHH_, which a spreadsheet program takes
// for the character of code HHHH.
bool IsCharacterEscape(std::string_view text, std::size_t at) {
  return at + 7 <= text.size() && text[at] == '_' && text[at + 1] == 'x' && IsHexDigit(text[at + 2]) &&
         IsHexDigit(text[at + 3]) && IsHexDigit(text[at + 4]) && IsHexDigit(text[at + 5]) && text[at + 6] == '_';
}

// The text of a cell as libxlsxwriter is to be given it, so that the cell
// shows `field` as it stands: ill-formed bytes become U+FFFD; a field longer
// than a cell holds is cut at a character and ends in "…"; an "_xHHHH_" of the
// field itself gets its "_" written as _x005F_, lest it be read as a
// character; NUL, U+FFFE and U+FFFF, which XML cannot hold, are written as
// _xHHHH_ (libxlsxwriter writes the other control characters so itself).
void CellText(std::string_view field, std::string& repaired, std::string& out) {
  std::string_view text = field;
  if (!IsAscii(field)) {
    repaired.clear();
    if (!AppendRepairedUtf8(field, repaired)) text = repaired;
  }
  bool cut = false;
  if (text.size() > kCellUnits) {  // a byte is at most a code unit
    std::size_t units = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
      const std::size_t needed = CharacterAt(text, at, length) > 0xFFFF ? 2 : 1;
      if (units + needed > kCellUnits - 1) {  // room for the mark
        if (units + needed <= kCellUnits && at + length == text.size()) break;
        text = text.substr(0, at);
        cut = true;
        break;
      }
      units += needed;
    }
  }
  out.clear();
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '_' && IsCharacterEscape(text, at)) {
      out += "_x005F_";
    } else if (c == '\0') {
      out += "_x0000_";
    } else if (c == '\xEF' && at + 2 < text.size() && text[at + 1] == '\xBF' &&
               (text[at + 2] == '\xBE' || text[at + 2] == '\xBF')) {
      out += text[at + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
      at += 2;
    } else {
      out += c;
    }
  }
  if (cut) out += checker_texts::kCellCutMark;
}

// `name` as a sheet may be called, with " (n)" after it from the second
// sheet on: the characters a sheet's name cannot hold become "_", and the
// name is cut to leave room for the number.
std::string SheetName(std::string_view name, unsigned number) {
  std::string text;
  AppendRepairedUtf8(name, text);
  for (char& c : text) {
    if (std::strchr("[]:*?/\\", c) != nullptr && c != '\0') c = '_';
  }
  if (!text.empty() && text.front() == '\'') text.front() = '_';
  if (!text.empty() && text.back() == '\'') text.back() = '_';
  if (text.empty()) text = "Sheet";
  const std::string suffix = number > 1 ? " (" + std::to_string(number) + ")" : "";
  std::size_t characters = 0;
  std::size_t at = 0;
  for (std::size_t length = 0; at < text.size() && characters + suffix.size() < kSheetNameCharacters; at += length) {
    CharacterAt(text, at, length);
    ++characters;
  }
  return text.substr(0, at) + suffix;
}

// What went wrong in libxlsxwriter, in our words, and the system's words for
// its errno when it set one.
std::string LibraryError(lxw_error error, int systemError) {
  using checker_texts::WorkbookLibraryFailure;
  WorkbookLibraryFailure failure = WorkbookLibraryFailure::Other;
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: failure = WorkbookLibraryFailure::Memory; break;
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: failure = WorkbookLibraryFailure::OutOfRange; break;
    case LXW_ERROR_CREATING_XLSX_FILE: failure = WorkbookLibraryFailure::CreatingFile; break;
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: failure = WorkbookLibraryFailure::TemporaryFile; break;
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: failure = WorkbookLibraryFailure::Zip; break;
    default: break;
  }
  return checker_texts::WorkbookLibraryError(failure, lxw_strerror(error),
                                             systemError != 0 ? ErrorText(systemError) : std::string());
}

// The system's words for errno, or nothing when it is not set.
std::string SystemWords() { return errno != 0 ? LastErrorText() : std::string(); }

}  // namespace

struct WorkbookWriter::State {
  std::string path;
  std::string sheetName;
  std::vector<std::string> header;
  std::vector<bool> numbers;  // of each column: numbers, not text
  std::uint32_t rowsPerSheet = 0;

  StagedFile staged;
  lxw_workbook* workbook = nullptr;
  lxw_format* bold = nullptr;
  lxw_format* text = nullptr;        // a text column's cells: "@", text
  lxw_format* shadedText = nullptr;  // and those of a row to look into
  lxw_format* shade = nullptr;       // a number column's cells of such a row
  std::vector<lxw_worksheet*> rowSheets;
  std::vector<lxw_row_t> lastRows;           // of each sheet of rows
  std::vector<unsigned long long> rowBytes;  // the XML of the rows of each, at the end
  lxw_worksheet* summary = nullptr;
  lxw_row_t nextRow = 0;       // on the last sheet of rows
  std::uint32_t rowsSeen = 0;  // for the widths
  std::vector<int> columns;    // the widest text of each column so far

  bool failed = false;
  bool closed = false;
  std::string error;
  std::string repaired;
  std::string cellText;

  void Fail(std::string message) {
    if (failed) return;
    failed = true;
    error = std::move(message);
  }

  // Starts the next sheet of rows with its header.
  bool StartSheet() {
    const std::string name = SheetName(sheetName, static_cast<unsigned>(rowSheets.size() + 1));
    errno = 0;
    lxw_worksheet* sheet = nullptr;
    {
      const QuietStandardError quiet;
      sheet = workbook_add_worksheet(workbook, name.c_str());
    }
    if (sheet == nullptr) {
      // In constant-memory mode a sheet fails for want of its temporary file.
      Fail(checker_texts::CannotWriteWorkbookRows(SystemWords()));
      return false;
    }
    rowSheets.push_back(sheet);
    lastRows.push_back(0);
    worksheet_freeze_panes(sheet, 1, 0);
    for (std::size_t column = 0; column < header.size(); ++column) {
      if (!WriteText(sheet, 0, column, header[column], bold)) return false;
    }
    nextRow = 1;
    return true;
  }

  bool WriteText(lxw_worksheet* sheet, lxw_row_t row, std::size_t column, std::string_view field, lxw_format* format) {
    CellText(field, repaired, cellText);
    const lxw_error result =
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), cellText.c_str(), format);
    if (result != LXW_NO_ERROR) {
      Fail(checker_texts::CannotWriteWorkbook(LibraryError(result, 0)));
      return false;
    }
    return true;
  }

  // Whether what has gone to the temporary file of `sheet` got there, its
  // last row too: libxlsxwriter does not look.
  bool Flushed(lxw_worksheet* sheet) {
    errno = 0;
    lxw_worksheet_write_single_row(sheet);
    if (std::fflush(sheet->optimize_tmpfile) == 0 && !std::ferror(sheet->optimize_tmpfile)) return true;
    Fail(checker_texts::CannotWriteWorkbookRows(SystemWords()));
    return false;
  }

  // Whether the workbook holds each sheet of rows whole. libxlsxwriter copies
  // the rows into one more temporary file for each sheet as it writes the
  // workbook, and does not look whether they got there: a sheet that holds
  // less than its rows and its frame was cut short (its temporary folder
  // full). A loss of the last few hundred bytes alone goes unseen.
  bool SheetsWhole() {
    unzFile zip = unzOpen64(staged.NarrowPath.c_str());
    bool whole = zip != nullptr;
    for (std::size_t i = 0; whole && i < rowSheets.size(); ++i) {
      const std::string name = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
      unz_file_info64 info{};
      whole = unzLocateFile(zip, name.c_str(), 1) == UNZ_OK &&
              unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
              info.uncompressed_size >= rowBytes[i] + kSheetFrame + ColumnsFrame();
    }
    if (zip != nullptr) unzClose(zip);
    return whole;
  }

  // Sets what only the end of the rows tells: the filter over all of them
  // and the widths of the columns.
  void FinishSheets() {
    for (std::size_t i = 0; i < rowSheets.size(); ++i) {
      if (!header.empty()) {
        worksheet_autofilter(rowSheets[i], 0, 0, lastRows[i], static_cast<lxw_col_t>(header.size() - 1));
      }
      for (std::size_t column = 0; column < columns.size(); ++column) {
        const double width = std::clamp(columns[column] + 2.0, kNarrowest, kWidest);
        worksheet_set_column(rowSheets[i], static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                             IsNumberColumn(column) ? nullptr : text);
      }
    }
  }

  bool Close();

  // The bytes the <col> elements of a sheet take at least.
  unsigned long long ColumnsFrame() const {
    unsigned long long bytes = 0;
    for (std::size_t column = 0; column < header.size(); ++column) {
      bytes += kColumnFrame + (IsNumberColumn(column) ? 0 : kTextColumnStyle);
    }
    return bytes;
  }

  bool IsNumberColumn(std::size_t column) const { return column < numbers.size() && numbers[column]; }

  // Leaves no workbook behind: the temporary files of its sheets closed
  // (lxw_workbook_free does not), the staged file removed.
  void Discard() {
    if (workbook == nullptr) return;
    for (lxw_worksheet* sheet : rowSheets) std::fclose(sheet->optimize_tmpfile);
    if (summary != nullptr) std::fclose(summary->optimize_tmpfile);
    lxw_workbook_free(workbook);
    workbook = nullptr;
    RemoveStagedFile(staged);
  }
};

WorkbookWriter::WorkbookWriter(const std::string& utf8Path, std::string_view sheetName,
                               const std::vector<std::string>& header, std::vector<bool> numbers,
                               std::uint32_t rowsPerSheet)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.path = utf8Path;
  s.sheetName = std::string(sheetName);
  s.header = header;
  s.numbers = std::move(numbers);
  s.rowsPerSheet = std::clamp<std::uint32_t>(rowsPerSheet, 2, kMaxRowsPerSheet);
  for (const std::string& name : header) {
    s.repaired.clear();
    AppendRepairedUtf8(name, s.repaired);
    s.columns.push_back(ColumnsOf(s.repaired));
  }

  s.staged = CreateStagedFile(utf8Path);
  if (s.staged.NarrowPath.empty()) {
    s.Fail(checker_texts::CannotCreateWorkbook(s.staged.SystemMessage));
    return;
  }
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The rows wait in temporary files beside the workbook, not in the shared
  // temporary folder: they hold ID numbers, and a run that has room for the
  // workbook has room for them.
  options.tmpdir = s.staged.NarrowFolder.data();
  {
    // libxlsxwriter takes the name in UTF-8 on every system (on Windows as
    // patched by tools/windows-libs/libxlsxwriter-mingw-utf8-file-names.patch).
    const QuietStandardError quiet;
    s.workbook = workbook_new_opt(s.staged.Utf8Path.c_str(), &options);
  }
  if (s.workbook == nullptr) {
    RemoveStagedFile(s.staged);
    s.Fail(checker_texts::CannotCreateWorkbook(LibraryError(LXW_ERROR_MEMORY_MALLOC_FAILED, 0)));
    return;
  }
  s.bold = workbook_add_format(s.workbook);
  format_set_bold(s.bold);
  s.shade = workbook_add_format(s.workbook);
  format_set_pattern(s.shade, LXW_PATTERN_SOLID);
  format_set_bg_color(s.shade, kShade);
  s.text = workbook_add_format(s.workbook);
  format_set_num_format(s.text, "@");
  s.shadedText = workbook_add_format(s.workbook);
  format_set_num_format(s.shadedText, "@");
  format_set_pattern(s.shadedText, LXW_PATTERN_SOLID);
  format_set_bg_color(s.shadedText, kShade);
  s.StartSheet();
}

WorkbookWriter::~WorkbookWriter() {
  if (state_) state_->Discard();
}

Result<> WorkbookWriter::Started() const {
  if (state_->failed) return Failure{state_->error};
  return {};
}

void WorkbookWriter::Row(const std::vector<std::string_view>& fields, bool shaded) {
  State& s = *state_;
  if (s.failed || s.workbook == nullptr || s.summary != nullptr) return;
  errno = 0;
  if (s.nextRow >= s.rowsPerSheet) {
    if (!s.Flushed(s.rowSheets.back()) || !s.StartSheet()) return;
  }
  lxw_worksheet* sheet = s.rowSheets.back();
  const lxw_row_t row = s.nextRow;
  const bool measure = s.rowsSeen < kWidthRows;
  for (std::size_t column = 0; column < s.header.size(); ++column) {
    const std::string_view field = column < fields.size() ? fields[column] : std::string_view();
    const bool number = s.IsNumberColumn(column);
    lxw_format* const format = number ? (shaded ? s.shade : nullptr) : (shaded ? s.shadedText : s.text);
    if (field.empty()) {
      // A blank cell only to carry the shade, so that it runs across the row.
      if (shaded) worksheet_write_blank(sheet, row, static_cast<lxw_col_t>(column), format);
      continue;
    }
    // A count of at most 15 digits is a number a spreadsheet holds whole.
    if (number && field.size() <= 15 && AllDigits(field)) {
      worksheet_write_number(sheet, row, static_cast<lxw_col_t>(column), static_cast<double>(*DigitsValue64(field)),
                             format);
      if (measure) s.columns[column] = std::max(s.columns[column], static_cast<int>(field.size()));
      continue;
    }
    if (!s.WriteText(sheet, row, column, field, format)) return;
    if (measure) s.columns[column] = std::max(s.columns[column], ColumnsOf(s.cellText));
  }
  s.lastRows.back() = row;
  ++s.nextRow;
  ++s.rowsSeen;
  if (std::ferror(sheet->optimize_tmpfile)) {
    s.Fail(checker_texts::CannotWriteWorkbookRows(SystemWords()));
  }
}

void WorkbookWriter::Summary(std::string_view sheetName,
                             const std::vector<std::pair<std::string, std::string>>& lines) {
  State& s = *state_;
  if (s.failed || s.workbook == nullptr || s.summary != nullptr) return;
  const std::string name = SheetName(sheetName, 1);
  errno = 0;
  {
    const QuietStandardError quiet;
    s.summary = workbook_add_worksheet(s.workbook, name.c_str());
  }
  if (s.summary == nullptr) {
    s.Fail(checker_texts::CannotWriteWorkbookRows(SystemWords()));
    return;
  }
  int labelColumns = 0;
  int countColumns = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const lxw_row_t row = static_cast<lxw_row_t>(i);
    lxw_format* format = i == 0 ? s.bold : nullptr;
    const auto& [label, count] = lines[i];
    if (!s.WriteText(s.summary, row, 0, label, format)) return;
    labelColumns = std::max(labelColumns, ColumnsOf(s.cellText));
    // A count is a number, so that it can be summed; 15 digits are as many
    // as a spreadsheet keeps.
    if (i > 0 && !count.empty() && count.size() <= 15 && AllDigits(count)) {
      worksheet_write_number(s.summary, row, 1, std::stod(count), nullptr);
      countColumns = std::max(countColumns, static_cast<int>(count.size()));
    } else {
      if (!s.WriteText(s.summary, row, 1, count, format)) return;
      countColumns = std::max(countColumns, ColumnsOf(s.cellText));
    }
  }
  worksheet_set_column(s.summary, 0, 0, std::clamp(labelColumns + 2.0, kNarrowest, kWidest), nullptr);
  worksheet_set_column(s.summary, 1, 1, std::clamp(countColumns + 2.0, kNarrowest, kWidest), nullptr);
}

Result<> WorkbookWriter::Close() {
  if (state_->Close()) return {};
  return Failure{state_->error};
}

// Writes the workbook out and puts it in its place; false with the reason
// in `error`.
bool WorkbookWriter::State::Close() {
  State& s = *this;
  if (s.closed) return !s.failed;
  s.closed = true;
  if (s.workbook == nullptr) return false;
  if (!s.failed) {
    for (lxw_worksheet* sheet : s.rowSheets) {
      if (!s.Flushed(sheet)) break;
      // 0, and no check, where a long cannot tell (past 2 GiB on Windows).
      const long bytes = std::ftell(sheet->optimize_tmpfile);
      s.rowBytes.push_back(bytes > 0 ? static_cast<unsigned long long>(bytes) : 0);
    }
  }
  if (s.failed) {
    s.Discard();
    return false;
  }
  lxw_error result = LXW_NO_ERROR;
  int systemError = 0;
  {
    // libxlsxwriter prints its own English lines as it fails; the message
    // below says what failed.
    const QuietStandardError quiet;
    s.FinishSheets();
    errno = 0;
    result = workbook_close(s.workbook);
    systemError = errno;
  }
  s.workbook = nullptr;  // freed by workbook_close, also when it fails
  if (result != LXW_NO_ERROR) {
    RemoveStagedFile(s.staged);
    s.Fail(checker_texts::CannotWriteWorkbook(LibraryError(result, systemError)));
    return false;
  }
  if (!s.SheetsWhole()) {
    RemoveStagedFile(s.staged);
    s.Fail(std::string(checker_texts::kWorkbookCutShort));
    return false;
  }
  std::string systemMessage;
  if (!ReplaceWithStagedFile(s.staged, s.path, systemMessage)) {
    RemoveStagedFile(s.staged);
    s.Fail(checker_texts::CannotMoveWorkbook(systemMessage));
    return false;
  }
  return true;
}

}  // namespace quenlay::checker
