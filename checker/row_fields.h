// The fields of a row of results: the input's own columns, then the check
// fields. Each check field is named and filled in one place, the table in
// row_fields.cpp; every output (CSV, TSV, JSON Lines, the workbook) walks the
// same values, so a new field is added there and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/row_check.h"

namespace quenlay::checker {

// How a value is written.
enum class ValueKind : unsigned char {
  FromInput,  // text that came from the input: escaped, and kept from being run as a formula
  Text,       // the program's text: escaped where the format needs it
  Plain,      // text that no format needs to escape (IsPlainText holds for it)
  Number,     // digits: a number in JSON Lines and in a workbook
  Truth,      // "true", "false", or empty for none: true, false or null in JSON Lines
};

struct FieldValue {
  std::string_view Text;
  ValueKind Kind = ValueKind::Text;
};

// Which fields the rows have: the input's own columns (their names in
// UTF-8, written first), the file only when several files are checked, what
// was normalised only when asked for.
struct RowLayout {
  std::vector<std::string> InputColumns;
  bool FileField = false;
  bool NormalizedField = false;
};

// Where a row came from.
struct RowOrigin {
  std::string_view File;  // as it is shown
  std::uint64_t Line = 0;
  // The input's own fields in UTF-8, one for each of RowLayout::InputColumns
  // (missing ones are empty, more are left out); nullptr when none are kept.
  const std::vector<std::string>* Columns = nullptr;
};

// Whose words the check fields' names and values are: the keys programs
// read (CSV, TSV, JSON Lines), or the words of a workbook for people
// (checker/result_words.h).
enum class FieldWords { Program, People };

// The names and values of the fields of a layout. A check field whose name
// one of the input's columns has already gets the prefix "quenlay_" ("检查"
// for people), and so do all the others with it (the prefix twice when a
// column has that name too, and so on), so that no name comes twice.
class RowFields {
 public:
  explicit RowFields(RowLayout layout, FieldWords words = FieldWords::Program);

  // The fields' names, the input's columns first, as they are written.
  const std::vector<std::string>& Names() const { return names_; }
  std::size_t InputColumnCount() const { return inputColumns_; }
  // Which fields hold numbers (the line's), in the order of Names().
  const std::vector<bool>& NumberFields() const { return numbers_; }

  // The values of one row, in the order of Names(): views into the origin,
  // the row and this object, valid until the next call.
  const std::vector<FieldValue>& Values(const RowOrigin& origin, const CheckedRow& row);

 private:
  FieldWords words_;
  std::size_t inputColumns_;
  std::vector<std::size_t> checkFields_;  // the check fields present, as indexes into the table
  std::uint32_t present_ = 0;             // the same, a bit for each place in the table
  std::vector<std::string> names_;
  std::vector<bool> numbers_;
  std::vector<FieldValue> values_;
  std::string scratch_;
  char line_[24] = {};  // the line number's digits
};

}  // namespace quenlay::checker
