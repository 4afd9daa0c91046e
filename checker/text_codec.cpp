#include "checker/text_codec.h"

#include <cstring>

#include "region/gbk_codec.h"
#include "region/gbk_text.h"
#include "text/utf8.h"

namespace quenlay::checker {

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

bool AppendRepairedUtf8(std::string_view text, std::string& out) {
  if (IsAscii(text)) {
    out.append(text);
    return true;
  }
  bool wellFormed = true;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Step step = utf8::Next(text, pos);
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
    const std::size_t next = pos + utf8::Next(text, pos).length;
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
      utf8::Append(step.character, utf8);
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
    const utf8::Step step = utf8::Next(utf8, pos);
    pos += step.length;
    if (step.wellFormed) {
      AppendGbk(gbk, step.codePoint);
    } else {
      gbk += '?';
    }
  }
}

char32_t AppendGbkFromUtf8Reporting(std::string_view utf8, std::string& gbk) {
  char32_t missing = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const utf8::Step step = utf8::Next(utf8, pos);
    pos += step.length;
    if (!step.wellFormed) {
      gbk += '?';
      continue;
    }
    AppendGbk(gbk, step.codePoint);
    if (step.codePoint >= 0x80 && step.codePoint != 0xFFFD && GbkSize(step.codePoint) == 1 && missing == 0) {
      missing = step.codePoint;
    }
  }
  return missing;
}

}  // namespace quenlay::checker
