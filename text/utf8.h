// UTF-8, written and read: the one encoder and decoder of the program and its
// build tools (quenlay-check's input and output, the table generator's input).
// The tests keep an encoder of their own, to check this one against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quenlay::utf8 {

// The byte-order mark, U+FEFF in UTF-8: what some programs put before a
// UTF-8 text to mark it so.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Appends the UTF-8 form of a code point (at most U+10FFFF).
inline void Append(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One step of decoding at `pos` (< text.size()): the code point and the bytes
// it takes; for an ill-formed part, no code point and the length of its
// maximal ill-formed prefix (as Unicode recommends for replacement: a
// truncated character is one part, a stray byte another). Overlong forms,
// surrogates and anything past U+10FFFF are ill-formed.
struct Step {
  char32_t codePoint;
  std::size_t length;
  bool wellFormed;
};

inline Step Next(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  // The well-formed sequences (Unicode, table 3-7): the range of the second
  // byte depends on the lead byte, the others are 0x80-0xBF.
  int following;
  char32_t codePoint;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return {0, 1, false};
  }
  std::size_t length = 1;
  for (int i = 0; i < following; ++i) {
    if (pos + length >= text.size()) return {0, length, false};
    const unsigned char next = byte(pos + length);
    if (next < low || next > high) return {0, length, false};
    codePoint = codePoint << 6 | (next & 0x3F);
    ++length;
    low = 0x80;
    high = 0xBF;
  }
  return {codePoint, length, true};
}

}  // namespace quenlay::utf8
