#include "idnumber/check_digit.h"

#include <array>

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
  // w(i) = 2^(18-i) mod 11 for i = 1..17.
  static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr std::string_view kCheckByRemainder = "10X98765432";
  const std::string_view text = TrimText(number);
  int sum = 0;
  for (std::size_t i = 0; i < kWeights.size(); ++i) sum += DigitValue(text, i) * kWeights[i];
  return std::string(1, kCheckByRemainder[sum % 11]);
}

std::string IDUpdate(std::string_view number) {
  const std::string_view text = TrimText(number);
  // Every one of the 15 positions is checked first, in order, so a failure
  // leaves no partial result.
  for (std::size_t i = 0; i < 15; ++i) DigitValue(text, i);
  std::string result = std::string(text.substr(0, 6)) + "19" + std::string(text.substr(6, 9));
  result += CalcCheckDigit(result);
  return result;
}

std::optional<std::string> ConvertFifteen(std::string_view text) {
  const std::string_view trimmed = TrimText(text);
  if (trimmed.size() != 15) return std::nullopt;
  return IDUpdate(trimmed);
}

}  // namespace quenlay
