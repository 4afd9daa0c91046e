// The source of a workbook input: the rows of one sheet, through the
// workbook reader (checker/workbook/).
#include <algorithm>
#include <deque>

#include "checker/checker_texts.h"
#include "checker/column_choice.h"
#include "checker/input_limits.h"
#include "checker/platform.h"
#include "checker/sources.h"
#include "checker/tally.h"
#include "checker/workbook/workbook_reader.h"

namespace quenlay::checker {

namespace {

StoredAs Stored(CellKind kind) {
  switch (kind) {
    case CellKind::Number: return StoredAs::Number;
    case CellKind::Date: return StoredAs::Date;
    case CellKind::Formula: return StoredAs::Formula;
    default: return StoredAs::Text;
  }
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using SpoolFile = std::unique_ptr<std::FILE, FileCloser>;

// A copy of an input that cannot be read out of order (standard input, a
// pipe), in the platform's temporary file: made for this program alone,
// readable by its user only, and gone when it is closed or the program
// ends, however it ends.
Result<SpoolFile> Spool(BlockInput& input, const std::string& name) {
  std::string why;
  SpoolFile spool(OpenTemporaryFile(why));
  if (!spool) return Failure{checker_texts::CannotSpool(name, why)};
  do {
    const std::size_t count = input.end - input.pos;
    if (count > 0 && std::fwrite(input.Data() + input.pos, 1, count, spool.get()) != count) {
      return Failure{checker_texts::CannotSpool(name, LastErrorText())};
    }
    input.pos = input.end;
  } while (input.Refill());
  if (input.Failed()) return Failure{checker_texts::ReadError(name, input.Error())};
  if (std::fflush(spool.get()) != 0 || !SeekFile(spool.get(), 0, SEEK_SET)) {
    return Failure{checker_texts::CannotSpool(name, LastErrorText())};
  }
  return spool;
}

class WorkbookSource final : public RowSource {
 public:
  WorkbookSource(InputFile file, SpoolFile spool, const SourceChoice& choice, Tally& tally)
      : file_(std::move(file)), spool_(std::move(spool)), keepColumns_(choice.KeepColumns), tally_(tally) {}

  Result<> Start(const SourceChoice& choice) {
    const auto problem = [this](const std::string& why) {
      return Failure{checker_texts::WorkbookProblem(file_.Name(), why)};
    };
    const std::variant<std::size_t, std::string> sheet = choice.Sheet.value_or(std::size_t{1});
    if (Result<> opened = reader_.Open(spool_ ? spool_.get() : file_.File()); !opened) return problem(opened.Error());
    if (Result<> selected = reader_.SelectSheet(sheet); !selected) return problem(selected.Error());
    sheetName_ = SheetName(sheet);
    // The first rows, as many as it takes to find the header and the
    // entry's column; they are handed out again as rows after it.
    const ColumnRequest request{choice.Column, choice.HeaderRow};
    const std::size_t wanted = RowsToLookAt(request);
    std::vector<LookedAtRow> rows;
    std::uint64_t bytes = 0;
    bool wholeInput = false;
    while (pending_.size() < wanted && bytes <= kMaxKeptRowBytes) {
      SheetRow& sheetRow = pending_.emplace_back();
      const Result<bool> read = reader_.NextRow(sheetRow);
      if (!read) return problem(read.Error());
      if (!*read) {
        pending_.pop_back();
        wholeInput = true;
        break;
      }
      LookedAtRow& row = rows.emplace_back();
      row.Line = sheetRow.Number;
      for (const Cell& cell : sheetRow.Cells) {
        row.Cells.push_back(cell.Text);
        bytes += cell.Text.size();
      }
    }
    if (rows.empty()) return {};  // an empty sheet: no header and no rows
    const Result<std::size_t> above =
        table_.Pick(rows, wholeInput, request, file_.Name(), SheetsSaid(sheet), keepColumns_, tally_);
    if (!above) return Failure{above.Error()};
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(*above));
    return {};
  }

  const std::vector<std::string>* Header() const override { return table_.HaveHeader ? &table_.Header : nullptr; }
  InputEncoding Encoding() const override { return InputEncoding::Utf8; }

  Result<bool> Next(SourceRow& row) override {
    if (ended_) return false;
    if (!pending_.empty()) {
      row_ = std::move(pending_.front());  // a row read while the header was looked for
      pending_.pop_front();
    } else {
      const Result<bool> read = reader_.NextRow(row_);
      if (!read || !*read) {
        ended_ = true;
        if (!read) return Failure{checker_texts::WorkbookProblem(file_.Name(), read.Error())};
        return false;
      }
    }
    fields_.resize(table_.Width);
    bool extra = false;
    for (std::size_t i = 0; i < row_.Cells.size(); ++i) {
      const Cell& cell = row_.Cells[i];
      if (i < table_.Width) {
        fields_[i] = cell.Text;
        if (cell.Length > cell.Text.size()) fields_[i] += checker_texts::CutMark(cell.Length);
      } else {
        extra = extra || (table_.Width > 0 && cell.Kind != CellKind::Empty);
      }
    }
    for (std::size_t i = row_.Cells.size(); i < table_.Width; ++i) fields_[i].clear();
    if (extra && !extraReported_) {
      tally_.Fail(checker_texts::ExtraFields(file_.Name(), row_.Number));
      extraReported_ = true;
    }
    static const Cell kEmpty;
    const Cell& cell = table_.Column < row_.Cells.size() ? row_.Cells[table_.Column] : kEmpty;
    row.Line = row_.Number;
    row.Text = cell.Text;
    row.Length = std::max<std::uint64_t>(cell.Length, cell.Text.size());
    row.Stored = Stored(cell.Kind);
    row.Columns = table_.Width > 0 ? &fields_ : nullptr;
    return true;
  }

  std::string Where() const override { return checker_texts::SheetWhere(sheetName_); }
  std::uint64_t BytesRead() const override { return reader_.SheetProgress().Read; }
  std::optional<std::uint64_t> Size() const override { return reader_.SheetProgress().Total; }

 private:
  // The name of the sheet chosen by its name or number.
  std::string SheetName(const std::variant<std::size_t, std::string>& sheet) const {
    const std::vector<std::string>& names = reader_.SheetNames();
    if (const std::size_t* number = std::get_if<std::size_t>(&sheet)) {
      return *number - 1 < names.size() ? names[*number - 1] : std::string();
    }
    return std::get<std::string>(sheet);
  }

  // Which sheet was read, and the others there are, for a message.
  std::string SheetsSaid(const std::variant<std::size_t, std::string>& sheet) const {
    const std::string read = SheetName(sheet);
    std::vector<std::string> others;
    for (const std::string& name : reader_.SheetNames()) {
      if (name != read) others.push_back(name);
    }
    return checker_texts::SheetsRead(read, others);
  }

  InputFile file_;
  SpoolFile spool_;  // the copy read in place of a file that cannot be read out of order
  bool keepColumns_;
  Tally& tally_;
  WorkbookReader reader_;
  TableColumns table_;
  std::string sheetName_;  // the sheet read
  bool ended_ = false;
  std::deque<SheetRow> pending_;  // rows read ahead, not yet handed out
  SheetRow row_;
  std::vector<std::string> fields_;
  bool extraReported_ = false;
};

}  // namespace

Result<std::unique_ptr<RowSource>> OpenWorkbookSource(InputFile file, BlockInput& input, const SourceChoice& choice,
                                                      Tally& tally) {
  SpoolFile spool;
  if (!RegularFileSize(file.File())) {
    Result<SpoolFile> spooled = Spool(input, file.Name());
    if (!spooled) return Failure{spooled.Error()};
    spool = std::move(*spooled);
  }
  auto source = std::make_unique<WorkbookSource>(std::move(file), std::move(spool), choice, tally);
  if (Result<> started = source->Start(choice); !started) return Failure{started.Error()};
  return std::unique_ptr<RowSource>(std::move(source));
}

}  // namespace quenlay::checker
