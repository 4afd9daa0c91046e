// The sources of text inputs: a list of one number a line, and CSV or TSV
// with a header.
#include <functional>

#include "checker/checker_texts.h"
#include "checker/column_choice.h"
#include "checker/input_limits.h"
#include "checker/platform.h"
#include "checker/sources.h"
#include "checker/spreadsheet_limits.h"
#include "checker/tally.h"
#include "checker/text_codec.h"

namespace quenlay::checker {

namespace {

// What every text source ends with: an error of the read, or a file that
// was read to its end shorter than it was when opened.
Result<bool> AtEnd(const BlockInput& input, const InputFile& file, std::optional<std::uint64_t> size) {
  if (input.Failed()) return Failure{checker_texts::ReadError(file.Name(), input.Error())};
  if (size && input.BytesRead() < *size)
    return Failure{checker_texts::FileShrank(file.Name(), *size, input.BytesRead())};
  return false;
}

InputEncoding EncodingOf(const BlockInput& input, const SourceChoice& choice) {
  return input.Utf16() ? InputEncoding::Utf8 : choice.Encoding;
}

class LineSource final : public RowSource {
 public:
  LineSource(InputFile file, BlockInput input, const SourceChoice& choice)
      : file_(std::move(file)),
        size_(RegularFileSize(file_.File())),
        encoding_(EncodingOf(input, choice)),
        reader_(std::move(input)) {}

  InputEncoding Encoding() const override { return encoding_; }

  Result<bool> Next(SourceRow& row) override {
    if (!reader_.Next(line_)) return AtEnd(reader_.Input(), file_, size_);
    row.Line = line_.Line;
    row.Text = line_.Text;
    row.Length = line_.Length;
    return true;
  }

  std::uint64_t BytesRead() const override { return reader_.Input().BytesRead(); }
  std::optional<std::uint64_t> Size() const override { return size_; }

 private:
  InputFile file_;
  std::optional<std::uint64_t> size_;
  InputEncoding encoding_;
  LineReader reader_;
  InputRow line_;
};

class CsvSource final : public RowSource {
 public:
  CsvSource(InputFile file, BlockInput input, const SourceChoice& choice, Tally& tally)
      : file_(std::move(file)),
        size_(RegularFileSize(file_.File())),
        encoding_(EncodingOf(input, choice)),
        keepColumns_(choice.KeepColumns),
        tally_(tally),
        reader_(std::move(input), choice.Delimiter) {
    if (keepColumns_) reader_.KeepFieldBytes(spreadsheet::kMaxCellBytes);
  }

  // Reads the header and finds the entry's column in it.
  Result<> Start(const std::variant<std::size_t, std::string>& column) {
    InputRow row;
    bool wellFormed = true;
    bool fourBytes = false;
    std::uint64_t headerBytes = 0;
    const bool read =
        reader_.Next(CsvReader::kEveryField, row, [&](std::size_t, std::string_view field, std::uint64_t length) {
          headerBytes += field.size();
          if (headerBytes > kMaxKeptRowBytes) return;  // the input fails once the header is read
          header_.emplace_back();
          if (!ToUtf8(field, length, header_.back())) {
            wellFormed = false;
            fourBytes = fourBytes || (encoding_ == InputEncoding::Gbk && HasGb18030FourByteCharacter(field));
          }
        });
    if (!read) {  // an empty input: no header and no rows
      ended_ = true;
      return {};
    }
    haveHeader_ = true;
    if (headerBytes > kMaxKeptRowBytes) return Failure{checker_texts::RowTooLong(file_.Name(), row.Line)};
    // Bytes that are no text in the header or in a field kept get the same
    // hint as a number's: names shown as U+FFFD are as lost as digits, and
    // the numbers of a register are often plain ASCII.
    if (!wellFormed) tally_.BadEncodingAt(file_.Name(), row.Line, fourBytes);
    Result<std::size_t> found = FindColumn(header_, column, file_.Name());
    if (!found) return Failure{found.Error()};
    column_ = *found;
    if (keepColumns_) {
      onField_ = [this](std::size_t index, std::string_view field, std::uint64_t length) {
        KeepField(index, field, length);
      };
    }
    return {};
  }

