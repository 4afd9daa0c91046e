// fuzz_text_codec: the checker's text conversions (checker/text_codec.h) on
// any bytes, against a decoder written here and the C library's iconv(3).
//
// Input: bytes 0-1 = a cut limit (big-endian, taken mod the text's length +
// 1); the rest is the text, read as UTF-8, as GBK and as GB18030.
//
// UTF-8: the reference reads a character by decoding its bits without any
// range test and encoding the code point again: the bytes are a character
// when that gives them back and the code point is a scalar value (no
// surrogate, at most U+10FFFF). An ill-formed part is the longest run that
// begins some character's bytes (or one byte), as Unicode recommends.
// AppendRepairedUtf8 must append exactly the characters with one U+FFFD for
// each ill-formed part, and say whether there was none; what it appends must
// read back as well-formed. AppendGbkFromUtf8 must give, for each character
// of repaired text, iconv's two GBK bytes or one "?" (iconv's one byte 0x80
// for the euro sign is code page 936's, not GBK's).
//
// GBK: a lead byte 0x81-0xFE and a byte 0x40-0x7E or 0x80-0xFE are a
// character when iconv converts the pair; a pair of that form that is none
// goes as one U+FFFD when its second byte is 0x80 or more, else the lead byte
// stands alone and the second byte is read again (so an ASCII byte is always
// itself). Any other byte from 0x80 is one U+FFFD alone. AppendUtf8FromGbk
// must give iconv's characters and U+FFFD so.
//
// GB18030: a lead byte and a byte 0x40-0x7E or 0x80-0xFE are a character,
// iconv's; a lead byte, a digit, a lead byte and a digit are iconv's
// character, or one U+FFFD for the four when iconv converts none. Any other
// byte from 0x80 is one U+FFFD alone, and the bytes after it are read again.
// The C library may implement an edition before 2022: the 24 codes the 2022
// edition gave other characters than before (as glibc's own change for 2022
// lists them) are taken from that list. AppendUtf8FromGb18030 must give
// these characters and U+FFFD so.
//
// Utf8CutLength, GbkCutLength and Gb18030CutLength must give the last border
// between the reference's characters and ill-formed parts at or before the
// limit (for GB18030 no later than a lead byte that the text's end cuts off
// from the digit, lead byte and digit it may have had), for the limit of the
// input and for the last four before the text's end.
#include <iconv.h>

#include <string>
#include <vector>

#include "checker/text_codec.h"
#include "fuzz_support.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// ------------------------------------------------------------------ UTF-8

bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The length a lead byte announces, 0 for a byte that leads nothing.
std::size_t AnnouncedLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  return 0;
}

// The code point of `bytes` when they are exactly one character's bytes.
std::optional<char32_t> Character(std::string_view bytes) {
  const std::size_t length = AnnouncedLength(static_cast<unsigned char>(bytes[0]));
  if (length != bytes.size()) return std::nullopt;
  char32_t c = static_cast<unsigned char>(bytes[0]) & (0xFF >> (length + 1));
  if (length == 1) c = static_cast<unsigned char>(bytes[0]);
  for (std::size_t i = 1; i < length; ++i) c = c << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  if (!IsScalar(c) || EncodeUtf8(c) != bytes) return std::nullopt;
  return c;
}

// Whether `bytes` (one to three of them) begin some longer character's bytes:
// some choice of the bytes still missing makes a character.
bool BeginsCharacter(std::string_view bytes) {
  const std::size_t length = AnnouncedLength(static_cast<unsigned char>(bytes[0]));
  if (length <= bytes.size()) return false;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return false;
  }
  // The smallest and largest completions bound the code points reachable;
  // the well-formed ones of each length are one range with the surrogates cut
  // out, so trying both ends and the two sides of the surrogates suffices.
  std::string low(bytes), high(bytes);
  low.append(length - bytes.size(), '\x80');
  high.append(length - bytes.size(), '\xBF');
  const auto value = [&](const std::string& full) {
    char32_t c = static_cast<unsigned char>(full[0]) & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) c = c << 6 | (static_cast<unsigned char>(full[i]) & 0x3F);
    return c;
  };
  const char32_t first = value(low), last = value(high);
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  for (char32_t c : {first, last, char32_t{0xD7FF}, char32_t{0xE000}, kSmallest[length], char32_t{0x10FFFF}}) {
    if (c >= first && c <= last && IsScalar(c) && EncodeUtf8(c).size() == length) return true;
  }
  return false;
}

