#include "checker/text_codec.h"

#include <cstring>

#include "region/gbk_codec.h"
#include "region/gbk_text.h"

namespace quenlay::checker {

namespace {

// One step of UTF-8 decoding at `pos`: the code point and the bytes it
// takes, or for an ill-formed part its length and no code point.
struct Utf8Step {
  char32_t codePoint;
  std::size_t length;
  bool wellFormed;
};

Utf8Step NextUtf8(std::string_view text, std::size_t pos) {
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

}  // namespace

bool IsAscii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

void AppendUtf8(char32_t c, std::string& out) {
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

bool AppendRepairedUtf8(std::string_view text, std::string& out) {
  if (IsAscii(text)) {
    out.append(text);
    return true;
  }
  bool wellFormed = true;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = NextUtf8(text, pos);
    if (step.wellFormed) {
      out.append(text.substr(pos, step.length));
    } else {
      out.append(kReplacementCharacter);
      wellFormed = false;
    }
    pos += step.length;
  }
  return wellFormed;
}

// Both cut at the last border before the limit between the parts the
// conversions read: characters and the runs of bytes each shown as one
// U+FFFD. The cut text then shows as the start of the whole does, and a stray
// byte does not take the characters before it along.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t pos = 0;
  for (;;) {
    const std::size_t next = pos + NextUtf8(text, pos).length;
    if (next > limit) return pos;
    pos = next;
  }
}

std::size_t GbkCutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t pos = 0;
  for (;;) {
    const std::size_t next = pos + GbkCharacterAt(text, pos).length;
    if (next > limit) return pos;
    pos = next;
  }
}

bool AppendUtf8FromGbk(std::string_view gbk, std::string& utf8) {
  if (IsAscii(gbk)) {
    utf8.append(gbk);
    return true;
  }
  bool valid = true;
  for (std::size_t pos = 0; pos < gbk.size();) {
    const GbkStep step = GbkCharacterAt(gbk, pos);
    if (step.valid) {
      AppendUtf8(step.character, utf8);
    } else {
      utf8.append(kReplacementCharacter);
      valid = false;
    }
    pos += step.length;
  }
  return valid;
}

void AppendGbkFromUtf8(std::string_view utf8, std::string& gbk) {
  if (IsAscii(utf8)) {
    gbk.append(utf8);
    return;
  }
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Step step = NextUtf8(utf8, pos);
    pos += step.length;
    if (step.wellFormed) {
      AppendGbk(gbk, step.codePoint);
    } else {
      gbk += '?';
    }
  }
}

}  // namespace quenlay::checker
