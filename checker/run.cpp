#include "checker/run.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "checker/checker_texts.h"
#include "checker/input_reader.h"
#include "checker/platform.h"
#include "checker/row_check.h"
#include "checker/row_writer.h"
#include "checker/text_codec.h"
#include "region/gbk_text.h"
#include "text/utf8.h"

#ifdef QUENLAY_WORKBOOKS
#include "checker/workbook/workbook_reader.h"
#include "checker/workbook_writer.h"
#endif

namespace quenlay::checker {

namespace {

// A zip file, as a workbook is: read as one, or told that this build cannot.
bool LooksLikeWorkbook(std::string_view firstBytes) { return firstBytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

constexpr std::size_t kFlushBytes = 1 << 20;
// Bytes kept of each of the input's own fields, which are written out again:
// a spreadsheet cell holds at most 32,767 characters, 3 bytes each in UTF-8.
constexpr std::size_t kMaxFieldBytes = 32767 * 3;
// Rows named one by one when GBK output cannot hold a character.
constexpr std::uint64_t kNamedGbkRows = 10;

void Say(std::FILE* err, std::string_view message) {
  std::string line(checker_texts::kProgram);
  line.append(": ").append(message).append("\n");
  WriteText(err, line);
  std::fflush(err);
}

// Text from the command line or a header, shown and compared as UTF-8: a
// name typed in GBK (a Chinese terminal, a script saved in GBK) is taken as
// GBK when it is no UTF-8 but is GBK; anything else is repaired.
std::string AsUtf8(std::string_view text) {
  std::string utf8;
  if (AppendRepairedUtf8(text, utf8)) return utf8;
  std::string fromGbk;
  if (AppendUtf8FromGbk(text, fromGbk)) return fromGbk;
  return utf8;
}

// A path for a temporary file of ours.
std::filesystem::path TemporaryPath(std::string_view suffix) {
  std::random_device random;
  const std::string name = "quenlay-check-" + std::to_string(random()) + std::to_string(random()) + std::string(suffix);
  return std::filesystem::temp_directory_path() / name;
}

std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The progress line on a terminal, redrawn at most ten times a second.
class Progress {
 public:
  Progress(std::FILE* err, std::string_view file, std::optional<std::uint64_t> size)
      : err_(err), file_(file), size_(size.value_or(0)), active_(size && StandardErrorIsTerminal()) {}
  ~Progress() { Clear(); }

  void Row(std::uint64_t bytesRead) {
    if (!active_ || ++rows_ % 1024 != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < std::chrono::milliseconds(100)) return;
    shown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const int percent = size_ ? static_cast<int>(std::min<std::uint64_t>(bytesRead, size_) * 100 / size_) : 100;
    const std::string line =
        checker_texts::Progress(file_, percent, static_cast<std::uint64_t>(rows_ / (seconds > 0 ? seconds : 1)));
    std::string text(1, '\r');
    text.append(line);
    if (line.size() < width_) text.append(width_ - line.size(), ' ');
    Write(text);
    width_ = std::max(width_, line.size());
  }

  void Clear() {
    if (width_ == 0) return;
    std::string text(1, '\r');
    text.append(width_, ' ').append(1, '\r');
    Write(text);
    width_ = 0;
  }

 private:
  void Write(const std::string& text) {
    WriteText(err_, text);
    std::fflush(err_);
  }

  std::FILE* err_;
  std::string file_;
  std::uint64_t size_;
  bool active_;
  std::uint64_t rows_ = 0;
  std::size_t width_ = 0;  // bytes of the longest line drawn, at least its width on screen
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown_ = start_;
};

class Run {
 public:
  Run(const Options& options, const RegionTables& tables, std::FILE* in, std::FILE* out, std::FILE* err)
      : options_(options),
        in_(in),
        out_(out),
        err_(err),
        checker_(tables, options.Encoding, options.Today.value_or(LocalDateToday()), options.Normalize) {}

  ~Run() {
    if (!temporaryOutput_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(temporaryOutput_, ignored);
    }
  }

  int Go() {
    if (!OpenOutput()) return 2;
    const std::vector<std::string> stdinOnly = {"-"};
    const std::vector<std::string>& files = options_.Files.empty() ? stdinOnly : options_.Files;
    for (const std::string& file : files) CheckFile(file);
    StartOutput({});  // the header of an output without rows
    FinishOutput();
    if (firstBadFile_) {
      const bool gbk = options_.Encoding == InputEncoding::Gbk;
      Say(err_, !gbk                 ? checker_texts::TryGbk(*firstBadFile_, firstBadRow_)
                : firstBadFourBytes_ ? checker_texts::TryUtf8ForGb18030(*firstBadFile_, firstBadRow_)
                                     : checker_texts::TryUtf8(*firstBadFile_, firstBadRow_));
    }
    if (gbkRows_ > kNamedGbkRows) Say(err_, checker_texts::MoreNotInGbk(gbkRows_ - kNamedGbkRows));
    Say(err_, checker_texts::Summary(rows_, counts_, okBadDate_));
    if (failed_) return 2;
    return allGood_ ? 0 : 1;
  }

 private:
  bool Workbook() const { return options_.Format == OutputFormat::Xlsx; }

  // ---------------------------------------------------------------- output

  // The file of the rows, if it is not standard output. A workbook for
  // standard output is made in a temporary file first, as it is written out
  // whole at the end; never to a terminal, where it shows as noise.
  bool OpenOutput() {
    if (Workbook()) {
#ifndef QUENLAY_WORKBOOKS
      Say(err_, "本程序构建时未带工作簿支持，不能写出 xlsx");
      return false;
#else
      if (options_.Output) {
        workbookPath_ = *options_.Output;
      } else if (StandardOutputIsTerminal()) {
        Say(err_, checker_texts::kWorkbookToTerminal);
        return false;
      } else {
        temporaryOutput_ = TemporaryPath(".xlsx");
        workbookPath_ = Utf8Path(temporaryOutput_);
      }
      return true;
#endif
    }
    if (!options_.Output) return true;
    std::string why;
    outputFile_ = OpenForWriting(*options_.Output, why);
    if (!outputFile_) {
      Say(err_, checker_texts::CannotCreate(*options_.Output, why));
      return false;
    }
    out_ = outputFile_;
    return true;
  }

  // Once the input's columns are known (or known to be none): the writer,
  // the byte-order mark and the header, or the workbook.
  void StartOutput(std::vector<std::string> columns) {
    if (writer_) return;
    RowLayout layout;
    layout.InputColumns = options_.ResultsOnly ? std::vector<std::string>() : std::move(columns);
    layout.FileField = options_.Files.size() > 1;
    layout.NormalizedField = options_.Normalize;
    writer_ = std::make_unique<RowWriter>(Workbook() ? OutputFormat::Csv : options_.Format, text_, layout);
    inputColumns_ = layout.InputColumns.size();
    if (Workbook()) {
#ifdef QUENLAY_WORKBOOKS
      std::vector<std::string> names;
      for (std::size_t i = 0; i < writer_->FieldNames().size(); ++i) {
        if (i < inputColumns_ || !writer_->FieldNames()[i].empty()) names.push_back(writer_->FieldNames()[i]);
      }
      workbook_ = std::make_unique<WorkbookWriter>(workbookPath_, checker_texts::kRowsSheet, names);
      if (!workbook_->Ok()) {
        Say(err_, checker_texts::CannotCreate(options_.Output.value_or("-"), workbook_->Error()));
        failed_ = true;
        workbook_.reset();
      }
#endif
      return;
    }
    if (options_.ByteOrderMark) text_.Commit(std::copy_n("\xEF\xBB\xBF", 3, text_.Reserve(3)));
    const std::size_t start = text_.Size();
    writer_->Header();
    ToGbk(start, {}, 1);
  }

  // Made GBK, with --output-encoding gbk: the bytes of the output buffer from
  // `start` on, the row `line` of `file`.
  void ToGbk(std::size_t start, std::string_view file, std::uint64_t line) {
    if (options_.ResultEncoding != OutputEncoding::Gbk) return;
    const std::string_view utf8 = text_.View().substr(start);
    if (IsAscii(utf8)) return;
    gbk_.clear();
    const char32_t missing = AppendGbkFromUtf8Reporting(utf8, gbk_);
    text_.Truncate(start);
    text_.Commit(std::copy(gbk_.begin(), gbk_.end(), text_.Reserve(gbk_.size())));
    if (missing == 0) return;
    failed_ = true;
    if (++gbkRows_ > kNamedGbkRows) return;
    std::string character;
    utf8::Append(missing, character);
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(missing));
    Say(err_, checker_texts::NotInGbk(file.empty() ? std::string_view(checker_texts::kStandardInput) : file, line,
                                      character, codePoint));
  }

  void Flush() {
    if (text_.Size() == 0) return;
    if (!WriteText(out_, text_.View()) && writeError_.empty()) writeError_ = LastErrorText();
    text_.Clear();
  }

  void FinishOutput() {
#ifdef QUENLAY_WORKBOOKS
    if (workbook_) {
      std::vector<std::pair<std::string, std::string>> lines;
      lines.emplace_back(checker_texts::kSummaryStatus, checker_texts::kSummaryRows);
      for (std::size_t i = 0; i < kStatusCount; ++i) {
        lines.emplace_back(kStatusNames[i], std::to_string(counts_[i]));
      }
      lines.emplace_back(checker_texts::kSummaryOkBadDate, std::to_string(okBadDate_));
      lines.emplace_back(checker_texts::kSummaryAll, std::to_string(rows_));
      workbook_->Summary(checker_texts::kSummarySheet, lines);
      if (!workbook_->Close()) {
        Say(err_, checker_texts::WriteError(workbook_->Error()));
        failed_ = true;
      } else if (!temporaryOutput_.empty()) {
        CopyToOutput(temporaryOutput_);
      }
      workbook_.reset();
    }
#endif
    Flush();
    if (std::fflush(out_) != 0 || std::ferror(out_)) {
      if (writeError_.empty()) writeError_ = LastErrorText();
    }
    if (outputFile_ && std::fclose(outputFile_) != 0 && writeError_.empty()) writeError_ = LastErrorText();
    outputFile_ = nullptr;
    if (!writeError_.empty()) {
      Say(err_, checker_texts::WriteError(writeError_));
      failed_ = true;
    }
  }

  void CopyToOutput(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> block(1 << 16);
    while (file) {
      file.read(block.data(), static_cast<std::streamsize>(block.size()));
      const std::size_t count = static_cast<std::size_t>(file.gcount());
      if (count > 0 && std::fwrite(block.data(), 1, count, out_) != count && writeError_.empty()) {
        writeError_ = LastErrorText();
      }
    }
  }

  // ---------------------------------------------------------------- rows

  void BadEncodingAt(std::string_view file, std::uint64_t row, bool gb18030FourBytes) {
    if (firstBadFile_) return;
    firstBadFile_ = std::string(file);
    firstBadRow_ = row;
    firstBadFourBytes_ = gb18030FourBytes;
  }

  void Take(std::string_view file, std::uint64_t line, std::string_view text, std::uint64_t length, StoredAs stored,
            const std::vector<std::string>* columns) {
    const CheckedRow& row = checker_.Check(text, length, stored);
    ++rows_;
    ++counts_[static_cast<std::size_t>(row.Status)];
    if (row.Status == RowStatus::Ok && row.DateValid == false) ++okBadDate_;
    if (row.Status == RowStatus::BadEncoding) {
      BadEncodingAt(file, line, options_.Encoding == InputEncoding::Gbk && HasGb18030FourByteCharacter(text));
    }
    if (!row.Good()) allGood_ = false;
    if (options_.InvalidOnly && row.Good()) return;
    const RowSource source{file, line, columns};
#ifdef QUENLAY_WORKBOOKS
    if (Workbook()) {
      if (!workbook_) return;
      writer_->Fields(source, row, fields_, lineText_);
      workbook_->Row(fields_, !row.Good());
      return;
    }
#endif
    const std::size_t start = text_.Size();
    writer_->Row(source, row);
    ToGbk(start, file, line);
    if (text_.Size() >= kFlushBytes) Flush();
  }

  // ---------------------------------------------------------------- inputs

  void CheckFile(const std::string& path) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string(checker_texts::kStandardInput) : path;
    std::FILE* file = in_;
    if (!standardInput) {
      const OpenedFile opened = OpenForReading(path);
      switch (opened.Failure) {
        case OpenFailure::None: break;
        case OpenFailure::NotFound: Say(err_, checker_texts::NotFound(name)); break;
        case OpenFailure::IsDirectory: Say(err_, checker_texts::IsDirectory(name)); break;
        case OpenFailure::NoPermission: Say(err_, checker_texts::NoPermission(name)); break;
        case OpenFailure::Other: Say(err_, checker_texts::CannotOpen(name, opened.SystemMessage)); break;
      }
      if (!opened.File) {
        failed_ = true;
        return;
      }
      file = opened.File;
    }
    const std::optional<std::uint64_t> size = RegularFileSize(file);
    // Before a read that may wait: what is ready goes out, so that rows typed
    // or piped in slowly are answered at once.
    const auto beforeWait = [this] {
      Flush();
      std::fflush(out_);
    };
    const bool skipMark = options_.Encoding == InputEncoding::Utf8;
    std::uint64_t bytesRead = 0;
    bool complete = true;  // read to its end, as far as the reader can tell
    std::string readError;
    if (options_.Column) {
      CsvReader reader(file, skipMark, beforeWait, options_.Delimiter);
      if (!IsWorkbook(reader.Input(), file, path, name, standardInput)) {
        complete = ReadCsv(reader, name, size);
      }
      bytesRead = reader.Input().BytesRead();
      readError = reader.Input().Error();
    } else {
      LineReader reader(file, skipMark, beforeWait);
      if (!IsWorkbook(reader.Input(), file, path, name, standardInput)) {
        SetEncoding(reader.Input());
        StartOutput({});
        Progress progress(err_, name, size);
        InputRow row;
        while (reader.Next(row)) {
          Take(name, row.Line, row.Text, row.Length, StoredAs::Text, nullptr);
          progress.Row(reader.Input().BytesRead());
        }
      }
      bytesRead = reader.Input().BytesRead();
      readError = reader.Input().Error();
    }
    if (!readError.empty()) {
      Say(err_, checker_texts::ReadError(name, readError));
      failed_ = true;
    } else if (complete && size && bytesRead < *size && !workbookRead_) {
      Say(err_, checker_texts::FileShrank(name, *size, bytesRead));
      failed_ = true;
    }
    workbookRead_ = false;
    if (!standardInput) std::fclose(file);
  }

