// What a spreadsheet program, or a person copying from one, most likely did
// to an entry that should be an ID number, and how much of it can be undone.
//
// A mark is reported only where it is the likely cause of the trouble: the
// marks that can be undone (an apostrophe, full-width characters, separators,
// a trailing ".0") only when undoing all of them leaves a text of the form
// of a number (15 digits, or 17 digits and a check character), so that
// "abc-def" or full-width digits inside a Chinese sentence are just wrong
// entries. Texts are GBK bytes, read character by character, so that the
// second byte of a Chinese character is never taken for an ASCII one.
#pragma once

#include <string>
#include <string_view>

namespace quenlay {

// Marks of what was most likely done to an entry. Flags, combinable.
enum class EntryDamage : unsigned {
  None = 0,
  Empty = 1 << 0,                     // nothing but spaces (ASCII, control bytes, ideographic spaces)
  ScientificNotation = 1 << 1,        // 1.10101E+17, 1.10101e17, 1,10101E+17: the last digits are gone for good
  LeadingApostrophe = 1 << 2,         // '110101...: the mark a spreadsheet uses for text (also the curly ‘ and ’)
  FullWidthDigits = 1 << 3,           // １１０１… (GBK A3B0-A3B9), and a full-width Ｘ or ｘ
  Separators = 1 << 4,                // spaces (ASCII, tab, ideographic A1A1) or dashes (-, –, —, －...) in it
  TrailingPointZero = 1 << 5,         // 110101190001010014.0 (".0", ".00", ...)
  FifteenSignificantDigits = 1 << 6,  // 18 digits ending in 000 with a wrong check character: a number
                                      // kept to 15 significant digits, then written out in full
};

constexpr EntryDamage operator|(EntryDamage a, EntryDamage b) {
  return static_cast<EntryDamage>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr EntryDamage operator&(EntryDamage a, EntryDamage b) {
  return static_cast<EntryDamage>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr EntryDamage& operator|=(EntryDamage& a, EntryDamage b) { return a = a | b; }

// Whether `damage` holds every flag of `flags`.
constexpr bool HasDamage(EntryDamage damage, EntryDamage flags) { return (damage & flags) == flags; }

// Every flag, in the order of their bits, for those who list them.
inline constexpr EntryDamage kEveryEntryDamage[] = {
    EntryDamage::Empty,
    EntryDamage::ScientificNotation,
    EntryDamage::LeadingApostrophe,
    EntryDamage::FullWidthDigits,
    EntryDamage::Separators,
    EntryDamage::TrailingPointZero,
    EntryDamage::FifteenSignificantDigits,
};

// What `gbk` (an entry as the window would get it, untrimmed) shows of such
// damage; None for a well-formed number and for an entry that is just wrong.
// Empty, ScientificNotation and FifteenSignificantDigits each stand alone;
// the marks that can be undone come together in any combination. The flag
// FifteenSignificantDigits may come with TrailingPointZero ("...000.0").
EntryDamage DiagnoseEntry(std::string_view gbk);

// An entry with the damage that can be undone undone: full-width digits and
// X made ASCII, separators removed, a leading apostrophe and a trailing ".0"
// dropped; the text is then read by the window's rules (ReadIdNumber) as
// usual. Scientific notation is never repaired (its digits are gone) and 18
// digits ending in 000 are left as they are.
struct NormalizedEntry {
  // The repaired number, trimmed; when nothing was undone, the entry exactly
  // as it came (untrimmed).
  std::string Text;
  // What was undone: LeadingApostrophe, FullWidthDigits, Separators and
  // TrailingPointZero; None when nothing was.
  EntryDamage Changed = EntryDamage::None;

  bool operator==(const NormalizedEntry&) const = default;
};
NormalizedEntry NormalizeEntry(std::string_view gbk);

// Whether `gbk` (an entry as it came, untrimmed) has the form of the older
// foreigner's permanent residence identity card, which the 2023 card
// replaces (idnumber/id_kind.h): once trimmed, 15 characters, three Latin
// letters (the holder's nationality; either case) and 12 digits. It is no
// ID number of any kind, and nothing in it is checked. ReadIdNumber turns it
// down as it does any 15 characters that are not all digits
// (IdRejection::FifteenNotDigits); a front end may say what it looks like.
bool LooksLikeOldForeignCard(std::string_view gbk);

}  // namespace quenlay
