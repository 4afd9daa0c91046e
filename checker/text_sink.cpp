// The sink of text results: CSV, TSV or JSON Lines, in UTF-8 or GBK, on
// standard output or into a file, written out in large blocks.
#include <algorithm>
#include <optional>
#include <utility>

#include "checker/checker_texts.h"
#include "checker/platform.h"
#include "checker/row_sink.h"
#include "checker/row_writer.h"
#include "checker/tally.h"
#include "checker/text_codec.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace {

constexpr std::size_t kFlushBytes = 1 << 20;
// Rows named one by one when GBK output cannot hold a character.
constexpr std::uint64_t kNamedGbkRows = 10;

// Where the text goes: standard output, a device or pipe named with -o (as
// a stream), or a file written beside its place and put there only when the
// run has ended well.
struct TextOutput {
  std::FILE* Stream = nullptr;
  bool Owned = false;                // the stream is ours to close
  std::optional<StagedFile> Staged;  // the file written in place of Name
  std::string Name;                  // -o as the user gave it
  std::string Target;                // where it goes, links followed
  bool Existed = false;              // a file was there before
};

class TextSink final : public RowSink {
 public:
  TextSink(const Options& options, TextOutput output, Tally& tally)
      : format_(options.Format),
        gbk_(options.ResultEncoding == OutputEncoding::Gbk),
        // Never on a terminal: a person would see it as a stray character.
        byteOrderMark_(options.ByteOrderMark && !IsTerminal(output.Stream)),
        output_(std::move(output)),
        tally_(tally) {}

  ~TextSink() override {
    if (output_.Owned && output_.Stream) std::fclose(output_.Stream);
    if (output_.Staged) RemoveStagedFile(*output_.Staged);
  }

  Result<> Start(const RowFields& fields) override {
    writer_.emplace(format_, text_, fields.Names(), fields.InputColumnCount());
    if (byteOrderMark_) {
      text_.Commit(std::copy(utf8::kByteOrderMark.begin(), utf8::kByteOrderMark.end(), text_.Reserve(3)));
    }
    const std::size_t start = text_.Size();
    writer_->Header();
    ToGbk(start, {}, 1);
    return {};
  }

  void Row(std::span<const FieldValue> values, const RowOrigin& origin, bool) override {
    const std::size_t start = text_.Size();
    writer_->Row(values);
    ToGbk(start, origin.File, origin.Line);
    if (text_.Size() >= kFlushBytes) Flush();
  }

  void Flush() override {
    if (text_.Size() == 0) return;
    if (!WriteText(output_.Stream, text_.View()) && writeError_.empty()) writeError_ = LastErrorText();
    text_.Clear();
  }

  Result<> Finish() override {
    if (gbkRows_ > kNamedGbkRows) tally_.Say(checker_texts::MoreNotInGbk(gbkRows_ - kNamedGbkRows));
    Flush();
    std::FILE* stream = std::exchange(output_.Stream, nullptr);
    if ((std::fflush(stream) != 0 || std::ferror(stream)) && writeError_.empty()) writeError_ = LastErrorText();
    if (output_.Owned && std::fclose(stream) != 0 && writeError_.empty()) writeError_ = LastErrorText();
    if (!writeError_.empty()) return Failure{checker_texts::WriteError(writeError_)};
    if (!output_.Staged) return {};
    const StagedFile staged = *std::exchange(output_.Staged, std::nullopt);
    if (tally_.Failed()) {
      RemoveStagedFile(staged);
      return Failure{checker_texts::ResultsNotSaved(output_.Name, output_.Existed)};
    }
    std::string why;
    if (!ReplaceWithStagedFile(staged, output_.Target, why)) {
      RemoveStagedFile(staged);
      return Failure{checker_texts::CannotCreate(output_.Name, why)};
    }
    return {};
  }

 private:
  // Made GBK, with --output-encoding gbk: the bytes of the output buffer from
  // `start` on, the row `line` of `file`.
  void ToGbk(std::size_t start, std::string_view file, std::uint64_t line) {
    if (!gbk_) return;
    const std::string_view utf8 = text_.View().substr(start);
    if (IsAscii(utf8)) return;
    gbkText_.clear();
    const char32_t missing = AppendGbkFromUtf8Reporting(utf8, gbkText_);
    text_.Truncate(start);
    text_.Commit(std::copy(gbkText_.begin(), gbkText_.end(), text_.Reserve(gbkText_.size())));
    if (missing == 0) return;
    if (++gbkRows_ > kNamedGbkRows) return;
    std::string character;
    utf8::Append(missing, character);
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(missing));
    tally_.Fail(checker_texts::NotInGbk(file.empty() ? std::string_view(checker_texts::kStandardInput) : file, line,
                                        character, codePoint));
  }

  OutputFormat format_;
  bool gbk_;
  bool byteOrderMark_;
  TextOutput output_;
  Tally& tally_;
  OutputBuffer text_;  // rows not yet written out
  std::optional<RowWriter> writer_;
  std::string gbkText_;
  std::uint64_t gbkRows_ = 0;
  std::string writeError_;  // the system's words for the first failed write
};

}  // namespace

Result<std::unique_ptr<RowSink>> OpenSink(const Options& options, std::FILE* out, Tally& tally) {
  if (options.Format == OutputFormat::Xlsx) return OpenWorkbookSink(options, out, tally);
  TextOutput output;
  if (!options.Output) {
    output.Stream = out;
    return std::unique_ptr<RowSink>(std::make_unique<TextSink>(options, std::move(output), tally));
  }
  output.Name = *options.Output;
  output.Target = FollowLinks(output.Name);
  std::string why;
  switch (KindOfPath(output.Target)) {
    case PathKind::Directory:
      return Failure{checker_texts::CannotCreate(
          output.Name, checker_texts::SystemFailureWords(checker_texts::SystemFailure::IsDirectory))};
    case PathKind::Other:  // a device or a pipe: written as a stream
      output.Stream = OpenForWriting(output.Target, why);
      if (!output.Stream) return Failure{checker_texts::CannotCreate(output.Name, why)};
      output.Owned = true;
      return std::unique_ptr<RowSink>(std::make_unique<TextSink>(options, std::move(output), tally));
    case PathKind::RegularFile: output.Existed = true; break;
    case PathKind::Missing: break;
  }
  StagedFile staged = CreateStagedFile(output.Target);
  if (staged.Utf8Path.empty()) {
    return Failure{checker_texts::CannotCreate(output.Name, checker_texts::CannotStageBeside(staged.SystemMessage))};
  }
  output.Stream = OpenStagedFile(staged, why);
  if (!output.Stream) {
    RemoveStagedFile(staged);
    return Failure{checker_texts::CannotCreate(output.Name, why)};
  }
  output.Owned = true;
  output.Staged = std::move(staged);
  return std::unique_ptr<RowSink>(std::make_unique<TextSink>(options, std::move(output), tally));
}

}  // namespace quenlay::checker
