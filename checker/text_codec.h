// Text conversions of the checker: UTF-8 checked and repaired, GBK to and
// from UTF-8 through the core's own converter (region/gbk_codec.h), the one
// the window converts its fields with, and GB18030 read on the same table
// (checker/gb18030_tables.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenlay::checker {

// The encodings text input is read in. GBK is the core's own, strict: a
// character it does not hold is no text. GB18030 reads GBK's codes the same
// and every other code GB18030 has, four-byte ones included.
enum class InputEncoding { Utf8, Gbk, Gb18030 };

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

// The character at `pos` of GB18030 `text`, and how many bytes it takes.
// Where GBK reads a two-byte character, so does GB18030, and every other
// pair of a lead byte and a trail byte (text/gbk_bytes.h) is a character too.
// A lead byte, a digit, a lead byte and a digit are a four-byte code: one
// character, or, when the code is none (beyond U+FFFF's or U+10FFFF's
// code), four bytes shown as one U+FFFD, so that their digits never pass for
// text. Any other byte from 0x80 is no character and stands alone: a lead
// byte ending the text, or followed by anything else (a digit without the
// rest of a four-byte code among them), and 0x80 and 0xFF; the bytes after it
// are read again, so an ASCII byte is always itself.
struct Gb18030Step {
  char32_t character;
  std::size_t length;
  bool valid;
};
Gb18030Step Gb18030CharacterAt(std::string_view text, std::size_t pos);

// The length of GB18030 `text` cut to at most `limit` bytes between two
// steps of Gb18030CharacterAt: the last such border at or before `limit`.
// The text is the start of a longer one: the start of a four-byte code that
// its end cuts short (a lead byte, a digit, a lead byte, no more) may be a
// character there, and is cut off.
std::size_t Gb18030CutLength(std::string_view text, std::size_t limit);

// Appends the UTF-8 of GB18030 `text`, each step that is no character as
// U+FFFD. Returns whether every byte belonged to a character.
bool AppendUtf8FromGb18030(std::string_view text, std::string& utf8);

// Text in `encoding` as UTF-8 (AppendRepairedUtf8, AppendUtf8FromGbk,
// AppendUtf8FromGb18030), and cut at a border of its characters.
bool AppendUtf8From(InputEncoding encoding, std::string_view text, std::string& utf8);
std::size_t CutLength(InputEncoding encoding, std::string_view text, std::size_t limit);

// Appends the GBK bytes of well-formed UTF-8 `utf8`; a character GBK does not
// hold becomes one "?", as the window converts its field.
void AppendGbkFromUtf8(std::string_view utf8, std::string& gbk);

// As AppendGbkFromUtf8, and returns the first character GBK does not hold,
// or 0 when it holds them all. U+FFFD, which stands for bytes that were no
// text, is written "?" without a word: its row already tells.
char32_t AppendGbkFromUtf8Reporting(std::string_view utf8, std::string& gbk);

}  // namespace quenlay::checker
