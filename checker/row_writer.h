// The rows written out as text: CSV (RFC 4180), TSV or JSON Lines, in UTF-8,
// from the values of checker/row_fields.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checker/row_fields.h"

namespace quenlay::checker {

enum class OutputFormat { Csv, Tsv, Jsonl, Xlsx };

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

// Appends rows to an output buffer that the caller writes out when it likes.
//   CSV: a field holding a comma, a double quote, CR or LF is put in double
//        quotes, a double quote inside written twice, a NUL written \0;
//        lines end in LF.
//   TSV: backslash, tab, LF, CR and NUL inside a field are written \\ \t \n
//        \r \0; nothing else is changed.
//   In both, a value from the input (ValueKind::FromInput: its own columns,
//   the input, the file name) that begins with =, +, -, @, a tab, CR or NUL
//   gets a ' before it, so that a spreadsheet program opening the file shows
//   it as text and never runs it as a formula (CSV injection, as OWASP
//   describes it); so does a column's name in the header.
//   JSON Lines: one object a line, fields in the same order; numbers as
//        numbers, truths as true, false or null, the others strings; control
//        characters, the double quote and the backslash escaped. It is for
//        programs: nothing is prefixed. Keys must be unique, so input columns
//        that are unnamed or named twice are named "column_N" (N from 1).
class RowWriter {
 public:
  // `names` are the fields' names, the first `inputColumns` of them the
  // input's own columns (RowFields).
  RowWriter(OutputFormat format, OutputBuffer& out, const std::vector<std::string>& names, std::size_t inputColumns);

  // The header line of CSV and TSV; nothing for JSON Lines.
  void Header();
  // One row: a value for each name.
  void Row(std::span<const FieldValue> values);

 private:
  OutputFormat format_;
  OutputBuffer& out_;
  std::vector<std::string> names_;
  std::size_t inputColumns_;
  std::vector<std::string> jsonKeys_;  // "\"name\":" for JSON Lines, each escaped once
  std::size_t jsonKeyBytes_ = 0;       // their length, all together
};

}  // namespace quenlay::checker