  void SetEncoding(const BlockInput& input) {
    checker_.SetEncoding(input.Utf16() ? InputEncoding::Utf8 : options_.Encoding);
  }

  // Reads CSV records: the header, then every record. False when it stopped
  // before the end (no such column).
  bool ReadCsv(CsvReader& reader, const std::string& name, std::optional<std::uint64_t> size) {
    SetEncoding(reader.Input());
    const bool utf8 = reader.Input().Utf16() || options_.Encoding == InputEncoding::Utf8;
    const bool keepColumns = !options_.ResultsOnly;
    if (keepColumns) reader.KeepFieldBytes(kMaxFieldBytes);
    // The header.
    std::vector<std::string> header;
    InputRow row;
    const auto toUtf8 = [utf8](std::string_view field, std::uint64_t length, std::string& out) {
      out.clear();
      const bool wellFormed = utf8 ? AppendRepairedUtf8(field.substr(0, Utf8CutLength(field, field.size())), out)
                                   : AppendUtf8FromGbk(field.substr(0, GbkCutLength(field, field.size())), out);
      if (length > field.size()) out += checker_texts::CutMark(length);
      return wellFormed;
    };
    // Bytes that are no text in the header or in a field kept get the same
    // hint as a number's: names shown as U+FFFD are as lost as digits, and
    // the numbers of a register are often plain ASCII.
    bool headerWellFormed = true;
    bool fourBytes = false;
    if (!reader.Next(CsvReader::kEveryField, row, [&](std::size_t, std::string_view field, std::uint64_t length) {
          header.emplace_back();
          if (!toUtf8(field, length, header.back())) {
            headerWellFormed = false;
            fourBytes = fourBytes || (!utf8 && HasGb18030FourByteCharacter(field));
          }
        })) {
      return true;  // an empty input: no rows
    }
    if (!headerWellFormed) BadEncodingAt(name, row.Line, fourBytes);
    const std::optional<std::size_t> column = FindColumn(header, name);
    if (!column) return false;
    if (!HeaderFits(header, name)) return false;

    Progress progress(err_, name, size);
    std::vector<std::string>& fields = columns_;
    bool extraReported = false;
    std::size_t count = 0;
    bool extra = false;
    bool fieldsWellFormed = true;
    std::function<void(std::size_t, std::string_view, std::uint64_t)> onField;
    if (keepColumns)
      onField = [&](std::size_t index, std::string_view field, std::uint64_t length) {
        if (index >= header.size()) {
          extra = extra || length > 0;
          return;
        }
        if (fields.size() <= index) fields.resize(index + 1);
        if (!toUtf8(field, length, fields[index])) {
          fieldsWellFormed = false;
          fourBytes = fourBytes || (!utf8 && HasGb18030FourByteCharacter(field));
        }
        count = index + 1;
      };
    while (true) {
      count = 0;
      extra = false;
      fieldsWellFormed = true;
      fourBytes = false;
      if (!reader.Next(*column, row, onField)) break;
      if (!fieldsWellFormed) BadEncodingAt(name, row.Line, fourBytes);
      for (std::size_t i = count; i < fields.size(); ++i) fields[i].clear();
      if ((extra || reader.TooManyFields()) && !extraReported) {
        progress.Clear();
        Say(err_, checker_texts::ExtraFields(name, row.Line));
        extraReported = true;
        failed_ = true;
      }
      Take(name, row.Line, row.Text, row.Length, StoredAs::Text, keepColumns ? &fields : nullptr);
      progress.Row(reader.Input().BytesRead());
    }
    if (reader.EndedInQuotes()) {
      progress.Clear();
      Say(err_, checker_texts::EndedInQuotes(name, reader.QuotedRecordLine()));
      failed_ = true;
    }
    return true;
  }

