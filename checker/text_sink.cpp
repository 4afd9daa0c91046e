// The sink of text results: CSV, TSV or JSON Lines, in UTF-8 or GBK, on
// standard output or into a file, written out in large blocks.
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

class TextSink final : public RowSink {
 public:
  TextSink(const Options& options, std::FILE* out, std::FILE* file, Tally& tally)
      : format_(options.Format),
        gbk_(options.ResultEncoding == OutputEncoding::Gbk),
        // Never on a terminal: a person would see it as a stray character.
        byteOrderMark_(options.ByteOrderMark && (file || !IsTerminal(out))),
        out_(file ? file : out),
        file_(file),
        tally_(tally) {}

  ~TextSink() override {
    if (file_) std::fclose(file_);
  }

  Result<> Start(const RowFields& fields) override {
    writer_.emplace(format_, text_, fields.Names(), fields.InputColumnCount());
    if (byteOrderMark_) text_.Commit(std::copy_n("\xEF\xBB\xBF", 3, text_.Reserve(3)));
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
    if (!WriteText(out_, text_.View()) && writeError_.empty()) writeError_ = LastErrorText();
    text_.Clear();
  }

  Result<> Finish() override {
    if (gbkRows_ > kNamedGbkRows) tally_.Say(checker_texts::MoreNotInGbk(gbkRows_ - kNamedGbkRows));
    Flush();
    if ((std::fflush(out_) != 0 || std::ferror(out_)) && writeError_.empty()) writeError_ = LastErrorText();
    if (file_ && std::fclose(file_) != 0 && writeError_.empty()) writeError_ = LastErrorText();
    file_ = nullptr;
    if (!writeError_.empty()) return Failure{checker_texts::WriteError(writeError_)};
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
  std::FILE* out_;
  std::FILE* file_;  // --output, closed at the end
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
  std::FILE* file = nullptr;
  if (options.Output) {
    std::string why;
    file = OpenForWriting(*options.Output, why);
    if (!file) return Failure{checker_texts::CannotCreate(*options.Output, why)};
  }
  return std::unique_ptr<RowSink>(std::make_unique<TextSink>(options, out, file, tally));
}

}  // namespace quenlay::checker
