// The rows written out: CSV (RFC 4180), TSV or JSON Lines, always UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "checker/row_check.h"

namespace quenlay::checker {

enum class OutputFormat { Csv, Tsv, Jsonl };

// The fields of every row, in their order, and their names.
enum Field : std::size_t {
  kLine,
  kInput,
  kStatus,
  kMessage,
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
inline constexpr std::string_view kFieldNames[] = {"line",  "input",      "status",    "message", "number18",
                                                   "check", "province",   "city",      "county",  "county_source",
                                                   "sex",   "birth_date", "date_valid"};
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

 private:
  void Grow(std::size_t bytes);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Appends rows to an output buffer that the caller writes out when it likes.
//   CSV: a field holding a comma, a double quote, CR or LF is put in double
//        quotes, a double quote inside written twice; lines end in LF.
//   TSV: backslash, tab, LF, CR and NUL inside a field are written \\ \t \n
//        \r \0; nothing else is changed.
//   JSON Lines: one object a line, fields in the same order; line is a
//        number, date_valid true, false or null (when the row has no date),
//        the others strings; control characters, the double quote and the
//        backslash escaped.
class RowWriter {
 public:
  RowWriter(OutputFormat format, OutputBuffer& out) : format_(format), out_(out) {}

  // The header line of CSV and TSV; nothing for JSON Lines.
  void Header();
  void Row(std::uint64_t line, const CheckedRow& row);

 private:
  OutputFormat format_;
  OutputBuffer& out_;
};

}  // namespace quenlay::checker
