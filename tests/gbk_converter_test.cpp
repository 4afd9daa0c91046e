// The table generator's converter (tools/gbk_converter.h): what it accepts,
// what it refuses and why, where it says a problem is, and the source it
// writes. Run natively it tests the C library's iconv; in the Windows build,
// code page 936 through the Windows API.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbk.h"
#include "gbk_converter.h"

namespace quenlay::tools {
namespace {

using test::Utf8Of;

TEST(ConvertText, GivesTheGbkBytesOfEveryAcceptedText) {
  struct Case {
    const char* label;
    std::string utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"ASCII with a tab, CR LF and a NUL", std::string("a\tb\r\n\0z", 7), std::string("a\tb\r\n\0z", 7)},
      {"a table line", "110000\u3000北京市\n", "110000\xA1\xA1\xB1\xB1\xBE\xA9\xCA\xD0\n"},
      {"no line end at the end", "睢\u3000县", "\xEE\xA1\xA1\xA1\xCF\xD8"},
      {"blank lines", "\n\n", "\n\n"},
      {"em dash and middle dot", "\u2014\u00B7", "\xA1\xAA\xA1\xA4"},
      {"Latin letters GBK holds", "\u00E9\u00D7", "\xA8\xA6\xA1\xC1"},
      {"lead 0x81, trails 0x40 and 0x80", "丂亐", "\x81\x40\x81\x80"},
      {"trail below 0x7F", "鍇", "\xE5\x7C"},
      {"GBK additions", "〇\uFE6B", "\xA9\x96\xA9\x88"},
      {"compatibility ideograph at FE4F", "\uFA29", "\xFE\x4F"},
      {"last GB2312 character", "齄", "\xF7\xFE"},
  };
  for (const Case& c : cases) {
    const Conversion result = ConvertText(c.utf8);
    EXPECT_TRUE(result.problems.empty()) << c.label;
    EXPECT_EQ(result.gbk, c.gbk) << c.label;
  }
}

TEST(EncodeCharacter, RefusesWhatHasNoExactFormAlikeEverywhere) {
  struct Case {
    const char* label;
    char32_t codePoint;
    Refusal reason;
  };
  const Case cases[] = {
      {"euro sign, the lone byte 0x80", 0x20AC, Refusal::kOutsideTwoByteForm},
      {"first private-use character", 0xE000, Refusal::kPrivateUse},
      {"last one code page 936 maps", 0xE864, Refusal::kPrivateUse},
      {"last private-use character", 0xF8FF, Refusal::kPrivateUse},
      {"A with diaeresis, best fit A", 0x00C4, Refusal::kNotInGbk},
      {"no-break space, best fit space", 0x00A0, Refusal::kNotInGbk},
      {"katakana middle dot, best fit A1A4", 0x30FB, Refusal::kNotInGbk},
      {"sharp s", 0x00DF, Refusal::kNotInGbk},
      {"Hangul syllable", 0xD55C, Refusal::kNotInGbk},
      {"byte order mark inside a text", 0xFEFF, Refusal::kNotInGbk},
      {"C1 control", 0x0080, Refusal::kNotInGbk},
      {"emoji beyond the BMP", 0x1F600, Refusal::kNotInGbk},
      {"CJK extension B", 0x20000, Refusal::kNotInGbk},
  };
  for (const Case& c : cases) {
    Refusal why = Refusal::kNone;
    EXPECT_FALSE(EncodeCharacter(c.codePoint, &why).has_value()) << c.label;
    EXPECT_EQ(why, c.reason) << c.label;
  }
}

TEST(ConvertText, NamesTheFirstBadCharacterOfEachLineAndGoesOn) {
  const Conversion result = ConvertText("ok\n\u20AC\u20AC\nab\xC3(\n\u3000\u00C4\nfine\n\xEE\x80\x80");
  ASSERT_EQ(result.problems.size(), 4u);
  const Problem expected[] = {
      {2, 1, Refusal::kOutsideTwoByteForm, 0x20AC, 0},
      {3, 3, Refusal::kInvalidUtf8, 0, 0xC3},
      {4, 4, Refusal::kNotInGbk, 0x00C4, 0},  // columns count UTF-8 bytes
      {6, 1, Refusal::kPrivateUse, 0xE000, 0},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const Problem& got = result.problems[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.line, expected[i].line);
    EXPECT_EQ(got.column, expected[i].column);
    EXPECT_EQ(got.reason, expected[i].reason);
    EXPECT_EQ(got.codePoint, expected[i].codePoint);
    EXPECT_EQ(got.byte, expected[i].byte);
  }
}

TEST(ConvertText, RefusesBytesThatAreNotUtf8) {
  struct Case {
    const char* label;
    std::string utf8;
    std::size_t column;
    unsigned char byte;
  };
  const Case cases[] = {
      {"lone continuation byte", "a\x80", 2, 0x80},
      {"overlong slash", "\xC0\xAF", 1, 0xC0},
      {"overlong three bytes", "\xE0\x80\xAF", 1, 0xE0},
      {"surrogate", "xy\xED\xA0\x80", 3, 0xED},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 1, 0xF4},
      {"lead byte F5", "\xF5\x80\x80\x80", 1, 0xF5},
      {"cut short by the end", "\xE4\xB8", 1, 0xE4},
      {"cut short by a line end", "\xE4\xB8\nz", 1, 0xE4},
      {"FF", "\xFF", 1, 0xFF},
  };
  for (const Case& c : cases) {
    const Conversion result = ConvertText(c.utf8);
    ASSERT_EQ(result.problems.size(), 1u) << c.label;
    EXPECT_EQ(result.problems[0].reason, Refusal::kInvalidUtf8) << c.label;
    EXPECT_EQ(result.problems[0].line, 1u) << c.label;
    EXPECT_EQ(result.problems[0].column, c.column) << c.label;
    EXPECT_EQ(result.problems[0].byte, c.byte) << c.label;
  }
}

