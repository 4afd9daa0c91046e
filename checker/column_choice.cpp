#include "checker/column_choice.h"

#include <algorithm>
#include <utility>

#include "checker/checker_texts.h"
#include "checker/tally.h"
#include "checker/text_codec.h"
#include "region/digits.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace texts = checker_texts;

namespace {

// Text from the command line, shown and compared as UTF-8: GBK when it is
// no UTF-8 but is GBK; anything else is repaired.
std::string AsUtf8(std::string_view text) {
  std::string utf8;
  if (AppendRepairedUtf8(text, utf8)) return utf8;
  std::string fromGbk;
  if (AppendUtf8FromGbk(text, fromGbk)) return fromGbk;
  return utf8;
}

// The columns of `row` whose name is `key` (a HeaderKey).
std::vector<std::size_t> ColumnsNamed(const LookedAtRow& row, std::string_view key) {
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < row.Cells.size(); ++i) {
    if (!key.empty() && HeaderKey(row.Cells[i]) == key) columns.push_back(i);
  }
  return columns;
}

// Where the header is to be looked for: the row the user named, or the
// first rows.
Result<std::pair<std::size_t, std::size_t>> HeaderRange(const std::vector<LookedAtRow>& rows,
                                                        const ColumnRequest& request, bool wholeInput,
                                                        std::string_view file) {
  if (!request.HeaderRow) return std::pair<std::size_t, std::size_t>(0, std::min(rows.size(), kHeaderSearchRows));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Line == *request.HeaderRow) return std::pair<std::size_t, std::size_t>(i, i + 1);
    if (rows[i].Line > *request.HeaderRow) break;
  }
  return Failure{texts::NoHeaderRow(file, *request.HeaderRow, rows.empty() ? 0 : rows.back().Line, wholeInput)};
}

// The cells of a row that hold something besides spaces.
std::size_t FilledCells(const LookedAtRow& row) {
  return static_cast<std::size_t>(std::count_if(row.Cells.begin(), row.Cells.end(),
                                                [](const std::string& cell) { return !HeaderKey(cell).empty(); }));
}

// The row of [first, end) that looks most like a header, for a message of
// a column not found: the first with the most cells filled (a title above
// the header fills one).
std::size_t LikelyHeader(const std::vector<LookedAtRow>& rows, std::size_t first, std::size_t end) {
  std::size_t likely = first;
  std::size_t most = 0;
  for (std::size_t row = first; row < end; ++row) {
    if (const std::size_t filled = FilledCells(rows[row]); filled > most) most = filled, likely = row;
  }
  return likely;
}

}  // namespace

std::string HeaderKey(std::string_view name) {
  std::string key;
  for (std::size_t at = 0; at < name.size();) {
    const utf8::Step step = utf8::Next(name, at);
    const char32_t c = step.codePoint;
    const bool space = step.wellFormed && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000 ||
                                           c == 0xA0 || c == '\v' || c == '\f');
    if (!space) key.append(name.substr(at, step.length));
    at += step.length;
  }
  return key;
}

bool LooksLikeIdNumber(std::string_view text) {
  std::size_t digits = 0;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    const utf8::Step step = utf8::Next(text, at);
    at += step.length;
    if (step.codePoint == ' ' || step.codePoint == 0x3000) continue;
    ++characters;
    if (IsDigit(static_cast<char>(step.codePoint < 0x80 ? step.codePoint : 0))) ++digits;
  }
  return digits >= 15 && characters <= 20;
}

