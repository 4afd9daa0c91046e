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
#include "checker/workbook_reader.h"

#include <filesystem>
#include <fstream>
#include <random>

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

// A copy of standard input, which a workbook reader cannot read out of
// order, in a temporary file removed with it.
class Spooled {
 public:
  ~Spooled() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove(path_, ignored);
  }
  Result<std::string> Copy(BlockInput& input, const std::string& name) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("quenlay-check-" + std::to_string(random()) + std::to_string(random()) + ".xlsx");
    std::ofstream copy(path_, std::ios::binary);
    do {
      copy.write(input.Data() + input.pos, static_cast<std::streamsize>(input.end - input.pos));
      input.pos = input.end;
    } while (input.Refill());
    copy.close();
    if (!copy) return Failure{checker_texts::CannotSpool(name, LastErrorText())};
    const std::u8string text = path_.u8string();
    return std::string(text.begin(), text.end());
  }

 private:
  std::filesystem::path path_;
};

class WorkbookSource final : public RowSource {
 public:
  WorkbookSource(InputFile file, std::unique_ptr<Spooled> spool, const SourceChoice& choice, Tally& tally)
      : file_(std::move(file)), spool_(std::move(spool)), keepColumns_(choice.KeepColumns), tally_(tally) {}

  Result<> Start(const std::string& path, const SourceChoice& choice) {
    const auto problem = [this](const std::string& why) {
      return Failure{checker_texts::WorkbookProblem(file_.Name(), why)};
    };
    const std::variant<std::size_t, std::string> sheet = choice.Sheet.value_or(std::size_t{1});
    if (!reader_.Open(path) || !reader_.SelectSheet(sheet)) return problem(reader_.Error());
    // The first rows, as many as it takes to find the header and the
    // entry's column; they are handed out again as rows after it.
    const ColumnRequest request{choice.Column, choice.HeaderRow};
    const std::size_t wanted = static_cast<std::size_t>(
        std::max<std::uint64_t>(kHeaderSearchRows, request.HeaderRow.value_or(0)) + kContentRows);
    std::vector<LookedAtRow> rows;
    std::uint64_t bytes = 0;
    while (pending_.size() < wanted && bytes <= kMaxKeptRowBytes) {
      SheetRow& sheetRow = pending_.emplace_back();
      const Result<bool> read = ReadRow(sheetRow);
      if (!read) return problem(read.Error());
      if (!*read) {
        pending_.pop_back();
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
    Result<ColumnPick> pick = PickColumn(rows, request, file_.Name(), SheetsSaid(sheet));
    if (!pick) return Failure{pick.Error()};
    for (const std::string& note : pick->Notes) tally_.Say(note);
    column_ = pick->Column;
    if (pick->Header) {
      header_ = std::move(rows[*pick->Header].Cells);
      haveHeader_ = true;
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(*pick->Header) + 1);
    }
    // Without a header, no column has a name to be written under.
    width_ = keepColumns_ && haveHeader_ ? header_.size() : 0;
    return {};
  }

  const std::vector<std::string>* Header() const override { return haveHeader_ ? &header_ : nullptr; }
  InputEncoding Encoding() const override { return InputEncoding::Utf8; }

  Result<bool> Next(SourceRow& row) override {
    if (ended_) return false;
    if (!pending_.empty()) {
      row_ = std::move(pending_.front());  // a row read while the header was looked for
      pending_.pop_front();
    } else {
      const Result<bool> read = ReadRow(row_);
      if (!read || !*read) {
        ended_ = true;
        if (!read) return Failure{checker_texts::WorkbookProblem(file_.Name(), read.Error())};
        return false;
      }
    }
    fields_.resize(width_);
    bool extra = false;
    for (std::size_t i = 0; i < row_.Cells.size(); ++i) {
      const Cell& cell = row_.Cells[i];
      if (i < width_) {
        fields_[i] = cell.Text;
        if (cell.Length > cell.Text.size()) fields_[i] += checker_texts::CutMark(cell.Length);
      } else {
        extra = extra || (width_ > 0 && cell.Kind != CellKind::Empty);
      }
    }
    for (std::size_t i = row_.Cells.size(); i < width_; ++i) fields_[i].clear();
    if (extra && !extraReported_) {
      tally_.Fail(checker_texts::ExtraFields(file_.Name(), row_.Number));
      extraReported_ = true;
    }
    static const Cell kEmpty;
    const Cell& cell = column_ < row_.Cells.size() ? row_.Cells[column_] : kEmpty;
    row.Line = row_.Number;
    row.Text = cell.Text;
    row.Length = std::max<std::uint64_t>(cell.Length, cell.Text.size());
    row.Stored = Stored(cell.Kind);
    row.Columns = width_ > 0 ? &fields_ : nullptr;
    return true;
  }

  std::uint64_t BytesRead() const override { return 0; }
  std::optional<std::uint64_t> Size() const override { return std::nullopt; }

 private:
  // Which sheet was read, and the others there are, for a message.
  std::string SheetsSaid(const std::variant<std::size_t, std::string>& sheet) const {
    const std::vector<std::string>& names = reader_.SheetNames();
    std::string read;
    if (const std::size_t* number = std::get_if<std::size_t>(&sheet)) {
      read = *number - 1 < names.size() ? names[*number - 1] : std::string();
    } else {
      read = std::get<std::string>(sheet);
    }
    std::vector<std::string> others;
    for (const std::string& name : names) {
      if (name != read) others.push_back(name);
    }
    return checker_texts::SheetsRead(read, others);
  }

  // The next row with its cells as they are shown: a date as a date, a
  // formula without a value kept as its formula.
  Result<bool> ReadRow(SheetRow& row) {
    if (!reader_.NextRow(row)) {
      if (!reader_.Error().empty()) return Failure{reader_.Error()};
      return false;
    }
    for (Cell& cell : row.Cells) {
      if (cell.Kind == CellKind::Formula && cell.Text.empty() && !cell.Formula.empty()) {
        cell.Text = "=" + cell.Formula;
        cell.Length = cell.Text.size();
      } else if (cell.Kind == CellKind::Date) {
        cell.Text = DateText(cell.Text, reader_.Dates1904());
        cell.Length = cell.Text.size();
      }
    }
    return true;
  }

  InputFile file_;
  std::unique_ptr<Spooled> spool_;
  bool keepColumns_;
  Tally& tally_;
  WorkbookReader reader_;
  std::vector<std::string> header_;
  bool haveHeader_ = false;
  std::size_t column_ = 0;
  std::size_t width_ = 0;  // columns passed through
  bool ended_ = false;
  std::deque<SheetRow> pending_;  // rows read ahead, not yet handed out
  SheetRow row_;
  std::vector<std::string> fields_;
  bool extraReported_ = false;
};

}  // namespace

Result<std::unique_ptr<RowSource>> OpenWorkbookSource(InputFile file, BlockInput& input, const SourceChoice& choice,
                                                      Tally& tally) {
  std::unique_ptr<Spooled> spool;
  std::string path = file.Name();
  if (file.StandardInput()) {
    spool = std::make_unique<Spooled>();
    Result<std::string> copied = spool->Copy(input, file.Name());
    if (!copied) return Failure{copied.Error()};
    path = *copied;
  }
  auto source = std::make_unique<WorkbookSource>(std::move(file), std::move(spool), choice, tally);
  if (Result<> started = source->Start(path, choice); !started) return Failure{started.Error()};
  return std::unique_ptr<RowSource>(std::move(source));
}

}  // namespace quenlay::checker
