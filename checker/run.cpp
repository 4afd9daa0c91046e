#include "checker/run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "checker/checker_texts.h"
#include "checker/platform.h"
#include "checker/row_check.h"
#include "checker/row_fields.h"
#include "checker/row_sink.h"
#include "checker/row_source.h"
#include "checker/tally.h"

namespace quenlay::checker {

namespace {

// A sink that takes rows and keeps none: what stands in for an output that
// could not be started, so that the run still reads and counts.
class DiscardingSink final : public RowSink {
 public:
  Result<> Start(const RowFields&) override { return {}; }
  void Row(std::span<const FieldValue>, const RowOrigin&, bool) override {}
  Result<> Finish() override { return {}; }
};

// The loop of a run: each input's rows from its source, through the check,
// into the one sink.
class Run {
 public:
  Run(const Options& options, const RegionTables& tables, std::FILE* in, std::FILE* out, std::FILE* err)
      : options_(options),
        in_(in),
        out_(out),
        tally_(err, options.Encoding, options.EncodingName),
        checker_(tables, options.Encoding, options.Today.value_or(LocalDateToday()), options.Normalize,
                 options.EncodingName) {
    choice_.Column = options.Column;
    choice_.Sheet = options.Sheet;
    choice_.HeaderRow = options.HeaderRow;
    choice_.Encoding = options.Encoding;
    choice_.Delimiter = options.Delimiter;
    choice_.KeepColumns = !options.ResultsOnly;
  }

  int Go() {
    if (Result<> apart = InputsApartFromOutput(); !apart) {
      tally_.Say(apart.Error());
      return 2;
    }
    Result<std::unique_ptr<RowSink>> sink = OpenSink(options_, out_, tally_);
    if (!sink) {
      tally_.Say(sink.Error());
      return 2;
    }
    sink_ = std::move(*sink);
    try {
      for (const std::string& path : Inputs()) Check(path);
      reading_.clear();
      if (!fields_) Begin(nullptr, {});  // the header of an output without rows
      if (Result<> finished = sink_->Finish(); !finished) tally_.Fail(finished.Error());
    } catch (const std::bad_alloc&) {
      sink_.reset();  // nothing half written is put in place
      tally_.Fail(reading_.empty() ? std::string(checker_texts::kOutOfMemory) : checker_texts::OutOfMemory(reading_));
    }
    return tally_.Finish();
  }

 private:
  std::vector<std::string> Inputs() const {
    if (options_.Files.empty()) return {"-"};
    return options_.Files;
  }

  // The inputs must not be the output: neither the file of --output (whose
  // results would take the register's place), nor standard output
  // redirected onto an input (which the shell has emptied before the
  // program starts). Told by the files' identities, not their names.
  Result<> InputsApartFromOutput() const {
    const std::optional<FileIdentity> output = options_.Output ? IdentityOfPath(*options_.Output) : std::nullopt;
    const std::optional<FileIdentity> standardOutput =
        RegularFileSize(out_) ? IdentityOfFile(out_) : std::optional<FileIdentity>();
    for (const std::string& path : Inputs()) {
      const bool standardInput = path == "-";
      if (standardInput && !RegularFileSize(in_)) continue;  // a terminal or a pipe
      const std::optional<FileIdentity> input = standardInput ? IdentityOfFile(in_) : IdentityOfPath(path);
      if (!input) continue;  // no such file: said when it is opened
      const std::string name = standardInput ? std::string(checker_texts::kStandardInput) : path;
      if (input == output) return Failure{checker_texts::SameFileInAndOut(name, *options_.Output)};
      if (input == standardOutput) {
        return Failure{checker_texts::InputIsStandardOutput(name, RegularFileSize(out_).value_or(0) == 0)};
      }
    }
    return {};
  }

