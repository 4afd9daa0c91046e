// ASCII digits: the one test of a digit and the one reader of a number
// written in digits, for every rule that reads codes, years and numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quenlay {

// True for the bytes "0" to "9" only.
constexpr bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The value of a hexadecimal digit ("0" to "9", "A" to "F", "a" to "f"); -1
// for any other byte.
constexpr int HexDigitValue(char ch) {
  return IsDigit(ch) ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
}

// True when every byte of `text` passes IsDigit (and for an empty text).
constexpr bool AllDigits(std::string_view text) {
  for (char ch : text) {
    if (!IsDigit(ch)) return false;
  }
  return true;
}

// The number that 1 to 19 digits write (a row of a sheet, an index into a
// workbook's strings); nothing for an empty text, a longer one or one with
// any other byte.
constexpr std::optional<std::uint64_t> DigitsValue64(std::string_view digits) {
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : digits) {
    if (!IsDigit(ch)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  return value;
}

// The number that 1 to 9 digits write; nothing for an empty text, a longer
// one or one with any other byte.
constexpr std::optional<std::uint32_t> DigitsValue(std::string_view digits) {
  if (digits.size() > 9) return std::nullopt;
  const std::optional<std::uint64_t> value = DigitsValue64(digits);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

}  // namespace quenlay
