// Byte-level helpers for GBK text (code page 936).
//
// All texts inside Quenlay are GBK bytes in std::string: ASCII is one byte, a
// Chinese character two (a lead byte 0x81..0xFE and the byte after it). Lengths
// and positions count bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quenlay {

// True for a byte that starts a two-byte GBK character.
constexpr bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Length in bytes of the character that starts at `pos`: 2 for a lead byte
// with a byte after it, otherwise 1 (a lone lead byte at the end counts alone).
inline std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
  return IsGbkLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// The ideographic space U+3000 in GBK.
inline constexpr std::string_view kIdeographicSpace = "\xA1\xA1";

// Removes every byte up to 0x20 (space, tab, control bytes) from both ends.
// The ideographic space is a character, not such a byte, and stays.
std::string_view TrimText(std::string_view text);

// Replaces each ideographic space that starts on a character boundary by one
// ASCII space. A pair A1 A1 made of the end of one character and the start of
// the next is not an ideographic space and stays.
std::string ReplaceIdeographicSpaces(std::string_view text);
// The same, appending the result to `out`.
void AppendReplacingIdeographicSpaces(std::string& out, std::string_view text);

// Whether the `length` bytes at `pos` of `text` start and end on character
// boundaries, counted from the start of the text.
bool IsWholeCharacterMatch(std::string_view text, std::size_t pos, std::size_t length);

// Where `needle` first occurs in `text` starting on a character boundary, or
// std::string_view::npos. An empty needle occurs nowhere.
std::size_t FindText(std::string_view text, std::string_view needle);

inline bool ContainsText(std::string_view text, std::string_view needle) {
  return FindText(text, needle) != std::string_view::npos;
}

}  // namespace quenlay