  void Check(const std::string& path) {
    std::optional<InputFile> file = Open(path);
    if (!file) return;
    const std::string name = file->Name();
    reading_ = name;
    Result<std::unique_ptr<RowSource>> opened = OpenSource(std::move(*file), choice_, tally_, [this] { BeforeWait(); });
    if (!opened) {
      tally_.Fail(opened.Error());
      return;
    }
    RowSource& source = **opened;
    if (!Begin(source.Header(), name)) return;
    checker_.SetEncoding(source.Encoding(), source.FromUtf16());
    tally_.StartProgress(name, source.Size());
    SourceRow row;
    std::uint64_t rows = 0;
    for (;;) {
      const Result<bool> next = source.Next(row);
      if (!next) {
        tally_.Fail(next.Error());
        break;
      }
      if (!*next) {
        // An input without a row to check is no success: a wrong file, a
        // wrong sheet, a header alone.
        if (rows == 0) tally_.Fail(checker_texts::NothingToCheck(name, source.Where(), source.Header() != nullptr));
        break;
      }
      ++rows;
      const CheckedRow& checked = checker_.Check(row.Text, row.Length, row.Stored);
      tally_.Count(checked);
      if (checked.Status == RowStatus::BadEncoding) {
        tally_.BadEncodingAt(name, row.Line,
                             source.Encoding() == InputEncoding::Gbk && HasGb18030FourByteCharacter(row.Text),
                             source.FromUtf16());
      }
      if (!options_.InvalidOnly || !checked.Good()) {
        const RowOrigin origin{name, row.Line, row.Columns};
        sink_->Row(fields_->Values(origin, checked), origin, checked.Good());
      }
      tally_.Progress([&source] { return source.BytesRead(); });
    }
    tally_.EndProgress();
  }

  // The file of an input, or nothing when it cannot be opened (said).
  std::optional<InputFile> Open(const std::string& path) {
    if (path == "-") return InputFile(in_, std::string(checker_texts::kStandardInput), true);
    const OpenedFile opened = OpenForReading(path);
    if (!opened.File) {
      tally_.Fail(checker_texts::CannotRead(path, opened.Failure, opened.SystemMessage));
      return std::nullopt;
    }
    return InputFile(opened.File, path, false);
  }

  // Starts the output with the first input's columns (none for a list
  // without a header), or checks that an input has the same columns as the
  // first: the rows of several files go under one header.
  bool Begin(const std::vector<std::string>* header, std::string_view name) {
    if (fields_) {
      if (!header || options_.ResultsOnly || SameColumns(*header)) return true;
      tally_.Fail(checker_texts::HeaderDiffers(name, firstHeaderFile_));
      return false;
    }
    RowLayout layout;
    if (header && !options_.ResultsOnly) layout.InputColumns = *header;
    layout.FileField = options_.Files.size() > 1;
    layout.NormalizedField = options_.Normalize;
    fields_.emplace(std::move(layout), sink_->Words());
    firstHeaderFile_ = std::string(name);
    if (Result<> started = sink_->Start(*fields_); !started) {
      tally_.Fail(started.Error());
      sink_ = std::make_unique<DiscardingSink>();
    }
    return true;
  }

  // Whether a later input's header names the columns the first one did
  // (the output's first names), compared in place: a header may be large.
  bool SameColumns(const std::vector<std::string>& header) const {
    const std::vector<std::string>& names = fields_->Names();
    return header.size() == fields_->InputColumnCount() && std::equal(header.begin(), header.end(), names.begin());
  }

  // Before a read that may wait: what is ready goes out.
  void BeforeWait() {
    sink_->Flush();
    std::fflush(out_);
  }

  const Options& options_;
  std::FILE* in_;
  std::FILE* out_;
  Tally tally_;
  RowChecker checker_;
  SourceChoice choice_;
  std::unique_ptr<RowSink> sink_;
  std::optional<RowFields> fields_;  // once the first input's columns are known
  std::string firstHeaderFile_;
  std::string reading_;  // the input being read, for a message when memory runs out
};

}  // namespace

int RunChecker(const Options& options, const RegionTables& tables, std::FILE* in, std::FILE* out, std::FILE* err) {
  return Run(options, tables, in, out, err).Go();
}

}  // namespace quenlay::checker
