#include "checker/run.h"

#include <chrono>
#include <optional>
#include <string>

#include "checker/checker_texts.h"
#include "checker/input_reader.h"
#include "checker/platform.h"
#include "checker/row_check.h"
#include "checker/row_writer.h"
#include "region/gbk_text.h"

namespace quenlay::checker {

namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

void Say(std::FILE* err, std::string_view message) {
  std::string line(checker_texts::kProgram);
  line.append(": ").append(message).append("\n");
  WriteText(err, line);
  std::fflush(err);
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
        checker_(tables, options.Encoding, options.Today.value_or(LocalDateToday())),
        writer_(options.Format, text_) {}

  int Go() {
    writer_.Header();
    const std::vector<std::string> stdinOnly = {"-"};
    for (const std::string& file : options_.Files.empty() ? stdinOnly : options_.Files) CheckFile(file);
    Flush();
    if (std::fflush(out_) != 0 || std::ferror(out_)) {
      Say(err_, checker_texts::WriteError());
      failed_ = true;
    }
    if (firstBadFile_) {
      const bool gbk = options_.Encoding == InputEncoding::Gbk;
      Say(err_, gbk ? checker_texts::TryUtf8(*firstBadFile_, firstBadRow_)
                    : checker_texts::TryGbk(*firstBadFile_, firstBadRow_));
    }
    Say(err_, checker_texts::Summary(rows_, counts_, okBadDate_));
    if (failed_) return 2;
    return allGood_ ? 0 : 1;
  }

 private:
  void Flush() {
    if (text_.Size() == 0) return;
    WriteText(out_, text_.View());
    text_.Clear();
  }

  void BadEncodingAt(std::string_view file, std::uint64_t row) {
    if (firstBadFile_) return;
    firstBadFile_ = std::string(file);
    firstBadRow_ = row;
  }

  void Take(std::string_view file, const InputRow& input) {
    const CheckedRow& row = checker_.Check(input.Text, input.Length);
    ++rows_;
    ++counts_[static_cast<std::size_t>(row.Status)];
    if (row.Status == RowStatus::Ok && row.DateValid == false) ++okBadDate_;
    if (row.Status == RowStatus::BadEncoding) BadEncodingAt(file, input.Line);
    if (!row.Good()) allGood_ = false;
    if (!options_.InvalidOnly || !row.Good()) writer_.Row(input.Line, row);
    if (text_.Size() >= kFlushBytes) Flush();
  }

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
    Progress progress(err_, name, RegularFileSize(file));
    // Before a read that may wait: what is ready goes out, so that rows typed
    // or piped in slowly are answered at once.
    const auto beforeWait = [this] {
      Flush();
      std::fflush(out_);
    };
    const bool skipMark = options_.Encoding == InputEncoding::Utf8;
    InputRow row;
    std::string readError;
    if (options_.Column) {
      CsvReader reader(file, skipMark, beforeWait);
      if (const std::size_t column = FindColumn(reader, name); column != CsvReader::kEveryField) {
        while (reader.Next(column, row)) {
          Take(name, row);
          progress.Row(reader.Input().BytesRead());
        }
        if (reader.EndedInQuotes()) {
          progress.Clear();
          Say(err_, checker_texts::EndedInQuotes(name, reader.QuotedRecordLine()));
        }
      }
      readError = reader.Input().Error();
    } else {
      LineReader reader(file, skipMark, beforeWait);
      while (reader.Next(row)) {
        Take(name, row);
        progress.Row(reader.Input().BytesRead());
      }
      readError = reader.Input().Error();
    }
    progress.Clear();
    if (!readError.empty()) {
      Say(err_, checker_texts::ReadError(name, readError));
      failed_ = true;
    }
    if (!standardInput) std::fclose(file);
  }

  // Reads the header row and returns the 0-based index of the column to
  // check, or kEveryField when the input has no header or lacks the column.
  std::size_t FindColumn(CsvReader& reader, std::string_view name) {
    const auto& column = *options_.Column;
    std::size_t found = CsvReader::kEveryField;
    if (const std::size_t* number = std::get_if<std::size_t>(&column)) {
      InputRow header;
      return reader.Next(CsvReader::kEveryField, header) ? *number - 1 : CsvReader::kEveryField;
    }
    const std::string& wanted = std::get<std::string>(column);
    bool headerWellFormed = true;
    std::string text;
    InputRow header;
    const bool read =
        reader.Next(CsvReader::kEveryField, header, [&](std::size_t index, std::string_view field, std::uint64_t) {
          text.clear();
          const bool wellFormed = options_.Encoding == InputEncoding::Gbk ? AppendUtf8FromGbk(field, text)
                                                                          : AppendRepairedUtf8(field, text);
          headerWellFormed = headerWellFormed && wellFormed;
          if (found == CsvReader::kEveryField && TrimText(text) == TrimText(wanted)) {
            found = index;
          }
        });
    if (!read) return CsvReader::kEveryField;  // an empty input: no rows
    if (found == CsvReader::kEveryField) {
      if (!headerWellFormed) BadEncodingAt(name, header.Line);
      Say(err_, checker_texts::NoSuchColumn(name, wanted));
      failed_ = true;
    }
    return found;
  }

  const Options& options_;
  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  RowChecker checker_;
  OutputBuffer text_;  // rows not yet written out
  RowWriter writer_;
  std::uint64_t rows_ = 0;
  std::uint64_t counts_[kStatusCount] = {};
  std::uint64_t okBadDate_ = 0;
  bool allGood_ = true;
  bool failed_ = false;
  std::optional<std::string> firstBadFile_;
  std::uint64_t firstBadRow_ = 0;
};

}  // namespace

int RunChecker(const Options& options, const RegionTables& tables, std::FILE* in, std::FILE* out, std::FILE* err) {
  return Run(options, tables, in, out, err).Go();
}

}  // namespace quenlay::checker
