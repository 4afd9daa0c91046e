#include "idnumber/entry_damage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "idnumber/check_digit.h"
#include "region/digits.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

// The two-byte characters the marks are made of, in GBK.
constexpr unsigned char kFullWidthLead = 0xA3;  // full-width ASCII: A3B0-A3B9 are the digits
constexpr std::string_view kFullWidthUpperX = "\xA3\xD8";
constexpr std::string_view kFullWidthLowerX = "\xA3\xF8";
// The dashes GBK holds besides "-" (Unicode's dash punctuation, horizontal
// forms), all alike between digit groups: the full-width hyphen-minus －,
// the hyphen ‐, the en dash –, the em dash —, the horizontal bar ― and the
// small hyphen-minus ﹣.
constexpr std::string_view kDashes[] = {"\xA3\xAD", "\xA9\x5C", "\xA8\x43", "\xA1\xAA", "\xA8\x44", "\xA9\x81"};
constexpr std::string_view kLeftSingleQuote = "\xA1\xAE";
constexpr std::string_view kRightSingleQuote = "\xA1\xAF";

constexpr EntryDamage kUndoable = EntryDamage::LeadingApostrophe | EntryDamage::FullWidthDigits |
                                  EntryDamage::Separators | EntryDamage::TrailingPointZero;

// The form of a number the window's rules take by length and digits: 15
// digits, or 17 digits and a check character (a digit, X or x).
bool IsNumberForm(std::string_view text) {
  if (text.size() == 15) return AllDigits(text);
  if (text.size() != 18 || !AllDigits(text.substr(0, 17))) return false;
  const char check = text[17];
  return IsDigit(check) || check == 'X' || check == 'x';
}

// Whether a text holds nothing but spaces: bytes up to 0x20 (as TrimText
// removes them) and ideographic spaces.
bool OnlySpaces(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GbkCharLength(text, pos);
    const std::string_view ch = text.substr(pos, length);
    if (ch != kIdeographicSpace && (length != 1 || static_cast<unsigned char>(ch[0]) > 0x20)) return false;
    pos += length;
  }
  return true;
}

// The length of the apostrophe a trimmed text starts with: 1 for ', 2 for a
// curly one, 0 for none.
std::size_t LeadingApostropheLength(std::string_view trimmed) {
  if (trimmed.starts_with('\'')) return 1;
  if (trimmed.starts_with(kLeftSingleQuote) || trimmed.starts_with(kRightSingleQuote)) return 2;
  return 0;
}

// Whether a text is a number written in scientific notation as spreadsheet
// programs write it (a mantissa with a point or a comma, E or e, an optional
// +, the exponent) that has 15 to 18 digits before its point: a long number
// that a spreadsheet held as a number. Only ASCII bytes are accepted, and the
// first byte of any other character (a lead byte) ends the match, so the
// second byte of a character is never read.
bool IsScientificNotation(std::string_view text) {
  std::size_t pos = 0;
  const auto digits = [&] {
    const std::size_t begin = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return text.substr(begin, pos - begin);
  };
  const std::string_view whole = digits();
  if (whole.empty() || whole.front() == '0') return false;
  if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
    ++pos;
    if (digits().empty()) return false;
  }
  if (pos == text.size() || (text[pos] != 'E' && text[pos] != 'e')) return false;
  ++pos;
  if (pos < text.size() && text[pos] == '+') ++pos;
  const std::optional<std::uint32_t> exponent = DigitsValue(digits());
  if (!exponent || pos != text.size() || *exponent > 18) return false;
  const std::size_t integerDigits = whole.size() + *exponent;
  return integerDigits >= 15 && integerDigits <= 18;
}

// What an entry is, read once for both the diagnosis and the repair.
enum class EntryKind { Empty, Scientific, Number, Other };
struct EntryReading {
  EntryKind Kind = EntryKind::Other;
  // For a Number: the entry with the marks that can be undone undone, and
  // those marks.
  std::string Repaired;
  EntryDamage Marks = EntryDamage::None;
};

