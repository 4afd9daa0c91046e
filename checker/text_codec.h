// Text conversions of the checker: UTF-8 checked and repaired, and GBK to and
// from UTF-8 through the core's own converter (region/gbk_codec.h), the one
// the window converts its fields with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// UTF-8 character or a run of bytes AppendRepairedUtf8 shows as one U+FFFD:
// the last such border at or before `limit`.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

// The length of GBK `text` cut to at most `limit` bytes without splitting a
// two-byte character or a pair AppendUtf8FromGbk shows as one U+FFFD: the
// last such border at or before `limit`.
std::size_t GbkCutLength(std::string_view text, std::size_t limit);

// Appends the UTF-8 of GBK `gbk`. A byte or pair that is not a character
// becomes U+FFFD: a lead byte whose next byte cannot follow it stands alone
// (an ASCII byte after it is read again as itself). Returns whether every
// byte belonged to a character.
bool AppendUtf8FromGbk(std::string_view gbk, std::string& utf8);

// Appends the GBK bytes of well-formed UTF-8 `utf8`; a character GBK does not
// hold becomes one "?", as the window converts its field.
void AppendGbkFromUtf8(std::string_view utf8, std::string& gbk);

// As AppendGbkFromUtf8, and returns the first character GBK does not hold,
// or 0 when it holds them all. U+FFFD, which stands for bytes that were no
// text, is written "?" without a word: its row already tells.
char32_t AppendGbkFromUtf8Reporting(std::string_view utf8, std::string& gbk);

}  // namespace quenlay::checker