  // The 0-based index of the column to check in a header of UTF-8 names, or
  // nothing (with its message) when the header lacks it.
  std::optional<std::size_t> FindColumn(const std::vector<std::string>& header, std::string_view name) {
    const auto& column = *options_.Column;
    if (const std::size_t* number = std::get_if<std::size_t>(&column)) {
      if (*number <= header.size()) return *number - 1;
      Say(err_, checker_texts::ColumnBeyondHeader(name, *number, header.size()));
      failed_ = true;
      return std::nullopt;
    }
    const std::string wanted = AsUtf8(std::get<std::string>(column));
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (TrimText(header[i]) == TrimText(wanted)) return i;
    }
    Say(err_, checker_texts::NoSuchColumn(name, wanted));
    failed_ = true;
    return std::nullopt;
  }

  // Starts the output with this input's columns, or checks that they are the
  // first input's: the rows of several files go under one header.
  bool HeaderFits(const std::vector<std::string>& header, std::string_view name) {
    if (options_.ResultsOnly) {
      StartOutput({});
      return true;
    }
    if (!writer_) {
      firstHeader_ = header;
      firstHeaderFile_ = std::string(name);
      StartOutput(header);
      return true;
    }
    if (header == firstHeader_) return true;
    Say(err_, checker_texts::HeaderDiffers(name, firstHeaderFile_));
    failed_ = true;
    return false;
  }

