// Text conversions of the checker: UTF-8 checked and repaired, and GBK (code
// page 936) to and from UTF-8 with tables that the system's converter fills
// once per character (see platform.h), so that no row costs a converter call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/platform.h"

namespace quenlay::checker {

// U+FFFD, which stands for bytes that are not a character.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// True when every byte is below 0x80.
bool IsAscii(std::string_view text);

// Appends `text` to `out`, each maximal ill-formed part replaced by U+FFFD
// (as Unicode recommends: a truncated character is one U+FFFD, a stray byte
// another). Overlong forms, surrogates and anything past U+10FFFF are
// ill-formed. Returns whether `text` was well-formed UTF-8.
bool AppendRepairedUtf8(std::string_view text, std::string& out);

// The length of `text` cut to at most `limit` bytes without splitting a
// UTF-8 character.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

// The length of GBK `text` cut to at most `limit` bytes without splitting a
// two-byte character.
std::size_t GbkCutLength(std::string_view text, std::size_t limit);

// Appends the UTF-8 form of a code point.
void AppendUtf8(char32_t codePoint, std::string& out);

class GbkCodec {
 public:
  GbkCodec();

  // Appends the UTF-8 of GBK `gbk`. A byte or pair that is not a character
  // of the code page becomes U+FFFD: a lead byte whose next byte cannot
  // follow it stands alone (an ASCII byte after it is read again as itself).
  // Returns whether every byte belonged to a character.
  bool Decode(std::string_view gbk, std::string& utf8);

  // Appends the GBK bytes of well-formed UTF-8 `utf8`; a character the code
  // page does not hold becomes one "?", as the window converts its field.
  void Encode(std::string_view utf8, std::string& gbk);

 private:
  char32_t DecodeCharacter(unsigned char lead, unsigned char trail);
  char32_t DecodeSingle(unsigned char byte);
  std::uint16_t EncodeCharacter(char32_t codePoint);

  Gbk936Converter converter_;
  // Answers remembered: code points of the two-byte codes (lead 0x81-0xFE,
  // trail 0x40-0xFE) and of the single bytes 0x80 and 0xFF; GBK codes of the
  // code points up to U+FFFF. Code points past U+FFFF are never in GBK.
  std::vector<char32_t> pairs_;
  char32_t singles_[2];
  std::vector<std::uint16_t> codes_;
};

}  // namespace quenlay::checker
