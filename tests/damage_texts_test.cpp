// quenlay-check's words about spreadsheet damage: a hint for every kind of
// damage, a phrase for every change --normalize makes, joined in one order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "checker/damage_texts.h"

namespace quenlay::checker_texts {
namespace {

using D = EntryDamage;

TEST(DamageTexts, EveryDamageHasAHintOfItsOwn) {
  std::set<std::string_view> hints;
  for (EntryDamage flag : kEveryEntryDamage) {
    const std::string_view hint = DamageHint(flag);
    EXPECT_FALSE(hint.empty()) << static_cast<unsigned>(flag);
    EXPECT_TRUE(hints.insert(hint).second) << hint;
  }
  EXPECT_EQ(DamageHints(D::None), "");
}

TEST(DamageTexts, EveryChangeNormalizeMakesHasAPhrase) {
  const D undone[] = {D::LeadingApostrophe, D::FullWidthDigits, D::Separators, D::TrailingPointZero};
  for (EntryDamage flag : undone) EXPECT_FALSE(NormalizeChange(flag).empty()) << static_cast<unsigned>(flag);
  // What is never undone has no phrase, even when it comes with what is.
  EXPECT_EQ(NormalizeChanges(D::FifteenSignificantDigits | D::TrailingPointZero), "去掉了末尾的 .0");
  EXPECT_EQ(NormalizeChanges(D::None), "");
}

TEST(DamageTexts, JoinsSeveralInOneOrderWithASemicolon) {
  EXPECT_EQ(NormalizeChanges(D::TrailingPointZero | D::LeadingApostrophe | D::FullWidthDigits),
            "去掉了开头的单引号；全角数字改为半角；去掉了末尾的 .0");
  EXPECT_EQ(DamageHints(D::Separators | D::LeadingApostrophe),
            std::string(kHintLeadingApostrophe) + "；" + std::string(kHintSeparators));
  EXPECT_EQ(DamageHints(D::ScientificNotation), kHintScientificNotation);
}

}  // namespace
}  // namespace quenlay::checker_texts