  // Whether the input is a workbook; if so it is read here. Standard input
  // is first copied to a temporary file, as a workbook is read out of order.
  bool IsWorkbook(BlockInput& input, std::FILE* file, const std::string& path, const std::string& name,
                  bool standardInput) {
    input.Start();
    if (!LooksLikeWorkbook(std::string_view(input.Data() + input.pos, input.end - input.pos))) {
      if (options_.Sheet && !sheetWarned_) {
        Say(err_, checker_texts::SheetOnlyForWorkbooks(name));
        sheetWarned_ = true;
      }
      return false;
    }
#ifndef QUENLAY_WORKBOOKS
    (void)file, (void)path, (void)standardInput;
    Say(err_, name + "：本程序构建时未带工作簿支持，不能读取 xlsx");
    failed_ = true;
    workbookRead_ = true;
    return true;
#else
    workbookRead_ = true;
    std::string workbookPath = path;
    std::filesystem::path spooled;
    if (standardInput) {
      spooled = TemporaryPath(".xlsx");
      std::ofstream copy(spooled, std::ios::binary);
      do {
        copy.write(input.Data() + input.pos, static_cast<std::streamsize>(input.end - input.pos));
        input.pos = input.end;
      } while (input.Refill());
      copy.close();
      if (!copy) {
        Say(err_, checker_texts::ReadError(name, LastErrorText()));
        failed_ = true;
      }
      workbookPath = Utf8Path(spooled);
    }
    (void)file;
    if (!failed_ || !standardInput) ReadWorkbook(workbookPath, name);
    if (!spooled.empty()) {
      std::error_code ignored;
      std::filesystem::remove(spooled, ignored);
    }
    return true;
#endif
  }

#ifdef QUENLAY_WORKBOOKS
  static StoredAs Stored(CellKind kind) {
    switch (kind) {
      case CellKind::Number: return StoredAs::Number;
      case CellKind::Date: return StoredAs::Date;
      case CellKind::Formula: return StoredAs::Formula;
      default: return StoredAs::Text;
    }
  }

