// The rows written out: CSV (RFC 4180), TSV or JSON Lines, in UTF-8; the
// workbook takes the same fields (RowWriter::Fields).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/row_check.h"

namespace quenlay::checker {

enum class OutputFormat { Csv, Tsv, Jsonl, Xlsx };

// The check fields of every row, in their order, and their names. The file
// comes only when several files are checked, what was normalised only when
// asked for; the input's own columns, when they are kept, come first.
enum Field : std::size_t {
  kFile,
  kLine,
  kInput,
  kStatus,
  kMessage,
  kHint,
  kNormalized,
  kNumber18,
  kCheck,
  kProvince,
  kCity,
  kCounty,
  kCountySource,  // the names of the address code, written together
  kSex,
  kBirthDate,
  kDateValid,
};
inline constexpr std::string_view kFieldNames[] = {
    "file",  "line",     "input", "status", "message",       "hint", "normalized", "number18",
    "check", "province", "city",  "county", "county_source", "sex",  "birth_date", "date_valid"};
static_assert(std::size(kFieldNames) == kDateValid + 1);
inline constexpr std::size_t kRegionFieldCount = kCountySource - kProvince + 1;

// Text waiting to be written out, filled through a pointer.
class OutputBuffer {
 public:
  // Room for `bytes` more; write there, then Commit the end of what was written.
  char* Reserve(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(bytes);
    return data_.get() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

  std::string_view View() const { return {data_.get(), size_}; }
  std::size_t Size() const { return size_; }
  void Clear() { size_ = 0; }
  // Drops what was written from `size` on.
  void Truncate(std::size_t size) { size_ = std::min(size, size_); }

 private:
  void Grow(std::size_t bytes);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Which fields the rows have.
struct RowLayout {
  // The names of the input's own columns, written first, in UTF-8.
  std::vector<std::string> InputColumns;
  bool FileField = false;
  bool NormalizedField = false;
};

// Where a row came from.
struct RowSource {
  std::string_view File;  // with RowLayout::FileField
  std::uint64_t Line = 0;
  // The input's own fields in UTF-8, one for each of RowLayout::InputColumns
  // (missing ones are empty, more are left out).
  const std::vector<std::string>* Columns = nullptr;
};

// Appends rows to an output buffer that the caller writes out when it likes.
//   CSV: a field holding a comma, a double quote, CR or LF is put in double
//        quotes, a double quote inside written twice, a NUL written \0;
//        lines end in LF.
//   TSV: backslash, tab, LF, CR and NUL inside a field are written \\ \t \n
//        \r \0; nothing else is changed.
//   In both, a field from the input (its own columns, the input, the file
//   name) that begins with =, +, -, @, a tab, CR or NUL gets a ' before it,
//   so that a spreadsheet program opening the file shows it as text and
//   never runs it as a formula (CSV injection, as OWASP describes it).
//   JSON Lines: one object a line, fields in the same order; line is a
//        number, date_valid true, false or null (when the row has no date),
//        the others strings; control characters, the double quote and the
//        backslash escaped. It is for programs: nothing is prefixed.
// A check field whose name one of the input's columns has already gets the
// prefix "quenlay_", and so do all the others with it (the prefix twice when
// a column has that name too, and so on); in JSON Lines, input
// columns that are unnamed or named twice are named "column_N" (N from 1).
class RowWriter {
 public:
  RowWriter(OutputFormat format, OutputBuffer& out, RowLayout layout = {});

  // The header line of CSV and TSV; nothing for JSON Lines.
  void Header();
  void Row(const RowSource& source, const CheckedRow& row);
  void Row(std::uint64_t line, const CheckedRow& row) { Row(RowSource{{}, line, nullptr}, row); }

  // The names of the fields, and one row's fields, as they stand (for the
  // workbook, whose cells need no quoting); the fields are views into the
  // row, the source and `scratch`.
  const std::vector<std::string>& FieldNames() const { return names_; }
  void Fields(const RowSource& source, const CheckedRow& row, std::vector<std::string_view>& fields,
              std::string& scratch) const;

 private:
  void WriteRegion(const RegionText& region) const;

  OutputFormat format_;
  OutputBuffer& out_;
  RowLayout layout_;
  int regionKey_ = 0;                   // what RegionText::WrittenFormat holds once written for this writer
  std::vector<std::string> names_;      // every field's name: the input's columns, then the check fields
  std::vector<std::string> jsonNames_;  // "\"name\":" for JSON Lines, each written once
};

}  // namespace quenlay::checker
