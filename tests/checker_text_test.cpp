// quenlay-check: its text conversions, UTF-8 repaired and cut, GBK both ways
// against the platform's converter, GB18030 against Python's codec.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "checker/checker_texts.h"
#include "checker/text_codec.h"
#include "gbk.h"

namespace quenlay::checker {
namespace {

using test::Gbk;
using test::Utf8;

// ------------------------------------------------------------ conversions

TEST(Utf8, IllFormedPartsBecomeOneReplacementEach) {
  struct Case {
    std::string bytes;
    std::string shown;
    bool wellFormed;
  };
  const std::string r(kReplacementCharacter);
  const Case cases[] = {
      {"abc", "abc", true},
      {"中文\U0001F600", "中文\U0001F600", true},
      {std::string("a\0b", 3), std::string("a\0b", 3), true},
      {"\x80", r, false},                          // a lone continuation byte
      {"\xC0\xAF", r + r, false},                  // an overlong form: never a lead byte
      {"\xE0\x80\xAF", r + r + r, false},          // overlong three-byte form
      {"\xED\xA0\x80", r + r + r, false},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r, false},  // past U+10FFFF
      {"\xE4\xB8", r, false},                      // a truncated character: one replacement
      {"\xE4\xB8x", r + "x", false},
      {"\xF0\x9F\x98", r, false},
      {"\xFF\xFE", r + r, false},
      {"\xD5\xC5\xC8\xFD", r + r + r + r, false},  // 张三 in GBK
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(AppendRepairedUtf8(c.bytes, out), c.wellFormed) << testing::PrintToString(c.bytes);
    EXPECT_EQ(out, c.shown) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, CutsOnlyBetweenCharacters) {
  EXPECT_EQ(Utf8CutLength("abcdef", 4), 4u);
  EXPECT_EQ(Utf8CutLength("ab中", 4), 2u);
  EXPECT_EQ(Utf8CutLength("ab中", 5), 5u);
  EXPECT_EQ(Utf8CutLength("ab中x", 5), 5u);
  EXPECT_EQ(Utf8CutLength("a\U0001F600x", 4), 1u);
  EXPECT_EQ(Utf8CutLength("\x80\x80\x80\x80\x80\x80", 5), 5u);  // no character to cut at
  EXPECT_EQ(GbkCutLength(Gbk("ab中x"), 3), 2u);
  EXPECT_EQ(GbkCutLength(Gbk("ab中x"), 4), 4u);
  EXPECT_EQ(GbkCutLength(Gbk("中文"), 3), 2u);
  // A stray byte at the limit is cut alone, not with the character before it.
  EXPECT_EQ(Utf8CutLength("ab\x80\x80", 3), 3u);
  EXPECT_EQ(Utf8CutLength("\xC3\xA9\x80\x80", 3), 3u);
  EXPECT_EQ(GbkCutLength("ab\x81,x", 3), 3u);  // a lead byte before a comma is a byte of its own
}

// The core's form of a character: GBK's two bytes as the platform converter
// gives them, or "?" where it gives none or another form (the euro sign, one
// byte) or the character is private use (which code page 936 and the C
// library convert differently).
std::string CoreForm(char32_t c, const std::string& utf8) {
  if (c >= 0xE000 && c <= 0xF8FF) return "?";
  try {
    const std::string gbk = Gbk(utf8);
    if (gbk.size() == 2 && static_cast<unsigned char>(gbk[0]) >= 0x81) return gbk;
  } catch (const std::exception&) {
  }
  return "?";
}

// Every two-byte code the lead bytes can start: the same character as the
// platform's converter gives, or a replacement where it gives none (or a
// private-use character).
TEST(GbkConversion, DecodesEveryTwoByteCodeAsThePlatformDoes) {
  std::size_t characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string expected;
      bool valid = true;
      try {
        expected = Utf8(bytes);
        const bool privateUse = expected.size() == 3 && expected >= "\xEE\x80\x80" && expected <= "\xEF\xA3\xBF";
        if (privateUse) throw std::runtime_error("private use");
        ++characters;
      } catch (const std::exception&) {
        valid = false;
        // The lead byte alone is no character; an ASCII byte after it is.
        expected = std::string(kReplacementCharacter) + (trail < 0x80 ? std::string(1, char(trail)) : "");
      }
      std::string out;
      ASSERT_EQ(AppendUtf8FromGbk(bytes, out), valid) << std::hex << lead << " " << trail;
      ASSERT_EQ(out, expected) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_GT(characters, 21000u);
  std::string out;
  EXPECT_FALSE(AppendUtf8FromGbk("1\x81", out));  // a lead byte ending the text
  EXPECT_FALSE(AppendUtf8FromGbk("\xFF", out));
  EXPECT_EQ(out, "1" + std::string(kReplacementCharacter) + std::string(kReplacementCharacter));
}

// Every character of the Basic Multilingual Plane: its core form (ASCII as
// itself).
TEST(GbkConversion, EncodesEveryCharacterInTheCoresForm) {
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const std::string utf8 = test::Utf8Of(c);
    std::string out;
    AppendGbkFromUtf8(utf8, out);
    ASSERT_EQ(out, c < 0x80 ? utf8 : CoreForm(c, utf8)) << std::hex << static_cast<unsigned>(c);
  }
  std::string out;
  AppendGbkFromUtf8("1\U0001F600中€", out);
  EXPECT_EQ(out, "1?" + Gbk("中") + "?");
}

// GBK output names the first character it cannot hold; U+FFFD, which
// stands for bytes already reported as bad_encoding, is not named.
TEST(GbkConversion, ReportsTheFirstCharacterGbkLacks) {
  struct Case {
    std::string utf8;
    std::string gbk;
    char32_t missing;
  };
  const Case cases[] = {
      {"abc", "abc", 0},
      {"东城区", test::Gbk("东城区"), 0},
      {"a😀b中", "a?b" + test::Gbk("中"), U'\U0001F600'},
      {"\xEF\xBF\xBD"
       "x",
       "?x", 0},
      {"ĳ😀", "??", U'\u0133'},
  };
  for (const Case& c : cases) {
    std::string gbk;
    EXPECT_EQ(AppendGbkFromUtf8Reporting(c.utf8, gbk), c.missing) << c.utf8;
    EXPECT_EQ(gbk, c.gbk) << c.utf8;
  }
}

// ------------------------------------------------------------ GB18030

// Every two-byte code, every four-byte code of the Basic Multilingual Plane
// and those after it, and a sample of the rest, against Python's codec
// (checker/gb18030_reference.py, made at build time).
TEST(Gb18030, DecodesEveryCodeAsPythonsCodecWithTheLaterEditions) {
#ifndef QUENLAY_GB18030_REFERENCE
  GTEST_SKIP() << "no python3 to make the reference with";
#else
  std::ifstream reference(QUENLAY_GB18030_REFERENCE);
  ASSERT_TRUE(reference) << QUENLAY_GB18030_REFERENCE;
  std::size_t codes = 0, characters = 0;
  for (std::string hex, character; reference >> hex >> character; ++codes) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    const Gb18030Step step = Gb18030CharacterAt(bytes, 0);
    if (character == "-") {
      // A four-byte code that is none goes as one.
      ASSERT_FALSE(step.valid) << hex;
      ASSERT_EQ(step.length, bytes.size()) << hex;
      continue;
    }
    ++characters;
    ASSERT_TRUE(step.valid) << hex;
    ASSERT_EQ(step.length, bytes.size()) << hex;
    ASSERT_EQ(step.character, static_cast<char32_t>(std::stoul(character, nullptr, 16))) << hex;
  }
  EXPECT_EQ(codes, 89678u);
  EXPECT_EQ(characters, 23940u + 39420u + 10441u);  // two bytes, four in the BMP, a sample beyond
#endif
}