TEST(ConvertText, RefusesAByteOrderMarkAtTheStart) {
  const Conversion result = ConvertText(
      "\xEF\xBB\xBF"
      "110000\n\u20AC\n");
  ASSERT_EQ(result.problems.size(), 2u);
  EXPECT_EQ(result.problems[0].reason, Refusal::kByteOrderMark);
  EXPECT_EQ(result.problems[1].line, 2u);
}

TEST(DescribeProblem, NamesFileLineColumnAndCharacter) {
  EXPECT_EQ(DescribeProblem("t.txt", {3, 8, Refusal::kOutsideTwoByteForm, 0x20AC, 0}),
            "t.txt:3:8: error: U+20AC (\u20AC) has no two-byte GBK form");
  EXPECT_EQ(DescribeProblem("t.txt", {4, 1, Refusal::kInvalidUtf8, 0, 0xC3}),
            "t.txt:4:1: error: byte 0xC3 is not valid UTF-8");
  EXPECT_EQ(DescribeProblem("t.txt", {1, 2, Refusal::kNotInGbk, 0x1F600, 0}),
            "t.txt:1:2: error: U+1F600 (\U0001F600) has no exact GBK form");
}

// Whatever the converter accepts is what the tests' own GBK helper makes of
// it, and back; whatever it refuses in the BMP, other than the characters it
// refuses on purpose, the helper cannot convert exactly either.
TEST(EncodeCharacter, AgreesWithTheTestHelperOnEveryBmpCharacter) {
  std::size_t accepted = 0;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(c);
    std::string helper;
    bool helperConverts = false;
    try {
      helper = test::Gbk(utf8);
      helperConverts = test::Utf8(helper) == utf8;
    } catch (const std::exception&) {
    }
    Refusal why = Refusal::kNone;
    const std::optional<std::string> gbk = EncodeCharacter(c, &why);
    if (gbk) {
      ++accepted;
      ASSERT_TRUE(helperConverts) << std::hex << static_cast<unsigned>(c);
      ASSERT_EQ(*gbk, helper) << std::hex << static_cast<unsigned>(c);
    } else if (why == Refusal::kNotInGbk) {
      ASSERT_FALSE(helperConverts) << std::hex << static_cast<unsigned>(c);
    }
  }
  // GB2312's 7,445 characters and GBK's additions: far more than 20,000.
  EXPECT_GT(accepted, 20000u);
}

TEST(ListCharacters, ListsEachAcceptedCharacterWithItsBytesInOrder) {
  const std::string list = ListCharacters();
  EXPECT_EQ(list.substr(0, 10), "U+0000: 00");
  EXPECT_NE(list.find("\nU+3000: A1 A1\n"), std::string::npos);
  EXPECT_NE(list.find("\nU+4E00: D2 BB\n"), std::string::npos);
  EXPECT_NE(list.find("\nU+FA29: FE 4F\n"), std::string::npos);
  EXPECT_EQ(list.find("U+20AC"), std::string::npos);
  EXPECT_EQ(list.find("U+E000"), std::string::npos);
  EXPECT_EQ(list.back(), '\n');
}

TEST(MakeSource, WritesTheBytesTwentyFourALine) {
  const std::string gbk = std::string(24, 'a') + "\xB1";
  EXPECT_EQ(MakeSource(gbk, "kTableX", "x.txt"),
            "// Generated from x.txt by quenlay_embed_gbk (tools/embed_gbk.cpp); do not edit.\n"
            "#include \"region/embedded_tables.h\"\n"
            "\n"
            "namespace quenlay::embedded {\n"
            "const char kTableX[] = {\n"
            "    '\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61',"
            "'\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61','\\x61',\n"
            "    '\\xb1',\n"
            "};\n"
            "const std::size_t kTableXSize = 25;\n"
            "}  // namespace quenlay::embedded\n");
}

TEST(MakeSource, GivesAnEmptyTableOneUncountedNul) {
  const std::string source = MakeSource("", "kEmpty", "e.txt");
  EXPECT_NE(source.find("const char kEmpty[] = {\n    '\\0'\n};\n"), std::string::npos);
  EXPECT_NE(source.find("const std::size_t kEmptySize = 0;\n"), std::string::npos);
}

TEST(IsCppName, AcceptsOnlyIdentifiers) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"kTable2006", true}, {"_x", true},   {"kTableHistory", true}, {"", false},
                        {"2006", false},      {"k-t", false}, {"k t", false},          {"k.t", false}};
  for (const Case& c : cases) EXPECT_EQ(IsCppName(c.name), c.ok) << c.name;
}

}  // namespace
}  // namespace quenlay::tools
