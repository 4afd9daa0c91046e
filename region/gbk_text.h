// Byte-level helpers for GBK text (code page 936).
//
// The core holds its texts as GBK bytes in std::string (the front ends convert
// at their edges): ASCII is one byte, a Chinese character two (a lead byte,
// text/gbk_bytes.h, and the byte after it). Lengths and positions count bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/gbk_bytes.h"

namespace quenlay {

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

// Walks the character boundaries of a text forward, once: asked about
// positions that never decrease, it costs one step per byte of the text in
// all, however many positions are asked about.
class BoundaryWalker {
 public:
  explicit BoundaryWalker(std::string_view text) : text_(text) {}
  // Whether a character starts at `pos`, or `pos` is the end of the text.
  // `pos` must not be less than in the call before.
  bool IsBoundary(std::size_t pos) {
    while (next_ < pos) next_ += GbkCharLength(text_, next_);
    return next_ == pos;
  }
  // The first boundary after `pos` (at most the end of the text), where a
  // match that cannot start at `pos` may start next; same rule for `pos`.
  std::size_t NextAfter(std::size_t pos) {
    if (IsBoundary(pos) && pos < text_.size()) return pos + GbkCharLength(text_, pos);
    return next_ > pos ? next_ : text_.size();
  }

 private:
  std::string_view text_;
  std::size_t next_ = 0;  // the first boundary at or after the last position asked about
};

// Where `needle` first occurs in `text` starting on a character boundary, or
// std::string_view::npos. An empty needle occurs nowhere.
std::size_t FindText(std::string_view text, std::string_view needle);

inline bool ContainsText(std::string_view text, std::string_view needle) {
  return FindText(text, needle) != std::string_view::npos;
}

}  // namespace quenlay
