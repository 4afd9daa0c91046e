// The sources of text inputs: a list of one number a line, and CSV or TSV
// with a header.
#include <algorithm>
#include <deque>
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
        utf16_(input.Utf16()),
        reader_(std::move(input)) {}

  InputEncoding Encoding() const override { return encoding_; }
  bool FromUtf16() const override { return utf16_; }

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
  bool utf16_;
  LineReader reader_;
  InputRow line_;
};

class CsvSource final : public RowSource {
 public:
  CsvSource(InputFile file, BlockInput input, const SourceChoice& choice, Tally& tally)
      : file_(std::move(file)),
        size_(RegularFileSize(file_.File())),
        encoding_(EncodingOf(input, choice)),
        utf16_(input.Utf16()),
        keepColumns_(choice.KeepColumns),
        tally_(tally),
        reader_(std::move(input), choice.Delimiter) {
    if (keepColumns_) reader_.KeepFieldBytes(spreadsheet::kKeptCellBytes);
  }

  // Reads the first records, as many as it takes to find the header and
  // the entry's column; they are handed out again as rows after it.
  Result<> Start(const ColumnRequest& request) {
    const std::size_t wanted = RowsToLookAt(request);
    std::vector<LookedAtRow> rows;
    std::uint64_t bytes = 0;
    bool wholeInput = false;
    while (pending_.size() < wanted && bytes <= kMaxKeptRowBytes) {
      Record record;
      std::uint64_t recordBytes = 0;
      if (!reader_.Next(CsvReader::kEveryField, record.Line,
                        [&](std::size_t, std::string_view field, std::uint64_t length) {
                          recordBytes += field.size();
                          if (recordBytes > kMaxKeptRowBytes) return;  // fails below, once read
                          record.Fields.emplace_back(field);
                          record.Lengths.push_back(length);
                        })) {
        wholeInput = true;
        break;
      }
      if (recordBytes > kMaxKeptRowBytes) {
        Failure tooLong{checker_texts::RowTooLong(file_.Name(), record.Line.Line)};
        if (rows.empty()) return tooLong;
        tooLong_ = std::move(tooLong);  // the rows before it are checked first
        break;
      }
      bytes += recordBytes;
      LookedAtRow& row = rows.emplace_back();
      row.Line = record.Line.Line;
      for (std::size_t i = 0; i < record.Fields.size(); ++i) {
        ToUtf8(record.Fields[i], record.Lengths[i], row.Cells.emplace_back());
      }
      pending_.push_back(std::move(record));
    }
    if (rows.empty()) return {};  // an empty input: no header and no rows
    const Result<std::size_t> above = table_.Pick(rows, wholeInput, request, file_.Name(), {}, keepColumns_, tally_);
    if (!above) return Failure{above.Error()};
    if (table_.HaveHeader) {
      // Bytes that are no text in the header or in a field kept get the same
      // hint as a number's: names shown as U+FFFD are as lost as digits, and
      // the numbers of a register are often plain ASCII.
      const Record& header = pending_[*above - 1];
      if (!WellFormed(header)) tally_.BadEncodingAt(file_.Name(), header.Line.Line, FourBytes(header), utf16_);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(*above));
    onField_ = [this](std::size_t index, std::string_view field, std::uint64_t length) {
      KeepField(index, field, length);
    };
    return {};
  }

  const std::vector<std::string>* Header() const override { return table_.HaveHeader ? &table_.Header : nullptr; }
  InputEncoding Encoding() const override { return encoding_; }
  bool FromUtf16() const override { return utf16_; }

  Result<bool> Next(SourceRow& row) override {
    if (ended_) return false;
    kept_ = 0;
    keptBytes_ = 0;
    extra_ = false;
    wellFormed_ = true;
    fourBytes_ = false;
    if (!pending_.empty()) {
      // A record read while the header was looked for.
      current_ = std::move(pending_.front());
      pending_.pop_front();
      for (std::size_t i = 0; i < current_.Fields.size(); ++i) KeepField(i, current_.Fields[i], current_.Lengths[i]);
      record_ = current_.Line;
      const bool has = table_.Column < current_.Fields.size();
      record_.Text = has ? std::string_view(current_.Fields[table_.Column]) : std::string_view();
      record_.Length = has ? current_.Lengths[table_.Column] : 0;
    } else if (tooLong_) {
      ended_ = true;
      return *tooLong_;
    } else if (!reader_.Next(table_.Column, record_, table_.Width > 0 ? onField_ : kNoFields)) {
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
    if (!wellFormed_) tally_.BadEncodingAt(file_.Name(), record_.Line, fourBytes_, utf16_);
    for (std::size_t i = kept_; i < fields_.size(); ++i) fields_[i].clear();
    if ((extra_ || reader_.TooManyFields()) && !extraReported_) {
      tally_.Fail(checker_texts::ExtraFields(file_.Name(), record_.Line));
      extraReported_ = true;
    }
    row.Line = record_.Line;
    row.Text = record_.Text;
    row.Length = record_.Length;
    row.Columns = table_.Width > 0 ? &fields_ : nullptr;
    return true;
  }

  std::uint64_t BytesRead() const override { return reader_.Input().BytesRead(); }
  std::optional<std::uint64_t> Size() const override { return size_; }

 private:
  // A record read ahead: its fields' first bytes and whole lengths.
  struct Record {
    InputRow Line;
    std::vector<std::string> Fields;
    std::vector<std::uint64_t> Lengths;
  };
  inline static const std::function<void(std::size_t, std::string_view, std::uint64_t)> kNoFields;

  // A field as UTF-8, what was cut of it marked; false when its bytes were
  // not all text.
  bool ToUtf8(std::string_view field, std::uint64_t length, std::string& out) const {
    out.clear();
    if (length == field.size()) return AppendUtf8From(encoding_, field, out);
    // Kept in part: up to the last whole character within what a cell
    // holds, and the mark of what was cut.
    const std::size_t whole = CutLength(encoding_, field, spreadsheet::kMaxCellBytes);
    const bool wellFormed = AppendUtf8From(encoding_, field.substr(0, whole), out);
    out += checker_texts::CutMark(length);
    return wellFormed;
  }

  bool WellFormed(const Record& record) const {
    std::string scratch;
    for (std::size_t i = 0; i < record.Fields.size(); ++i) {
      if (!ToUtf8(record.Fields[i], record.Lengths[i], scratch)) return false;
    }
    return true;
  }
  bool FourBytes(const Record& record) const {
    if (encoding_ != InputEncoding::Gbk) return false;
    for (const std::string& field : record.Fields) {
      if (HasGb18030FourByteCharacter(field)) return true;
    }
    return false;
  }

  void KeepField(std::size_t index, std::string_view field, std::uint64_t length) {
    if (index >= table_.Width) {
      extra_ = extra_ || (table_.Width > 0 && length > 0);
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
  bool utf16_;
  bool keepColumns_;
  Tally& tally_;
  CsvReader reader_;
  TableColumns table_;
  bool ended_ = false;
  std::deque<Record> pending_;      // records read ahead, not yet handed out
  std::optional<Failure> tooLong_;  // a record read ahead beyond the bytes a row may keep
  Record current_;                  // the record handed out last, when it was read ahead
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
  if (Result<> started = source->Start(ColumnRequest{choice.Column, choice.HeaderRow}); !started) {
    return Failure{started.Error()};
  }
  return std::unique_ptr<RowSource>(std::move(source));
}

}  // namespace quenlay::checker