  // A sheet of a workbook: as CSV with --column (the first row stored is the
  // header), else the first column, a number a row.
  void ReadWorkbook(const std::string& path, const std::string& name) {
    const OpenedFile opened = OpenForReading(path);
    if (!opened.File) {
      Say(err_, checker_texts::ReadError(name, opened.SystemMessage));
      failed_ = true;
      return;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.File, std::fclose);
    WorkbookReader reader;
    Result<> ready = reader.Open(file.get());
    if (ready) ready = reader.SelectSheet(options_.Sheet.value_or(std::size_t{1}));
    if (!ready) {
      Say(err_, checker_texts::WorkbookProblem(name, ready.Error()));
      failed_ = true;
      return;
    }
    Result<bool> next = true;
    checker_.SetEncoding(InputEncoding::Utf8);
    SheetRow row;
    std::size_t column = 0;
    std::size_t width = 0;  // columns passed through
    std::vector<std::string>& fields = columns_;
    if (options_.Column) {
      if (!(next = reader.NextRow(row)) || !*next) {
        if (!next) {
          Say(err_, checker_texts::WorkbookProblem(name, next.Error()));
          failed_ = true;
        }
        return;
      }
      std::vector<std::string> header;
      for (const Cell& cell : row.Cells) header.push_back(cell.Text);
      const std::optional<std::size_t> found = FindColumn(header, name);
      if (!found || !HeaderFits(header, name)) return;
      column = *found;
      width = options_.ResultsOnly ? 0 : header.size();
    } else {
      StartOutput({});
    }
    const Cell empty;
    bool extraReported = false;
    while ((next = reader.NextRow(row)) && *next) {
      fields.resize(width);
      bool extra = false;
      for (std::size_t i = 0; i < row.Cells.size(); ++i) {
        if (i < width) {
          fields[i] = row.Cells[i].Text;
          if (row.Cells[i].Length > row.Cells[i].Text.size()) fields[i] += checker_texts::CutMark(row.Cells[i].Length);
        } else {
          extra = extra || (width > 0 && row.Cells[i].Kind != CellKind::Empty);
        }
      }
      for (std::size_t i = row.Cells.size(); i < width; ++i) fields[i].clear();
      if (extra && !extraReported) {
        Say(err_, checker_texts::ExtraFields(name, row.Number));
        extraReported = true;
        failed_ = true;
      }
      const Cell& cell = column < row.Cells.size() ? row.Cells[column] : empty;
      Take(name, row.Number, cell.Text, std::max<std::uint64_t>(cell.Length, cell.Text.size()), Stored(cell.Kind),
           width > 0 ? &fields : nullptr);
    }
    if (!next) {
      Say(err_, checker_texts::WorkbookProblem(name, next.Error()));
      failed_ = true;
    }
  }
#endif

