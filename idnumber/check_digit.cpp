#include "idnumber/check_digit.h"

#include "region/gbk_text.h"

namespace quenlay {

namespace {

std::string ConversionMessage(std::string_view character) {
  std::string message = "'";
  message.append(character).append("' is not a valid integer value");
  return message;
}

// The decimal value of the character at 0-based `pos` of `text`.
int DigitValue(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) throw ConversionError({});
  if (!IsDigit(text[pos])) throw ConversionError(text.substr(pos, GbkCharLength(text, pos)));
  return text[pos] - '0';
}

}  // namespace

ConversionError::ConversionError(std::string_view character)
    : std::runtime_error(ConversionMessage(character)), character_(character) {}

std::string CalcCheckDigit(std::string_view number) {
  const std::string_view text = TrimText(number);
  // Every one of the 17 positions is checked first, in order.
  for (std::size_t i = 0; i < 17; ++i) DigitValue(text, i);
  return std::string(1, CheckCharacterOfDigits(text));
}

char CheckCharacterOfDigits(std::string_view seventeenDigits) {
  // The weights w(i) = 2^(18-i) mod 11 for i = 1..17, and the sum taken
  // mod 11, so the powers of two themselves serve: the sum is twice the
  // digits read as a number in base 2 (Horner's rule), in two halves that
  // do not wait for each other.
  static constexpr std::string_view kCheckByRemainder = "10X98765432";
  const auto digit = [&](std::size_t i) { return static_cast<unsigned>(seventeenDigits[i] - '0'); };
  unsigned high = 0;
  unsigned low = 0;
  for (std::size_t i = 0; i < 9; ++i) high = 2 * high + digit(i);
  for (std::size_t i = 9; i < 17; ++i) low = 2 * low + digit(i);
  return kCheckByRemainder[(2 * ((high << 8) + low)) % 11];
}

void AppendUpdatedDigits(std::string_view fifteenDigits, std::string& out) {
  const std::size_t start = out.size();
  out.append(fifteenDigits.substr(0, 6)).append("19").append(fifteenDigits.substr(6, 9));
  out += CheckCharacterOfDigits(std::string_view(out).substr(start));
}

std::string IDUpdate(std::string_view number) {
  const std::string_view text = TrimText(number);
  // Every one of the 15 positions is checked first, in order, so a failure
  // leaves no partial result.
  for (std::size_t i = 0; i < 15; ++i) DigitValue(text, i);
  std::string result;
  AppendUpdatedDigits(text, result);
  return result;
}

std::optional<std::string> ConvertFifteen(std::string_view text) {
  const std::string_view trimmed = TrimText(text);
  if (trimmed.size() != 15) return std::nullopt;
  return IDUpdate(trimmed);
}

}  // namespace quenlay