Result<ColumnPick> PickColumn(const std::vector<LookedAtRow>& rows, bool wholeInput, const ColumnRequest& request,
                              std::string_view file, std::string_view where) {
  const Result<std::pair<std::size_t, std::size_t>> range = HeaderRange(rows, request, wholeInput, file);
  if (!range) return Failure{range.Error()};
  const auto [first, end] = *range;
  ColumnPick pick;
  const auto headerAt = [&](std::size_t row) {
    pick.Header = row;
    if (row > 0) pick.Notes.push_back(texts::HeaderRowTaken(file, rows[row].Line, row));
  };

  if (request.Column) {
    if (const std::size_t* number = std::get_if<std::size_t>(&*request.Column)) {
      // By number: the header is the row named, or the first.
      const std::size_t width = first < rows.size() ? rows[first].Cells.size() : 0;
      if (*number > width)
        return Failure{texts::ColumnBeyondHeader(file, *number, width, request.HeaderRow.has_value())};
      headerAt(first);
      pick.Column = *number - 1;
      return pick;
    }
    // By name: the first row that holds it.
    const std::string wanted = AsUtf8(std::get<std::string>(*request.Column));
    for (std::size_t row = first; row < end; ++row) {
      const std::vector<std::size_t> columns = ColumnsNamed(rows[row], HeaderKey(wanted));
      if (columns.empty()) continue;
      headerAt(row);
      pick.Column = columns.front();
      if (columns.size() > 1) pick.Notes.push_back(texts::NameTwice(file, wanted, columns));
      return pick;
    }
    const std::size_t shown = LikelyHeader(rows, first, end);
    return Failure{texts::NoSuchColumn(file, wanted, end - first, rows[shown].Line, rows[shown].Cells, where)};
  }

  // Found by itself: a column with one of the usual names, the likeliest
  // name first, in the first row that has one of them.
  for (std::size_t row = first; row < end; ++row) {
    for (const std::string_view name : texts::kUsualColumnNames) {
      const std::vector<std::size_t> columns = ColumnsNamed(rows[row], HeaderKey(name));
      if (columns.empty()) continue;
      headerAt(row);
      pick.Column = columns.front();
      pick.Notes.push_back(texts::ColumnFoundByName(file, pick.Column, rows[row].Cells[pick.Column]));
      if (columns.size() > 1) pick.Notes.push_back(texts::NameTwice(file, std::string(name), columns));
      return pick;
    }
  }
  // Else the one column whose cells mostly look like ID numbers, in the rows
  // after the header's place (the named row, or the first).
  std::vector<std::size_t> looking, filled;
  for (std::size_t row = first + 1; row < rows.size() && row <= first + kContentRows; ++row) {
    const std::vector<std::string>& cells = rows[row].Cells;
    if (looking.size() < cells.size()) looking.resize(cells.size()), filled.resize(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (HeaderKey(cells[c]).empty()) continue;
      ++filled[c];
      if (LooksLikeIdNumber(cells[c])) ++looking[c];
    }
  }
  std::vector<std::size_t> candidates;
  for (std::size_t c = 0; c < looking.size(); ++c) {
    if (looking[c] > 0 && 2 * looking[c] > filled[c]) candidates.push_back(c);
  }
  if (candidates.size() != 1) {
    const std::size_t shown = LikelyHeader(rows, first, end);
    return Failure{texts::ColumnNotClear(file, rows[shown].Line, rows[shown].Cells, where)};
  }
  pick.Column = candidates.front();
  const auto cell = [&](std::size_t row) {
    return pick.Column < rows[row].Cells.size() ? std::string_view(rows[row].Cells[pick.Column]) : std::string_view();
  };
  // The header is the row named, or one of the rows above the first
  // number; none when the numbers begin at once. Above the first number
  // may stand a title, notes, the header and rows whose number is missing
  // or no number: the header is the row that names the column (its cell
  // holds something) with the most cells filled, the first of such rows.
  // A title fills one cell; a row without a number is data and is checked.
  std::size_t firstNumber = first;
  while (!request.HeaderRow && firstNumber < end && !LooksLikeIdNumber(cell(firstNumber))) ++firstNumber;
  if (request.HeaderRow) {
    headerAt(first);
  } else if (firstNumber > first && firstNumber < end) {
    std::size_t header = first;
    std::pair<bool, std::size_t> best(false, 0);
    for (std::size_t row = first; row < firstNumber; ++row) {
      const std::pair<bool, std::size_t> score(!HeaderKey(cell(row)).empty(), FilledCells(rows[row]));
      if (score > best) best = score, header = row;
    }
    headerAt(header);
  }
  pick.Notes.push_back(
      texts::ColumnFoundByContent(file, pick.Column, pick.Header.has_value(), pick.Header ? cell(*pick.Header) : ""));
  return pick;
}

std::size_t RowsToLookAt(const ColumnRequest& request) {
  return static_cast<std::size_t>(std::max<std::uint64_t>(kHeaderSearchRows, request.HeaderRow.value_or(0)) +
                                  kContentRows);
}

Result<std::size_t> TableColumns::Pick(std::vector<LookedAtRow>& rows, bool wholeInput, const ColumnRequest& request,
                                       std::string_view file, std::string_view where, bool keepColumns, Tally& tally) {
  Result<ColumnPick> pick = PickColumn(rows, wholeInput, request, file, where);
  if (!pick) return Failure{pick.Error()};
  for (const std::string& note : pick->Notes) tally.Note(note);
  Column = pick->Column;
  HaveHeader = pick->Header.has_value();
  if (HaveHeader) Header = std::move(rows[*pick->Header].Cells);
  // Without a header, no column has a name to be written under.
  Width = keepColumns && HaveHeader ? Header.size() : 0;
  return HaveHeader ? *pick->Header + 1 : 0;
}

}  // namespace quenlay::checker