struct Piece {
  std::size_t length;
  bool character;
  char32_t codePoint;
};

std::vector<Piece> Utf8Pieces(std::string_view text) {
  std::vector<Piece> pieces;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t announced = AnnouncedLength(static_cast<unsigned char>(text[pos]));
    if (announced > 0 && pos + announced <= text.size()) {
      if (const auto c = Character(text.substr(pos, announced))) {
        pieces.push_back({announced, true, *c});
        pos += announced;
        continue;
      }
    }
    std::size_t length = 1;
    while (length < 3 && pos + length < text.size() && BeginsCharacter(text.substr(pos, length + 1))) ++length;
    pieces.push_back({length, false, 0});
    pos += length;
  }
  return pieces;
}

std::string Repaired(std::string_view text, const std::vector<Piece>& pieces) {
  std::string out;
  std::size_t pos = 0;
  for (const Piece& piece : pieces) {
    out.append(piece.character ? text.substr(pos, piece.length) : kReplacement);
    pos += piece.length;
  }
  return out;
}

// The last border between pieces at or before `limit`.
std::size_t CutAt(const std::vector<Piece>& pieces, std::size_t size, std::size_t limit) {
  if (size <= limit) return size;
  std::size_t pos = 0;
  for (const Piece& piece : pieces) {
    if (pos + piece.length > limit) break;
    pos += piece.length;
  }
  return pos;
}

// ------------------------------------------------------------------ iconv

class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    FUZZ_CHECK(handle_ != reinterpret_cast<iconv_t>(-1), std::string("no iconv from ") + from + " to " + to);
  }
  // The whole of `in` converted, or nothing when iconv refuses any of it.
  std::optional<std::string> Convert(std::string_view in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string out(16, '\0');
    char* inPointer = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    if (iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t handle_;
};

bool IsTrail(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE); }

struct GbkPiece {
  std::size_t length;
  std::string utf8;  // empty for bytes that are no character
};

std::vector<GbkPiece> GbkPieces(std::string_view gbk, Iconv& toUtf8) {
  std::vector<GbkPiece> pieces;
  for (std::size_t pos = 0; pos < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[pos]);
    GbkPiece piece{1, {}};
    if (lead < 0x80) {
      piece.utf8 = std::string(1, static_cast<char>(lead));
    } else if (lead >= 0x81 && lead <= 0xFE && pos + 1 < gbk.size() &&
               IsTrail(static_cast<unsigned char>(gbk[pos + 1]))) {
      const auto trail = static_cast<unsigned char>(gbk[pos + 1]);
      if (auto utf8 = toUtf8.Convert(gbk.substr(pos, 2))) {
        piece = {2, std::move(*utf8)};
      } else {
        piece.length = trail >= 0x80 ? 2 : 1;
      }
    }
    pieces.push_back(std::move(piece));
    pos += pieces.back().length;
  }
  return pieces;
}

std::size_t GbkCutAt(const std::vector<GbkPiece>& pieces, std::size_t size, std::size_t limit) {
  if (size <= limit) return size;
  std::size_t pos = 0;
  for (const GbkPiece& piece : pieces) {
    if (pos + piece.length > limit) break;
    pos += piece.length;
  }
  return pos;
}

// ------------------------------------------------------------------ GB18030

