// The core's GBK text: the byte-level helpers (trimming, ideographic spaces,
// containment by whole characters) and its own converter against the
// platform's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gbk.h"
#include "region/gbk_codec.h"
#include "region/gbk_text.h"
#include "region/region_table.h"

namespace quenlay {
namespace {

using test::Gbk;
using test::Utf8;
using test::Utf8Of;

// ---------------------------------------------------------------- text helpers

TEST(TrimText, RemovesControlBytesAndSpacesButNotTheIdeographicSpace) {
  EXPECT_EQ(TrimText(" \t\r\n\x01"
                     "110000"
                     "\x1f "),
            "110000");
  EXPECT_EQ(TrimText("\x7f"
                     "a"
                     "\x7f"),
            "\x7f"
            "a"
            "\x7f");  // DEL is above 0x20
  EXPECT_EQ(TrimText("\x20\x01"
                     "abc"
                     "\x20\x1f"),
            "abc");
  EXPECT_EQ(TrimText(Gbk("\u3000北京\u3000")), Gbk("\u3000北京\u3000"));
  EXPECT_EQ(TrimText("     "), "");
  EXPECT_EQ(TrimText(""), "");
  EXPECT_EQ(TrimText(" a b "), "a b");
}

TEST(ReplaceIdeographicSpaces, ReplacesOnlyWholeCharacters) {
  EXPECT_EQ(ReplaceIdeographicSpaces(Gbk("蓟\u3000县")), Gbk("蓟 县"));
  // 睢 is EE A1 and the space A1 A1: the bytes A1 A1 at offset 1 straddle the
  // two characters and must stay; only the space itself becomes " ".
  const std::string sui = Gbk("睢\u3000县");
  ASSERT_EQ(sui, "\xEE\xA1\xA1\xA1\xCF\xD8");
  EXPECT_EQ(ReplaceIdeographicSpaces(sui), "\xEE\xA1 \xCF\xD8");
  EXPECT_EQ(ReplaceIdeographicSpaces(Gbk("\u3000\u3000a")), "  a");
  EXPECT_EQ(ReplaceIdeographicSpaces("\xA1"), "\xA1");  // a lone lead byte at the end
}

TEST(ContainsText, MatchesWholeCharactersOnly) {
  const std::string sui = Gbk("睢\u3000县");                // EE A1 A1 A1 CF D8
  EXPECT_EQ(FindText(sui, "\xA1\xA1"), 2u);                 // the byte pair at 1 is skipped
  EXPECT_FALSE(ContainsText(Gbk("\u3000县"), "\xA1\xCF"));  // A1 CF is a character of its own
  EXPECT_FALSE(ContainsText(Gbk("县"), "\xD8"));
  EXPECT_FALSE(ContainsText(Gbk("睢"), "\xEE"));  // a needle ending on a lead byte
  EXPECT_TRUE(ContainsText(Gbk("110229\u3000延庆县"), Gbk("县")));
  EXPECT_TRUE(ContainsText("abc", "abc"));
  EXPECT_FALSE(ContainsText("abc", ""));
  EXPECT_FALSE(ContainsText("", ""));
}

// ---------------------------------------------------------------- the core's GBK converter

// For every character of the BMP, the core's converter gives the platform
// converter's two bytes where the platform holds the character as one GBK
// character the core reads, and "?" elsewhere (private-use characters and
// the euro sign, which the two platforms' converters treat differently, are
// "?" too); and the two bytes convert back.
TEST(GbkCodec, AgreesWithThePlatformConverter) {
  std::size_t held = 0;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string expected = "?";
    if (!(c >= 0xE000 && c <= 0xF8FF)) {
      try {
        const std::string gbk = Gbk(Utf8Of(c));
        const auto lead = static_cast<unsigned char>(gbk[0]);
        const auto trail = gbk.size() == 2 ? static_cast<unsigned char>(gbk[1]) : 0;
        if (gbk.size() == 2 && lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
          expected = gbk;
        }
      } catch (const std::exception&) {
        // the platform does not hold it either
      }
    }
    const std::u16string one(1, static_cast<char16_t>(c));
    ASSERT_EQ(GbkFromUtf16(one), expected) << std::hex << static_cast<unsigned>(c);
    if (expected == "?") continue;
    ASSERT_EQ(Utf16FromGbk(expected), one) << std::hex << static_cast<unsigned>(c);
    ++held;
  }
  EXPECT_GT(held, 21000u);
}

TEST(GbkCodec, ConvertsTextsBothWays) {
  EXPECT_EQ(GbkFromUtf16(u"110101 北京市\u3000蓟\u3000县"), Gbk("110101 北京市\u3000蓟\u3000县"));
  EXPECT_EQ(GbkFromUtf16(u"a\U0001F600b"), "a?b");  // a pair is one character GBK does not hold
  EXPECT_EQ(GbkFromUtf16(std::u16string(u"1") + char16_t(0xD800) + u"2" + char16_t(0xDC00)), "1?2?");
  EXPECT_EQ(GbkFromUtf16(std::u16string(2, char16_t(0xD800))), "??");
  EXPECT_EQ(GbkFromUtf16(u"한€"), "??");
  EXPECT_EQ(Utf16FromGbk(Gbk("东城区 abc")), u"东城区 abc");
  // Bytes that are no character: a lead byte at the end, one before a byte
  // that cannot follow it, 0x80 and 0xFF; a pair of the right form that is
  // no character.
  EXPECT_EQ(Utf16FromGbk("\xB6"), u"\uFFFD");
  EXPECT_EQ(Utf16FromGbk("\xB6"
                         "1"),
            u"\uFFFD1");
  EXPECT_EQ(Utf16FromGbk("\x80\xFF"
                         "a"),
            u"\uFFFD\uFFFDa");
  EXPECT_EQ(Utf16FromGbk("\xA2\xA0"), u"\uFFFD");
  // Every table comes back byte for byte.
  const RegionTables tables = LoadRegionTables();
  for (const RegionTable* table : {&tables.Table2006, &tables.Table1999}) {
    for (std::size_t i = 0; i < table->LineCount(); ++i) {
      ASSERT_EQ(GbkFromUtf16(Utf16FromGbk(table->Line(i))), table->Line(i)) << i;
    }
  }
}

}  // namespace
}  // namespace quenlay
