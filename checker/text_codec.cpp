#include "checker/text_codec.h"

#include <algorithm>
#include <cstring>

#include "checker/gb18030_tables.h"
#include "region/digits.h"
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
  // Runs of characters are appended whole, each part that is none as U+FFFD.
  bool wellFormed = true;
  std::size_t run = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Step step = utf8::Next(text, pos);
    if (!step.wellFormed) {
      out.append(text.substr(run, pos - run)).append(kReplacementCharacter);
      wellFormed = false;
      run = pos + step.length;
    }
    pos += step.length;
  }
  out.append(text.substr(run));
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

namespace {

// Appends the UTF-8 of `text` read character by character with `at`; a part
// that is no character becomes U+FFFD. Whether every part was a character.
template <class Step>
bool AppendDecoded(std::string_view text, std::string& utf8, Step (*at)(std::string_view, std::size_t)) {
  if (IsAscii(text)) {
    utf8.append(text);
    return true;
  }
  bool valid = true;
  for (std::size_t pos = 0; pos < text.size();) {
    const Step step = at(text, pos);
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

}  // namespace

bool AppendUtf8FromGbk(std::string_view gbk, std::string& utf8) { return AppendDecoded(gbk, utf8, GbkCharacterAt); }

namespace {

// The character of a two-byte code that the GBK table lacks.
char32_t Gb18030TwoByteCharacter(std::uint16_t code) {
  const auto* const end = std::end(gb18030::kTwoByteRanges);
  const auto* const range =
      std::upper_bound(std::begin(gb18030::kTwoByteRanges), end, code,
                       [](std::uint16_t c, const gb18030::TwoByteRange& r) { return c < r.First; });
  if (range == std::begin(gb18030::kTwoByteRanges)) return 0;
  const gb18030::TwoByteRange& found = range[-1];
  return code <= found.Last ? char32_t{found.CodePoint} + (code - found.First) : 0;
}

// The character of the four-byte code with index `index`, or 0 for none.
char32_t Gb18030FourByteCharacter(std::uint32_t index) {
  if (index < gb18030::kFourByteBmpCodes) {
    const auto byIndex = [](std::uint32_t i, const gb18030::FourByteRange& r) { return i < r.Index; };
    const auto* const changes = std::end(gb18030::kFourByteChanges);
    const auto* const changed = std::upper_bound(std::begin(gb18030::kFourByteChanges), changes, index, byIndex);
    if (changed != std::begin(gb18030::kFourByteChanges) && changed[-1].Index == index) return changed[-1].CodePoint;
    const auto* const range =
        std::upper_bound(std::begin(gb18030::kFourByteRanges), std::end(gb18030::kFourByteRanges), index, byIndex);
    return char32_t{range[-1].CodePoint} + (index - range[-1].Index);  // the first range starts at 0
  }
  if (index >= gb18030::kFourByteSupplementaryStart && index - gb18030::kFourByteSupplementaryStart < 0x100000) {
    return 0x10000 + (index - gb18030::kFourByteSupplementaryStart);
  }
  return 0;
}

}  // namespace

Gb18030Step Gb18030CharacterAt(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  if (!IsGbkLeadByte(lead) || pos + 1 == text.size()) return {0, 1, false};
  const unsigned char second = byte(1);
  if (IsGbkTrailByte(second)) {
    const auto code = static_cast<std::uint16_t>(lead << 8 | second);
    char32_t character = CharacterOfGbk(code);
    if (character == 0) character = Gb18030TwoByteCharacter(code);
    return {character, 2, character != 0};  // every pair is a character
  }
  if (IsDigit(static_cast<char>(second)) && text.size() - pos >= 4 && IsGbkLeadByte(byte(2)) &&
      IsDigit(static_cast<char>(byte(3)))) {
    const std::uint32_t index =
        ((lead - 0x81u) * 10 + (second - 0x30u)) * 1260 + (byte(2) - 0x81u) * 10 + (byte(3) - 0x30u);
    const char32_t character = Gb18030FourByteCharacter(index);
    return {character, 4, character != 0};
  }
  return {0, 1, false};
}

std::size_t Gb18030CutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  const auto cutShort = [&](std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    return left < 4 && IsGbkLeadByte(byte(0)) && (left < 2 || IsDigit(static_cast<char>(byte(1)))) &&
           (left < 3 || IsGbkLeadByte(byte(2)));
  };
  std::size_t pos = 0;
  for (;;) {
    const std::size_t next = pos + Gb18030CharacterAt(text, pos).length;
    if (next > limit || cutShort(pos)) return pos;
    pos = next;
  }
}

bool AppendUtf8FromGb18030(std::string_view text, std::string& utf8) {
  return AppendDecoded(text, utf8, Gb18030CharacterAt);
}

bool AppendUtf8From(InputEncoding encoding, std::string_view text, std::string& utf8) {
  switch (encoding) {
    case InputEncoding::Gbk: return AppendUtf8FromGbk(text, utf8);
    case InputEncoding::Gb18030: return AppendUtf8FromGb18030(text, utf8);
    case InputEncoding::Utf8: break;
  }
  return AppendRepairedUtf8(text, utf8);
}

std::size_t CutLength(InputEncoding encoding, std::string_view text, std::size_t limit) {
  switch (encoding) {
    case InputEncoding::Gbk: return GbkCutLength(text, limit);
    case InputEncoding::Gb18030: return Gb18030CutLength(text, limit);
    case InputEncoding::Utf8: break;
  }
  return Utf8CutLength(text, limit);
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
