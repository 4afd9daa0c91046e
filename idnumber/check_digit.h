// The arithmetic of the resident identity number: digit test, check character
// (GB 11643-1999, ISO 7064 MOD 11-2) and the conversion of a 15-digit number.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "region/digits.h"

namespace quenlay {

// Raised when a character that should be a digit is not one. The message is
// "'<character>' is not a valid integer value", naming the whole character
// (both bytes of a Chinese character), or "''" when the text is too short to
// have that position.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view character);
  const std::string& Character() const { return character_; }

 private:
  std::string character_;
};

// The check character of the first 17 characters of TrimText(number): "0"
// to "9" or an upper-case "X". An 18th character is ignored. Throws
// ConversionError when one of the 17 is not a digit.
std::string CalcCheckDigit(std::string_view number);

// The same for text whose first 17 bytes are known to be digits: no trimming,
// no test, nothing allocated.
char CheckCharacterOfDigits(std::string_view seventeenDigits);

// Appends the 18-character form of 15 bytes known to be digits to `out`.
void AppendUpdatedDigits(std::string_view fifteenDigits, std::string& out);

// The 18-character form of a 15-digit number: the century "19" inserted after
// the address code and the check character appended. Throws ConversionError
// at the first of the 15 positions that does not hold a digit; nothing else
// is returned then.
std::string IDUpdate(std::string_view number);

// The conversion box: the 18-character form of a text that is 15 bytes long
// once trimmed (IDUpdate, which throws ConversionError for a byte that is no
// digit); nothing for a text of any other length.
std::optional<std::string> ConvertFifteen(std::string_view text);

}  // namespace quenlay
