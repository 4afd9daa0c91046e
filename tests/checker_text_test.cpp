// quenlay-check: its text conversions, UTF-8 repaired and cut, GBK both ways
// against the platform's converter.
#include <gtest/gtest.h>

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

TEST(CheckerTexts, GroupsTheDigitsOfTheProgressLine) {
  EXPECT_EQ(checker_texts::Grouped(0), "0");
  EXPECT_EQ(checker_texts::Grouped(999), "999");
  EXPECT_EQ(checker_texts::Grouped(1000), "1,000");
  EXPECT_EQ(checker_texts::Grouped(3052218), "3,052,218");
  EXPECT_EQ(checker_texts::Progress("名单.txt", 37, 1234567), "名单.txt：已读 37%，每秒 1,234,567 行");
}

}  // namespace
}  // namespace quenlay::checker