bool IsLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsDigitByte(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// The codes whose characters GB18030-2022 changed, with their characters
// there (glibc's change for 2022, bug 30243).
std::optional<std::string> Changed2022(std::string_view code) {
  static const std::pair<std::string_view, char32_t> kChanged[] = {
      {"\xFE\x51", 0xE816},         {"\xFE\x52", 0xE817},         {"\xFE\x53", 0xE818},
      {"\xFE\x6C", 0xE831},         {"\xFE\x76", 0xE83B},         {"\xFE\x91", 0xE855},
      {"\x82\x35\x90\x37", 0xE81E}, {"\x82\x35\x90\x38", 0xE826}, {"\x82\x35\x90\x39", 0xE82B},
      {"\x82\x35\x91\x30", 0xE82C}, {"\x82\x35\x91\x31", 0xE832}, {"\x82\x35\x91\x32", 0xE843},
      {"\x82\x35\x91\x33", 0xE854}, {"\x82\x35\x91\x34", 0xE864}, {"\x84\x31\x82\x36", 0xE78D},
      {"\x84\x31\x82\x37", 0xE78F}, {"\x84\x31\x82\x38", 0xE78E}, {"\x84\x31\x82\x39", 0xE790},
      {"\x84\x31\x83\x30", 0xE791}, {"\x84\x31\x83\x31", 0xE792}, {"\x84\x31\x83\x32", 0xE793},
      {"\x84\x31\x83\x33", 0xE794}, {"\x84\x31\x83\x34", 0xE795}, {"\x84\x31\x83\x35", 0xE796},
  };
  for (const auto& [bytes, character] : kChanged) {
    if (bytes == code) return EncodeUtf8(character);
  }
  return std::nullopt;
}

std::vector<GbkPiece> Gb18030Pieces(std::string_view text, Iconv& toUtf8) {
  std::vector<GbkPiece> pieces;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t left = text.size() - pos;
    GbkPiece piece{1, {}};
    std::size_t codeLength = 0;
    if (byte(pos) < 0x80) {
      piece.utf8 = std::string(1, text[pos]);
    } else if (IsLead(byte(pos)) && left >= 2 && IsTrail(byte(pos + 1))) {
      codeLength = 2;
    } else if (IsLead(byte(pos)) && left >= 4 && IsDigitByte(byte(pos + 1)) && IsLead(byte(pos + 2)) &&
               IsDigitByte(byte(pos + 3))) {
      codeLength = 4;
    }
    if (codeLength > 0) {
      const std::string_view code = text.substr(pos, codeLength);
      std::optional<std::string> utf8 = Changed2022(code);
      if (!utf8) utf8 = toUtf8.Convert(code);
      piece = {codeLength, utf8 ? std::move(*utf8) : std::string()};
    }
    pieces.push_back(std::move(piece));
    pos += pieces.back().length;
  }
  return pieces;
}

// A lead byte with fewer than four bytes from it to the end, which the
// bytes after it could still make a four-byte code.
bool CutOffCode(std::string_view rest) {
  if (rest.size() >= 4 || !IsLead(static_cast<unsigned char>(rest[0]))) return false;
  if (rest.size() >= 2 && !IsDigitByte(static_cast<unsigned char>(rest[1]))) return false;
  return rest.size() < 3 || IsLead(static_cast<unsigned char>(rest[2]));
}

std::size_t Gb18030CutAt(std::string_view text, const std::vector<GbkPiece>& pieces, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t pos = 0;
  for (const GbkPiece& piece : pieces) {
    if (pos + piece.length > limit || CutOffCode(text.substr(pos))) break;
    pos += piece.length;
  }
  return pos;
}

