#include "region/gbk_codec.h"

#include <array>
#include <memory>

#include "region/embedded_tables.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Both directions of the table, as arrays indexed by the code: made once, on
// first use (about 20,000 entries, a few tens of microseconds).
struct Maps {
  std::array<std::uint16_t, 0x10000> gbkOf{};            // by code point
  std::array<char16_t, 0x10000 - 0x8000> characterOf{};  // by GBK code - 0x8000

  Maps() {
    for (std::size_t i = 0; i < embedded::kGbkCharacterCount; ++i) {
      const embedded::GbkCharacter& entry = embedded::kGbkCharacters[i];
      gbkOf[entry.codePoint] = entry.gbk;
      characterOf[entry.gbk - 0x8000u] = entry.codePoint;
    }
  }
};

const Maps& TheMaps() {
  static const std::unique_ptr<const Maps> maps = std::make_unique<const Maps>();
  return *maps;
}

}  // namespace

std::uint16_t GbkCode(char32_t codePoint) {
  return codePoint >= 0x80 && codePoint <= 0xFFFF ? TheMaps().gbkOf[codePoint] : 0;
}

char16_t CharacterOfGbk(std::uint16_t code) { return code >= 0x8000 ? TheMaps().characterOf[code - 0x8000u] : 0; }

void AppendGbk(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (const std::uint16_t code = GbkCode(codePoint)) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  } else {
    out += '?';
  }
}

std::string GbkFromUtf16(std::u16string_view text) {
  std::string gbk;
  gbk.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;  // a pair: a character beyond the BMP, which GBK does not hold
      gbk += '?';
      continue;
    }
    AppendGbk(gbk, unit);  // a lone surrogate has no GBK code either
  }
  return gbk;
}

GbkStep GbkCharacterAt(std::string_view gbk, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(gbk[pos]);
  if (lead < 0x80) return {lead, 1, true};
  if (GbkCharLength(gbk, pos) == 1) return {0, 1, false};  // no lead byte, or nothing after it
  const auto trail = static_cast<unsigned char>(gbk[pos + 1]);
  if (!IsGbkTrailByte(trail)) return {0, 1, false};  // the next byte is read on its own
  if (const char16_t character = CharacterOfGbk(static_cast<std::uint16_t>(lead << 8 | trail))) {
    return {character, 2, true};
  }
  // No character: an ASCII byte after the lead byte is read again as itself.
  return {0, trail < 0x80 ? std::size_t{1} : std::size_t{2}, false};
}

std::size_t GbkSize(char32_t codePoint) { return codePoint >= 0x80 && GbkCode(codePoint) != 0 ? 2 : 1; }

std::u16string Utf16FromGbk(std::string_view gbk) {
  std::u16string text;
  text.reserve(gbk.size());
  for (std::size_t pos = 0; pos < gbk.size();) {
    const GbkStep step = GbkCharacterAt(gbk, pos);
    text += step.valid ? static_cast<char16_t>(step.character) : kReplacement;
    pos += step.length;
  }
  return text;
}

}  // namespace quenlay