  const Options& options_;
  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  std::FILE* outputFile_ = nullptr;  // --output, when it is not a workbook
  std::string writeError_;           // the system's words for the first failed write
  RowChecker checker_;
  OutputBuffer text_;  // rows not yet written out
  std::unique_ptr<RowWriter> writer_;
  std::size_t inputColumns_ = 0;
  std::vector<std::string> firstHeader_;
  std::string firstHeaderFile_;
  std::vector<std::string> columns_;  // the input's own fields of the current row, in UTF-8
  std::string gbk_;
  std::uint64_t gbkRows_ = 0;
  std::string workbookPath_;
  std::filesystem::path temporaryOutput_;
  bool workbookRead_ = false;
  bool sheetWarned_ = false;
#ifdef QUENLAY_WORKBOOKS
  std::unique_ptr<WorkbookWriter> workbook_;
  std::vector<std::string_view> fields_;
  std::string lineText_;
#endif
  std::uint64_t rows_ = 0;
  std::uint64_t counts_[kStatusCount] = {};
  std::uint64_t okBadDate_ = 0;
  bool allGood_ = true;
  bool failed_ = false;
  std::optional<std::string> firstBadFile_;
  std::uint64_t firstBadRow_ = 0;
  bool firstBadFourBytes_ = false;  // a GB18030 character of four bytes in it
};

}  // namespace

int RunChecker(const Options& options, const RegionTables& tables, std::FILE* in, std::FILE* out, std::FILE* err) {
  return Run(options, tables, in, out, err).Go();
}

}  // namespace quenlay::checker
