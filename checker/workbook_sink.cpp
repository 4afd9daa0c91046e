// The sink of a results workbook (--format xlsx): the rows on a sheet, the
// counts on a second.
#include <filesystem>
#include <fstream>
#include <random>

#include "checker/checker_texts.h"
#include "checker/platform.h"
#include "checker/result_words.h"
#include "checker/row_sink.h"
#include "checker/spreadsheet_limits.h"
#include "checker/tally.h"
#include "checker/workbook_writer.h"

namespace quenlay::checker {

namespace {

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

class WorkbookSink final : public RowSink {
 public:
  // The workbook goes to `path`; with `out`, it is made in the temporary file
  // `path` first and then copied there, as it is written out whole at the end.
  WorkbookSink(std::string path, std::string shownName, bool existed, std::FILE* out, Tally& tally)
      : path_(std::move(path)), shownName_(std::move(shownName)), existed_(existed), out_(out), tally_(tally) {}

  ~WorkbookSink() override {
    writer_.reset();
    if (out_) {
      std::error_code ignored;
      std::filesystem::remove(std::filesystem::u8path(path_), ignored);
    }
  }

  FieldWords Words() const override { return FieldWords::People; }

  Result<> Start(const RowFields& fields) override {
    // A sheet has no column past XFD: the input's columns and the check's
    // must fit.
    if (fields.Names().size() > spreadsheet::kMaxColumns) {
      return Failure{checker_texts::TooManyColumnsForWorkbook(shownName_, fields.Names().size())};
    }
    writer_ = std::make_unique<WorkbookWriter>(path_, checker_texts::kRowsSheet, fields.Names(), fields.NumberFields());
    const Result<> started = writer_->Started();
    if (started) return {};
    writer_.reset();
    return Failure{checker_texts::WorkbookProblem(shownName_, started.Error())};
  }

  void Row(std::span<const FieldValue> values, const RowOrigin&, bool good) override {
    cells_.clear();
    for (const FieldValue& value : values) cells_.push_back(value.Text);
    writer_->Row(cells_, !good);
  }

  Result<> Finish() override {
    // A run that went wrong leaves no workbook, and a file that was there as it was.
    if (tally_.Failed()) {
      writer_.reset();
      return Failure{checker_texts::ResultsNotSaved(shownName_, existed_)};
    }
    std::vector<std::pair<std::string, std::string>> lines;
    lines.emplace_back(checker_texts::kSummaryStatus, checker_texts::kSummaryRows);
    for (std::size_t i = 0; i < kStatusCount; ++i) {
      lines.emplace_back(checker_texts::kStatusWords[i], std::to_string(tally_.CountOf(static_cast<RowStatus>(i))));
    }
    lines.emplace_back(checker_texts::kSummaryOkBadDateWords, std::to_string(tally_.OkWithBadDate()));
    lines.emplace_back(checker_texts::kSummaryAll, std::to_string(tally_.Rows()));
    // What the run found by itself: the header row taken, the column.
    for (const std::string& note : tally_.Notes()) lines.emplace_back(checker_texts::kSummaryNote, note);
    writer_->Summary(checker_texts::kSummarySheet, lines);
    const Result<> closed = writer_->Close();
    writer_.reset();
    if (!closed) return Failure{checker_texts::WorkbookProblem(shownName_, closed.Error())};
    if (out_) return CopyToOutput();
    return {};
  }

 private:
  Result<> CopyToOutput() {
    std::ifstream file(std::filesystem::u8path(path_), std::ios::binary);
    std::vector<char> block(1 << 16);
    while (file) {
      file.read(block.data(), static_cast<std::streamsize>(block.size()));
      const std::size_t count = static_cast<std::size_t>(file.gcount());
      if (count > 0 && std::fwrite(block.data(), 1, count, out_) != count) {
        return Failure{checker_texts::WriteError(LastErrorText())};
      }
    }
    if (std::fflush(out_) != 0) return Failure{checker_texts::WriteError(LastErrorText())};
    return {};
  }

  std::string path_;
  std::string shownName_;
  bool existed_;    // a file was there before
  std::FILE* out_;  // standard output, when the workbook goes there
  Tally& tally_;
  std::unique_ptr<WorkbookWriter> writer_;
  std::vector<std::string_view> cells_;
};

}  // namespace

Result<std::unique_ptr<RowSink>> OpenWorkbookSink(const Options& options, std::FILE* out, Tally& tally) {
  if (options.Output) {
    const std::string& name = *options.Output;
    const std::string target = FollowLinks(name);
    const PathKind kind = KindOfPath(target);
    if (kind == PathKind::Directory)
      return Failure{checker_texts::CannotCreate(
          name, checker_texts::SystemFailureWords(checker_texts::SystemFailure::IsDirectory))};
    if (kind == PathKind::Other) return Failure{checker_texts::WorkbookNotToDevice(name)};
    // That no file can be made beside it (no such folder, no permission, a
    // read-only disk) is said now, before the inputs are read, not at the
    // end; the workbook's own staged file comes once its columns are known.
    const StagedFile probe = CreateStagedFile(target);
    if (probe.Utf8Path.empty()) {
      return Failure{checker_texts::CannotCreate(name, checker_texts::CannotStageBeside(probe.SystemMessage))};
    }
    RemoveStagedFile(probe);
    return std::unique_ptr<RowSink>(
        std::make_unique<WorkbookSink>(target, name, kind == PathKind::RegularFile, nullptr, tally));
  }
  // Never to a terminal, where a workbook shows as noise.
  if (StandardOutputIsTerminal()) return Failure{std::string(checker_texts::kWorkbookToTerminal)};
  return std::unique_ptr<RowSink>(std::make_unique<WorkbookSink>(
      Utf8Path(TemporaryPath(".xlsx")), std::string(checker_texts::kStandardOutput), false, out, tally));
}

}  // namespace quenlay::checker