std::vector<std::size_t> Limits(std::size_t inputLimit, std::size_t size) {
  std::vector<std::size_t> limits{inputLimit % (size + 1)};
  for (std::size_t back = 1; back <= 4 && back <= size; ++back) limits.push_back(size - back);
  return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static Iconv gbkToUtf8("UTF-8", "GBK");
  static Iconv gb18030ToUtf8("UTF-8", "GB18030");
  static Iconv utf8ToGbk("GBK", "UTF-8");
  const std::size_t inputLimit = static_cast<std::size_t>(data[0] << 8 | data[1]);
  const std::string_view text = AsText(data + 2, size - 2);

  // UTF-8 repaired, appended after what the string held.
  const std::vector<Piece> pieces = Utf8Pieces(text);
  const std::string repaired = Repaired(text, pieces);
  bool wellFormed = true;
  for (const Piece& piece : pieces) wellFormed = wellFormed && piece.character;
  std::string out = "kept";
  const bool said = checker::AppendRepairedUtf8(text, out);
  FUZZ_CHECK(out == "kept" + repaired, "repaired " + Hex(text) + "\n  got      " +
                                           Hex(out.substr(std::min<std::size_t>(4, out.size()))) + "\n  expected " +
                                           Hex(repaired));
  FUZZ_CHECK(said == wellFormed, "well-formed " + Hex(text) + " said " + std::to_string(said));
  for (const Piece& piece : Utf8Pieces(repaired)) {
    FUZZ_CHECK(piece.character, "repaired text " + Hex(repaired) + " is not well-formed");
  }

  for (std::size_t limit : Limits(inputLimit, text.size())) {
    const std::size_t cut = checker::Utf8CutLength(text, limit);
    const std::size_t expected = CutAt(pieces, text.size(), limit);
    FUZZ_CHECK(cut == expected, "Utf8CutLength " + Hex(text) + " at " + std::to_string(limit) + " gave " +
                                    std::to_string(cut) + ", expected " + std::to_string(expected));
  }

  // The repaired text in GBK.
  std::string expectedGbk;
  {
    std::size_t pos = 0;
    for (const Piece& piece : Utf8Pieces(repaired)) {
      const std::string_view character = std::string_view(repaired).substr(pos, piece.length);
      pos += piece.length;
      if (piece.codePoint < 0x80) {
        expectedGbk += character;
      } else {
        // Outside ASCII a GBK character is two bytes: the C library's lone
        // 0x80 for the euro sign is code page 936's, which GBK lacks.
        const auto gbk = utf8ToGbk.Convert(character);
        expectedGbk += gbk && gbk->size() == 2 ? *gbk : "?";
      }
    }
  }
  std::string gbk = "kept";
  checker::AppendGbkFromUtf8(repaired, gbk);
  FUZZ_CHECK(gbk == "kept" + expectedGbk, "GBK of " + Hex(repaired) + "\n  got      " +
                                              Hex(gbk.substr(std::min<std::size_t>(4, gbk.size()))) + "\n  expected " +
                                              Hex(expectedGbk));

  // The text as GBK.
  const std::vector<GbkPiece> gbkPieces = GbkPieces(text, gbkToUtf8);
  std::string expectedUtf8;
  bool allCharacters = true;
  for (const GbkPiece& piece : gbkPieces) {
    expectedUtf8 += piece.utf8.empty() ? kReplacement : std::string_view(piece.utf8);
    allCharacters = allCharacters && !piece.utf8.empty();
  }
  std::string utf8 = "kept";
  const bool valid = checker::AppendUtf8FromGbk(text, utf8);
  FUZZ_CHECK(utf8 == "kept" + expectedUtf8, "UTF-8 of GBK " + Hex(text) + "\n  got      " +
                                                Hex(utf8.substr(std::min<std::size_t>(4, utf8.size()))) +
                                                "\n  expected " + Hex(expectedUtf8));
  FUZZ_CHECK(valid == allCharacters, "GBK " + Hex(text) + " said valid " + std::to_string(valid));

  for (std::size_t limit : Limits(inputLimit, text.size())) {
    const std::size_t cut = checker::GbkCutLength(text, limit);
    const std::size_t expected = GbkCutAt(gbkPieces, text.size(), limit);
    FUZZ_CHECK(cut == expected, "GbkCutLength " + Hex(text) + " at " + std::to_string(limit) + " gave " +
                                    std::to_string(cut) + ", expected " + std::to_string(expected));
  }

  // The text as GB18030.
  const std::vector<GbkPiece> gb18030Pieces = Gb18030Pieces(text, gb18030ToUtf8);
  std::string expectedFromGb18030;
  bool allGb18030 = true;
  for (const GbkPiece& piece : gb18030Pieces) {
    expectedFromGb18030 += piece.utf8.empty() ? kReplacement : std::string_view(piece.utf8);
    allGb18030 = allGb18030 && !piece.utf8.empty();
  }
  std::string fromGb18030 = "kept";
  const bool validGb18030 = checker::AppendUtf8FromGb18030(text, fromGb18030);
  FUZZ_CHECK(fromGb18030 == "kept" + expectedFromGb18030,
             "UTF-8 of GB18030 " + Hex(text) + "\n  got      " +
                 Hex(fromGb18030.substr(std::min<std::size_t>(4, fromGb18030.size()))) + "\n  expected " +
                 Hex(expectedFromGb18030));
  FUZZ_CHECK(validGb18030 == allGb18030, "GB18030 " + Hex(text) + " said valid " + std::to_string(validGb18030));

  for (std::size_t limit : Limits(inputLimit, text.size())) {
    const std::size_t cut = checker::Gb18030CutLength(text, limit);
    const std::size_t expected = Gb18030CutAt(text, gb18030Pieces, limit);
    FUZZ_CHECK(cut == expected, "Gb18030CutLength " + Hex(text) + " at " + std::to_string(limit) + " gave " +
                                    std::to_string(cut) + ", expected " + std::to_string(expected));
  }
  return 0;
}
