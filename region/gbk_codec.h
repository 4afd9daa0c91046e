// The core's own GBK converter, from the table the build made with the same
// converter as the region tables (region/embedded_tables.h), so that every
// platform converts alike and no toolkit or C library conversion is needed
// at run time.
//
// ASCII is its own byte; every other character GBK holds is its two bytes; a
// character GBK does not hold (and a surrogate pair or a lone surrogate)
// becomes "?", as on a Chinese Windows system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenlay {

// The two bytes of a character outside ASCII as lead * 256 + trail, or 0 when
// GBK does not hold it.
std::uint16_t GbkCode(char32_t codePoint);

// The character of two bytes lead * 256 + trail, or 0 when they are none.
char16_t CharacterOfGbk(std::uint16_t code);

// The character at `pos` of GBK bytes and how many bytes it takes. Where the
// text rules see a two-byte character (GbkCharLength: a lead byte and the byte
// after it), the decoder reads one only when that byte can be a trail byte
// (text/gbk_bytes.h); a pair of that form that is no character goes together,
// unless its second byte is ASCII, which is always read again as itself. A
// byte that starts no character (0x80, 0xFF, a lead byte ending the text or
// followed by no trail byte) is read alone.
struct GbkStep {
  char32_t character;  // 0 for bytes that are no character (a NUL byte is one)
  std::size_t length;
  bool valid;
};
GbkStep GbkCharacterAt(std::string_view gbk, std::size_t pos);

// How many bytes AppendGbk writes for a character: 2 for a character outside
// ASCII that GBK holds, else 1.
std::size_t GbkSize(char32_t codePoint);

// Appends the GBK bytes of one character ("?" when GBK does not hold it).
void AppendGbk(std::string& out, char32_t codePoint);

// GBK bytes of UTF-16 text.
std::string GbkFromUtf16(std::u16string_view text);

// UTF-16 text of GBK bytes; bytes that are no character (GbkCharacterAt)
// become U+FFFD.
std::u16string Utf16FromGbk(std::string_view gbk);

}  // namespace quenlay