// Undoes the marks of a trimmed text, character by character: the leading
// apostrophe, full-width digits and X, separators anywhere, then a trailing
// point and zeros before a number.
EntryReading UndoMarks(std::string_view trimmed) {
  EntryReading reading;
  std::string& out = reading.Repaired;
  out.reserve(trimmed.size());
  std::size_t pos = LeadingApostropheLength(trimmed);
  if (pos > 0) reading.Marks |= EntryDamage::LeadingApostrophe;
  while (pos < trimmed.size()) {
    const std::size_t length = GbkCharLength(trimmed, pos);
    const std::string_view ch = trimmed.substr(pos, length);
    pos += length;
    if (length == 1) {
      if (ch == " " || ch == "\t" || ch == "-") {
        reading.Marks |= EntryDamage::Separators;
      } else {
        out += ch;
      }
      continue;
    }
    const auto lead = static_cast<unsigned char>(ch[0]);
    const auto trail = static_cast<unsigned char>(ch[1]);
    if (lead == kFullWidthLead && trail >= 0xB0 && trail <= 0xB9) {
      out += static_cast<char>('0' + (trail - 0xB0));
      reading.Marks |= EntryDamage::FullWidthDigits;
    } else if (ch == kFullWidthUpperX || ch == kFullWidthLowerX) {
      out += ch == kFullWidthUpperX ? 'X' : 'x';
      reading.Marks |= EntryDamage::FullWidthDigits;
    } else if (ch == kIdeographicSpace || std::find(std::begin(kDashes), std::end(kDashes), ch) != std::end(kDashes)) {
      reading.Marks |= EntryDamage::Separators;
    } else {
      out += ch;
    }
  }
  // ".0", ".00", ...: what is left are ASCII bytes, or the text is no number.
  const std::size_t point = out.find_last_not_of('0');
  if (point != std::string::npos && point + 1 < out.size() && out[point] == '.' &&
      IsNumberForm(std::string_view(out).substr(0, point))) {
    out.resize(point);
    reading.Marks |= EntryDamage::TrailingPointZero;
  }
  if (IsNumberForm(out)) reading.Kind = EntryKind::Number;
  return reading;
}

EntryReading ReadEntry(std::string_view gbk) {
  const std::string_view trimmed = TrimText(gbk);
  EntryReading reading;
  if (OnlySpaces(trimmed)) {
    reading.Kind = EntryKind::Empty;
  } else if (IsScientificNotation(trimmed.substr(LeadingApostropheLength(trimmed)))) {
    reading.Kind = EntryKind::Scientific;
  } else {
    reading = UndoMarks(trimmed);
  }
  return reading;
}

// Eighteen digits ending in 000 whose check character is wrong: the digits
// a spreadsheet writes for a number it kept to 15 significant digits. With a
// right check character the number is most likely just that.
bool KeptToFifteenDigits(std::string_view number) {
  return number.size() == 18 && number.ends_with("000") && AllDigits(number) && CheckCharacterOfDigits(number) != '0';
}

}  // namespace

EntryDamage DiagnoseEntry(std::string_view gbk) {
  // Digits alone (what most rows a list turns down hold) carry no mark:
  // read as they stand, without a repaired copy.
  const std::string_view trimmed = TrimText(gbk);
  if (!trimmed.empty() && AllDigits(trimmed.substr(0, trimmed.size() - 1)) &&
      (IsDigit(trimmed.back()) || IsNumberForm(trimmed))) {
    return KeptToFifteenDigits(trimmed) ? EntryDamage::FifteenSignificantDigits : EntryDamage::None;
  }
  const EntryReading reading = ReadEntry(gbk);
  switch (reading.Kind) {
    case EntryKind::Empty: return EntryDamage::Empty;
    case EntryKind::Scientific: return EntryDamage::ScientificNotation;
    case EntryKind::Other: return EntryDamage::None;
    case EntryKind::Number: break;
  }
  // Such digits as they stand or followed by ".0".
  EntryDamage damage = reading.Marks;
  const bool onlyPointZero = (damage | EntryDamage::TrailingPointZero) == EntryDamage::TrailingPointZero;
  if (onlyPointZero && KeptToFifteenDigits(reading.Repaired)) {
    damage |= EntryDamage::FifteenSignificantDigits;
  }
  return damage;
}

NormalizedEntry NormalizeEntry(std::string_view gbk) {
  EntryReading reading = ReadEntry(gbk);
  if (reading.Kind != EntryKind::Number || reading.Marks == EntryDamage::None) {
    return {std::string(gbk), EntryDamage::None};
  }
  return {std::move(reading.Repaired), reading.Marks & kUndoable};
}

bool LooksLikeOldForeignCard(std::string_view gbk) {
  const std::string_view trimmed = TrimText(gbk);
  if (trimmed.size() != 15 || !AllDigits(trimmed.substr(3))) return false;
  for (char c : trimmed.substr(0, 3)) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace quenlay