  const std::vector<std::string>* Header() const override { return haveHeader_ ? &header_ : nullptr; }
  InputEncoding Encoding() const override { return encoding_; }

  Result<bool> Next(SourceRow& row) override {
    if (ended_) return false;
    kept_ = 0;
    keptBytes_ = 0;
    extra_ = false;
    wellFormed_ = true;
    fourBytes_ = false;
    if (!reader_.Next(column_, record_, onField_)) {
      ended_ = true;
      if (reader_.EndedInQuotes()) {
        return Failure{checker_texts::EndedInQuotes(file_.Name(), reader_.QuotedRecordLine())};
      }
      return AtEnd(reader_.Input(), file_, size_);
    }
    if (keptBytes_ > kMaxKeptRowBytes) {
      ended_ = true;
      return Failure{checker_texts::RowTooLong(file_.Name(), record_.Line)};
    }
    if (!wellFormed_) tally_.BadEncodingAt(file_.Name(), record_.Line, fourBytes_);
    for (std::size_t i = kept_; i < fields_.size(); ++i) fields_[i].clear();
    if ((extra_ || reader_.TooManyFields()) && !extraReported_) {
      tally_.Fail(checker_texts::ExtraFields(file_.Name(), record_.Line));
      extraReported_ = true;
    }
    row.Line = record_.Line;
    row.Text = record_.Text;
    row.Length = record_.Length;
    row.Columns = keepColumns_ ? &fields_ : nullptr;
    return true;
  }

  std::uint64_t BytesRead() const override { return reader_.Input().BytesRead(); }
  std::optional<std::uint64_t> Size() const override { return size_; }

 private:
  // A field as UTF-8, what was cut of it marked; false when its bytes were
  // not all text.
  bool ToUtf8(std::string_view field, std::uint64_t length, std::string& out) const {
    out.clear();
    const bool wellFormed = AppendUtf8From(encoding_, field.substr(0, CutLength(encoding_, field, field.size())), out);
    if (length > field.size()) out += checker_texts::CutMark(length);
    return wellFormed;
  }

  void KeepField(std::size_t index, std::string_view field, std::uint64_t length) {
    if (index >= header_.size()) {
      extra_ = extra_ || length > 0;
      return;
    }
    keptBytes_ += field.size();
    if (keptBytes_ > kMaxKeptRowBytes) return;  // the row fails once read
    if (fields_.size() <= index) fields_.resize(index + 1);
    if (!ToUtf8(field, length, fields_[index])) {
      wellFormed_ = false;
      fourBytes_ = fourBytes_ || (encoding_ == InputEncoding::Gbk && HasGb18030FourByteCharacter(field));
    }
    kept_ = index + 1;
  }

  InputFile file_;
  std::optional<std::uint64_t> size_;
  InputEncoding encoding_;
  bool keepColumns_;
  Tally& tally_;
  CsvReader reader_;
  std::vector<std::string> header_;
  bool haveHeader_ = false;
  std::size_t column_ = 0;
  bool ended_ = false;
  std::function<void(std::size_t, std::string_view, std::uint64_t)> onField_;
  InputRow record_;
  std::vector<std::string> fields_;  // the record's own fields in UTF-8
  std::size_t kept_ = 0;             // how many of fields_ the record filled
  std::uint64_t keptBytes_ = 0;
  bool extra_ = false;
  bool extraReported_ = false;
  bool wellFormed_ = true;
  bool fourBytes_ = false;
};

}  // namespace

std::unique_ptr<RowSource> OpenLineSource(InputFile file, BlockInput input, const SourceChoice& choice) {
  return std::make_unique<LineSource>(std::move(file), std::move(input), choice);
}

Result<std::unique_ptr<RowSource>> OpenCsvSource(InputFile file, BlockInput input, const SourceChoice& choice,
                                                 Tally& tally) {
  auto source = std::make_unique<CsvSource>(std::move(file), std::move(input), choice, tally);
  if (Result<> started = source->Start(*choice.Column); !started) return Failure{started.Error()};
  return std::unique_ptr<RowSource>(std::move(source));
}

}  // namespace quenlay::checker