TEST(Gb18030, ReadsCharactersAndTellsBytesThatAreNone) {
  struct Case {
    std::string bytes;
    std::string shown;
    bool valid;
  };
  const std::string r(kReplacementCharacter);
  const Case cases[] = {
      {"\xD6\xA3\x95\x34\xB2\x35", "郑𠮷", true},  // GBK's pair, and U+20BB7 in four bytes
      {"\xA2\xE3", "€", true},                     // two bytes GBK lacks
      {"\x81\x30\x84\x36", "¥", true},             // four bytes in the Basic Multilingual Plane
      {"\xA3\xA0", "\uE5E5", true},                // private use, as the standard maps it
      {"\xAA\xA1\xFE\xFE", "\uE000\uE4C5", true},  // the user-defined areas
      {"\x81\x30\x81\x30", "\u0080", true},        // the first four-byte code
      {"\x84\x31\xA4\x39", "\uFFFF", true},        // the last of the BMP
      {"\x90\x30\x81\x30", "\U00010000", true},
      {"\xE3\x32\x9A\x35", "\U0010FFFF", true},
      {"\xA8\xBC\x81\x35\xF4\x37", "\u1E3F\uE7C7", true},  // moved in 2005
      {"\xA6\xD9\x84\x31\x82\x36", "\uFE10\uE78D", true},  // moved in 2022
      {"\xFE\x59\x82\x35\x90\x37", "\u9FB4\uE81E", true},
      {"\xFE\x51", "\uE816", true},  // left in the private-use area
      {"\x80", r, false},
      {"\xFF", r, false},
      {"1\x81", "1" + r, false},  // a lead byte ending the text
      {"\x81\x7F", r + "\x7F", false},
      {"\x81,x", r + ",x", false},
      // Four-byte codes cut short, or broken: the lead byte alone, the digit
      // read again.
      {"\x95\x34", r + "4", false},
      {"\x95\x34\xB2", r + "4" + r, false},
      {"\x95\x34\xB2,", r + "4" + r + ",", false},
      {"\x95\x34\x41\x35", r + "4A5", false},
      {"\x95\x34\xB2\xB2\x35", r + "4\u818A" + "5", false},  // B2 B2 is a pair
      // Four-byte codes that are no character: one replacement for the four.
      {"\x84\x31\xA5\x30"
       "1",
       r + "1", false},  // after U+FFFF's
      {"\x8F\x39\xFE\x39", r, false},
      {"\xE3\x32\x9A\x36", r, false},  // after U+10FFFF's
      {"\xFE\x39\xFE\x39", r, false},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    EXPECT_EQ(AppendUtf8FromGb18030(c.bytes, out), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(out, "kept" + c.shown) << testing::PrintToString(c.bytes);
  }
  // GBK reads none of GB18030's additions.
  std::string out;
  EXPECT_FALSE(AppendUtf8FromGbk("\x95\x34\xB2\x35\xA2\xE3", out));
}

TEST(Gb18030, CutsOnlyBetweenCharacters) {
  const std::string text = "ab\x95\x34\xB2\x35\xD6\xA3";  // ab𠮷郑
  EXPECT_EQ(Gb18030CutLength(text, 3), 2u);
  EXPECT_EQ(Gb18030CutLength(text, 5), 2u);
  EXPECT_EQ(Gb18030CutLength(text, 6), 6u);
  EXPECT_EQ(Gb18030CutLength(text, 7), 6u);
  EXPECT_EQ(Gb18030CutLength(text, 8), 8u);
  // A four-byte code that the end of the text cuts short may be a character
  // in the whole: cut off. A broken code cuts as its parts read.
  EXPECT_EQ(Gb18030CutLength("ab\x95\x34\xB2", 4), 2u);
  EXPECT_EQ(Gb18030CutLength("ab\x95\x34", 3), 2u);
  EXPECT_EQ(Gb18030CutLength("ab\x95\x34\x41\x35", 4), 4u);
  EXPECT_EQ(CutLength(InputEncoding::Gbk, text, 5), 5u);  // GBK reads 95 34 as two parts
}

TEST(CheckerTexts, GroupsTheDigitsOfTheProgressLine) {
  EXPECT_EQ(checker_texts::Grouped(0), "0");
  EXPECT_EQ(checker_texts::Grouped(999), "999");
  EXPECT_EQ(checker_texts::Grouped(1000), "1,000");
  EXPECT_EQ(checker_texts::Grouped(3052218), "3,052,218");
  EXPECT_EQ(checker_texts::Progress("名单.txt", 37, 1234567), "名单.txt：已读 37%，每秒 1,234,567 行");
}

}  // namespace
}  // namespace quenlay::checker
