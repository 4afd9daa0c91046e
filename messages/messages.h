// What the rules say to a user, in UTF-8: the reasons a text is turned down
// and the check-character question, in the same words in the window and in
// quenlay-check. Plain C++ without Qt; each front end keeps its other words
// to itself (ui/texts.h, checker/checker_texts.h).
#pragma once

#include <string>
#include <string_view>

#include "idnumber/id_query.h"
#include "region/code_lookup.h"

namespace quenlay::messages {

// The ID number query.
inline constexpr std::string_view kWrongLength = "请输入15或18位的身份证号码";
inline constexpr std::string_view kFifteenNotDigits = "前15位身份证号码必须为数字";
inline constexpr std::string_view kSeventeenNotDigits = "前17位身份证号码必须为数字";

constexpr std::string_view RejectionMessage(IdRejection rejection) {
  switch (rejection) {
    case IdRejection::WrongLength: return kWrongLength;
    case IdRejection::FifteenNotDigits: return kFifteenNotDigits;
    case IdRejection::SeventeenNotDigits: return kSeventeenNotDigits;
  }
  return {};
}

// The check-character question; a space stands on each side of the character.
inline std::string WrongCheckQuestion(char expected) {
  std::string question = "该身份证号码错误，最后一位应为 ";
  question += expected;
  question += " ，是否继续查询？";
  return question;
}

constexpr std::string_view SexName(Sex sex) { return sex == Sex::Female ? "女" : "男"; }

// The conversion box: the text is not 15 bytes long (ConvertFifteen).
inline constexpr std::string_view kConvertFifteen = "请输入15位的身份证号码";

// The prefix query page.
constexpr std::string_view PrefixRejectionMessage(PrefixRejection rejection) {
  switch (rejection) {
    case PrefixRejection::TooShort: return "至少要输入前2位";
    case PrefixRejection::NotDigits: return "前6位身份证号码必须为数字";
    case PrefixRejection::NoData: return "抱歉，没有该区县的数据";
  }
  return {};
}

// The reverse lookup page: the chosen county has no code.
inline constexpr std::string_view kNoCountyCode = "抱歉，没有该区县的数据，请尝试查询上一级的区县";

}  // namespace quenlay::messages
