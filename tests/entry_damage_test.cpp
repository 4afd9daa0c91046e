// Spreadsheet damage: what DiagnoseEntry sees in an entry, what
// NormalizeEntry undoes, and that a repaired entry reads as its number.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "gbk.h"
#include "idnumber/entry_damage.h"
#include "idnumber/id_query.h"

namespace quenlay {
namespace {

using test::Gbk;
using test::Utf8;

using D = EntryDamage;

// The flags of a damage by name, "LeadingApostrophe|FullWidthDigits", for
// readable failures.
std::string Names(EntryDamage damage) {
  if (damage == D::None) return "None";
  std::string names;
  const auto add = [&](EntryDamage flag, const char* name) {
    if (!HasDamage(damage, flag)) return;
    if (!names.empty()) names += '|';
    names += name;
  };
  add(D::Empty, "Empty");
  add(D::ScientificNotation, "ScientificNotation");
  add(D::LeadingApostrophe, "LeadingApostrophe");
  add(D::FullWidthDigits, "FullWidthDigits");
  add(D::Separators, "Separators");
  add(D::TrailingPointZero, "TrailingPointZero");
  add(D::FifteenSignificantDigits, "FifteenSignificantDigits");
  return names;
}

// An entry in readable form for traces: UTF-8 where the bytes are GBK text,
// else the bytes escaped.
std::string Show(const std::string& gbk) {
  try {
    return "\"" + Utf8(gbk) + "\"";
  } catch (const std::exception&) {
    return testing::PrintToString(gbk);
  }
}

struct DiagnoseCase {
  std::string gbk;
  EntryDamage damage;
};

// Each entry as a user would have it, written in UTF-8 and held as GBK.
DiagnoseCase Case(const char* utf8, EntryDamage damage) { return {Gbk(utf8), damage}; }

void ExpectDiagnoses(const std::vector<DiagnoseCase>& cases) {
  for (const DiagnoseCase& c : cases) {
    EXPECT_EQ(Names(DiagnoseEntry(c.gbk)), Names(c.damage)) << Show(c.gbk);
  }
}

TEST(DiagnoseEntry, NamesEachDamageAlone) {
  ExpectDiagnoses({
      Case("", D::Empty),
      Case("   ", D::Empty),
      Case("\t\r", D::Empty),
      Case("　　", D::Empty),  // ideographic spaces
      Case(" 　\t　 ", D::Empty),
      Case("1.10101E+17", D::ScientificNotation),
      Case("1.10101e17", D::ScientificNotation),
      Case("1,10101E+17", D::ScientificNotation),           // a decimal comma
      Case("1.10101E+14", D::ScientificNotation),           // an old 15-digit number
      Case(" 1.10101190001E+017 ", D::ScientificNotation),  // a three-digit exponent
      Case("11.0101E+16", D::ScientificNotation),
      Case("1E+17", D::ScientificNotation),
      Case("'110101190001010014", D::LeadingApostrophe),
      Case("  '110101190001010014", D::LeadingApostrophe),  // first after the spaces trimmed
      Case("‘110101190001010014", D::LeadingApostrophe),
      Case("’110101000101001", D::LeadingApostrophe),
      Case("'11010119000101009X", D::LeadingApostrophe),
      Case("１１０１０１１９０００１０１００１４", D::FullWidthDigits),
      Case("１１０１０１０００１０１００１", D::FullWidthDigits),
      Case("1101011900010100１4", D::FullWidthDigits),  // one is enough
      Case("11010119000101009Ｘ", D::FullWidthDigits),  // the check character alone
      Case("１１０１０１１９０００１０１００９ｘ", D::FullWidthDigits),
      Case("110101-19000101-0014", D::Separators),
      Case("110101 19000101 0014", D::Separators),
      Case("110101\t19000101\t0014", D::Separators),
      Case("110101　19000101　0014", D::Separators),  // ideographic spaces
      Case("110101－19000101－0014", D::Separators),  // full-width hyphens
      Case("110101—19000101—0014", D::Separators),    // em dashes
      Case("110101–19000101–0014", D::Separators),    // en dashes
      Case("110101‐19000101―0014", D::Separators),    // a hyphen, a horizontal bar
      Case("110101﹣19000101﹣0014", D::Separators),  // small hyphen-minus
      Case("1101 0100 0101 001", D::Separators),
      Case("　110101190001010014　", D::Separators),  // ideographic spaces are not trimmed
      Case("110101190001010014.0", D::TrailingPointZero),
      Case("110101000101001.00", D::TrailingPointZero),
      Case("11010119000101009X.0", D::TrailingPointZero),
      Case("110101190001010000", D::FifteenSignificantDigits),  // the check character would be 6
      Case(" 440301198001010000 ", D::FifteenSignificantDigits),
  });
}

TEST(DiagnoseEntry, NamesDamageThatComesTogether) {
  ExpectDiagnoses({
      Case("'１１０１０１１９０００１０１００１４", D::LeadingApostrophe | D::FullWidthDigits),
      Case("‘１１０１０１１９０００１０１００１４", D::LeadingApostrophe | D::FullWidthDigits),
      Case("'110101 19000101 0014", D::LeadingApostrophe | D::Separators),
      Case("'110101190001010014.0", D::LeadingApostrophe | D::TrailingPointZero),
      Case("１１０１０１－１９０００１０１－００１４", D::FullWidthDigits | D::Separators),
      Case("110101 19000101 0014.0", D::Separators | D::TrailingPointZero),
      Case("‘１１０１０１　１９０００１０１－００１４.0",
           D::LeadingApostrophe | D::FullWidthDigits | D::Separators | D::TrailingPointZero),
      // A number kept to 15 digits and written out with a point.
      Case("110101190001010000.0", D::FifteenSignificantDigits | D::TrailingPointZero),
  });
}

// Entries that are right, or wrong in a way no spreadsheet explains: no hint.
TEST(DiagnoseEntry, GivesNoHintWhereTheDamageIsNotTheCause) {
  ExpectDiagnoses({
      Case("110101190001010014", D::None),
      Case(" 110101000101001\t", D::None),
      Case("11010119000101009x", D::None),
      Case("110101190001010015", D::None),  // a wrong check character is just wrong
      Case("110101199001103000", D::None),  // 000 and the right check character: a real number
      Case("abc-def", D::None),
      Case("12345", D::None),
      Case("-", D::None),
      Case("'", D::None),
      Case("'abc", D::None),
      Case("'12345", D::None),                // the apostrophe does not explain a short number
      Case("1101-0119-0001-0100", D::None),   // 16 digits once the dashes are gone
      Case("１２３４５", D::None),            // full-width, but no number
      Case("110101190001010014'", D::None),   // an apostrophe at the end marks nothing
      Case("110101190001010014.5", D::None),  // a fraction that is no ".0"
      Case("110101190001010014.", D::None),
      Case("1101011900010100.0", D::None),  // 16 digits before the point
      Case(".0", D::None),
      Case("1.2E+5", D::None),  // a small number in scientific notation
      Case("1.10101E-17", D::None),
      Case("0.110101E+18", D::None),
      Case("1.10101E+", D::None),
      Case("E+17", D::None),
      Case("1.E+17", D::None),
      Case("1.10101E+17x", D::None),
      Case("'110101190001010000", D::LeadingApostrophe),  // typed as text: not a rounded number
      Case("1101011900010100００", D::FullWidthDigits),   // not rounded either
      Case("110101 190001010000", D::Separators),
      // Full-width digits inside a Chinese text, or a Chinese character among digits.
      Case("张三１１０１０１１９０００１０１００１４", D::None),
      Case("身份证：１１０１０１１９０００１０１００１４", D::None),
      Case("１１０１０１１９０００１０１００１４号", D::None),
      Case("110101 19000101 001四", D::None),
  });
}

// The second byte of a Chinese character may be 0x40-0x7E, or a byte that
// starts a full-width character when read out of step: such a character is
// never read as digits, letters, separators or full-width digits.
TEST(DiagnoseEntry, NeverReadsTheSecondByteOfACharacterAlone) {
  const std::string trailE = "\x81\x45";          // 丒: second byte 'E'
  const std::string trailX = "\x81\x58";          // 乆: second byte 'X'
  const std::string trailBackslash = "\x81\x5C";  // 乗: second byte '\'
  const std::string trailBar = "\x81\x7C";        // 亅: second byte '|'
  ASSERT_EQ(Utf8(trailE + trailX + trailBackslash + trailBar), "丒乆乗亅");
  // 埃 B0A3 before 啊 B0A1 holds the bytes A3 B0 (a full-width "０" out of
  // step); 啊 B0A1 before 、 A1A2 holds A1 A1 (an ideographic space).
  ASSERT_EQ(Gbk("埃啊"), "\xB0\xA3\xB0\xA1");
  ASSERT_EQ(Gbk("啊、"), "\xB0\xA1\xA1\xA2");
  const DiagnoseCase cases[] = {
      {"1.10101" + trailE + "+17", D::None},
      {"1" + trailE + "17", D::None},
      {"11010119000101009" + trailX, D::None},
      {"1101011900010100" + trailX, D::None},
      {"110101" + trailBackslash + "190001010014", D::None},
      {"11010119000101001" + trailBar, D::None},
      {trailBar + "110101190001010014", D::None},
      {"110101190001010" + Gbk("埃啊"), D::None},
      {"110101" + Gbk("啊、") + "190001010014", D::None},
      // A lead byte before a dash: the text rules take the two bytes as one
      // character, so the dash is no separator.
      {"110101\x81-19000101-0014", D::None},
      // A lone lead byte at the end is a character of its own.
      {"110101190001010014\x81", D::None},
      {"'110101190001010014\xA3", D::None},
  };
  for (const DiagnoseCase& c : cases) {
    EXPECT_EQ(Names(DiagnoseEntry(c.gbk)), "None") << testing::PrintToString(c.gbk);
    EXPECT_EQ(NormalizeEntry(c.gbk).Changed, D::None) << testing::PrintToString(c.gbk);
  }
}

// What --normalize makes of an entry: the number the window then reads, or
// the entry exactly as it came.
TEST(NormalizeEntry, UndoesWhatCanBeUndoneAndTheWindowReadsTheNumber) {
  struct Case {
    const char* utf8;
    const char* text;
    EntryDamage changed;
    const char* number18;  // what ReadIdNumber makes of the text
  };
  const Case cases[] = {
      {"'110101190001010014", "110101190001010014", D::LeadingApostrophe, "110101190001010014"},
      {" ’110101000101001 ", "110101000101001", D::LeadingApostrophe, "110101190001010014"},
      {"１１０１０１０００１０１００１", "110101000101001", D::FullWidthDigits, "110101190001010014"},
      {"１１０１０１１９０００１０１００９Ｘ", "11010119000101009X", D::FullWidthDigits, "11010119000101009X"},
      {"11010119000101009ｘ", "11010119000101009x", D::FullWidthDigits, "11010119000101009x"},
      {" 110101-19000101-0014 ", "110101190001010014", D::Separators, "110101190001010014"},
      {"110101　19000101—0014", "110101190001010014", D::Separators, "110101190001010014"},
      {"110101–19000101–0014", "110101190001010014", D::Separators, "110101190001010014"},
      {"110101190001010014.0", "110101190001010014", D::TrailingPointZero, "110101190001010014"},
      {"110101000101001.000", "110101000101001", D::TrailingPointZero, "110101190001010014"},
      {"‘１１０１０１ １９０００１０１－００１４.0", "110101190001010014",
       D::LeadingApostrophe | D::FullWidthDigits | D::Separators | D::TrailingPointZero, "110101190001010014"},
      // The point goes; the 000 stays, and the window finds the check character wrong.
      {"110101190001010000.0", "110101190001010000", D::TrailingPointZero, "110101190001010000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string entry = Gbk(c.utf8);
    ASSERT_TRUE(ReadIdNumber(entry).Rejection.has_value());  // turned down as it stands
    const NormalizedEntry normalized = NormalizeEntry(entry);
    EXPECT_EQ(normalized.Text, c.text);
    EXPECT_EQ(Names(normalized.Changed), Names(c.changed));
    const IdReading reading = ReadIdNumber(normalized.Text);
    ASSERT_FALSE(reading.Rejection.has_value());
    EXPECT_EQ(reading.Id.Number, c.number18);
    // Nothing is left to undo.
    EXPECT_EQ(NormalizeEntry(normalized.Text), (NormalizedEntry{normalized.Text, D::None}));
  }
}

TEST(NormalizeEntry, LeavesEveryOtherEntryExactlyAsItCame) {
  for (const char* utf8 : {"", "  ", "　", " 110101190001010014 ", "110101000101001\t", "1.10101E+17", "'1.10101E+17",
                           "110101190001010000", "110101190001010015", "abc-def", "'12345", "12 34", "张三１２３",
                           "身份证：１１０１０１１９０００１０１００１４"}) {
    const std::string entry = Gbk(utf8);
    EXPECT_EQ(NormalizeEntry(entry), (NormalizedEntry{entry, D::None})) << Show(entry);
  }
}

// The diagnosis and the repair agree: every mark that can be undone is
// undone, and nothing else is.
TEST(NormalizeEntry, UndoesExactlyTheMarksTheDiagnosisNames) {
  const EntryDamage undoable = D::LeadingApostrophe | D::FullWidthDigits | D::Separators | D::TrailingPointZero;
  for (const char* utf8 :
       {"'110101190001010014", "１１０１０１１９０００１０１００１４", "110101 19000101 0014.0", "1.10101E+17",
        "110101190001010000", "110101190001010000.0", "'１１０１０１－１９０００１０１－００１４", "", "abc-def",
        "110101190001010014", "'12345"}) {
    const std::string entry = Gbk(utf8);
    EXPECT_EQ(Names(NormalizeEntry(entry).Changed), Names(DiagnoseEntry(entry) & undoable)) << Show(entry);
  }
}

// The older foreigner's card, three letters and 12 digits: no number of any
// kind, turned down as 15 characters not all digits, but recognised as what
// it is; nothing near it is taken for it.
TEST(LooksLikeOldForeignCard, IsThreeLatinLettersAndTwelveDigits) {
  const std::pair<const char*, bool> cases[] = {
      {"USA110119800101", true},
      {"usa110119800101", true},      // typed in lower case
      {" CAN310119751231\t", true},   // spaces around it
      {"USA11011980010", false},      // 14 characters
      {"USA1101198001011", false},    // 16
      {"US1110119800101", false},     // two letters
      {"USAB10119800101", false},     // four
      {"U5A110119800101", false},     // a digit among the letters
      {"USA11011980010X", false},     // a check letter
      {"ＵＳＡ110119800101", false},  // full-width letters
      {"USA 110119800101", false},    // a space inside
      {"110101000101001", false},     // a resident's 15 digits
      {"911840198001010013", false},  // the 2023 card
      {"", false},
  };
  for (const auto& [utf8, looksLikeIt] : cases) {
    const std::string entry = Gbk(utf8);
    EXPECT_EQ(LooksLikeOldForeignCard(entry), looksLikeIt) << Show(entry);
  }
  EXPECT_EQ(ReadIdNumber("USA110119800101").Rejection, IdRejection::FifteenNotDigits);
}

}  // namespace
}  // namespace quenlay
