// The words of the window: every text it writes while it runs, in UTF-8.
// The fixed captions of the controls stand in the form, Unit1.ui.
//
// Plain C++ without Qt, so that the batch checker reports a row with exactly
// the warning or question the window would show for it.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "idnumber/id_query.h"
#include "region/region_history.h"

namespace quenlay::texts {

// The caption of every warning and of the check-character question.
inline constexpr std::string_view kConfirm = "确认";

// The ID number query.
inline constexpr std::string_view kWrongLength = "请输入15或18位的身份证号码";
inline constexpr std::string_view kFifteenNotDigits = "前15位身份证号码必须为数字";
inline constexpr std::string_view kSeventeenNotDigits = "前17位身份证号码必须为数字";

inline std::string_view RejectionMessage(IdRejection rejection) {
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

inline std::string_view SexName(Sex sex) { return sex == Sex::Female ? "女" : "男"; }

// "YYYY年MM月DD日" from the eight digits YYYYMMDD.
inline std::string BirthDateText(std::string_view digits) {
  std::string text(digits.substr(0, 4));
  text.append("年").append(digits.substr(4, 2)).append("月").append(digits.substr(6, 2)).append("日");
  return text;
}

// Where the names of a colour of their own come from.
inline constexpr std::string_view kHistorySource = "行政区划代码历史数据";

// The years of a name of the code history: "1986-1992年使用此名称".
inline std::string HistoryYears(int firstYear, int lastYear) {
  std::string years = std::to_string(firstYear);
  if (lastYear != firstYear) years += "-" + std::to_string(lastYear);
  return years + "年使用此名称";
}

// The note on a name that only the code history knows, or that replaces a
// list's name the history contradicts, naming the years of its span:
// "行政区划代码历史数据：1986-1992年使用此名称".
inline std::string HistoryNote(int firstYear, int lastYear) {
  return std::string(kHistorySource) + "：" + HistoryYears(firstYear, lastYear);
}

// The same for the holder of an ID number born in `birthYear`, saying when
// the code was not in use that year (the span is then the first after it,
// or the last): "…1986-1992年使用此名称（1984年时此代码未在使用）".
inline std::string HistoryNote(int firstYear, int lastYear, int birthYear) {
  std::string note = HistoryNote(firstYear, lastYear);
  if (birthYear < firstYear) note += "（" + std::to_string(birthYear) + "年时此代码未在使用）";
  if (birthYear > lastYear) note += "（" + std::to_string(birthYear) + "年时此代码已停用）";
  return note;
}

// One line of the note of the prefix page's result line, where a line may
// hold several such names: "邢台地区：1981-1992年使用此名称（行政区划代码历史数据）".
inline std::string NamedHistoryNote(std::string_view name, int firstYear, int lastYear) {
  return std::string(name) + "：" + HistoryYears(firstYear, lastYear) + "（" + std::string(kHistorySource) + "）";
}

// The note on a code of the reverse lookup page whose chosen name the
// history never gives that code: the codes under which it holds the name,
// with their years, "行政区划代码历史数据：469025从未名为定安县；定安县的代码为
// 469021（2001-2024年）", or that it holds the name under none. The code and
// the name in UTF-8.
inline std::string ChosenNameNote(std::string_view code, std::string_view name, std::span<const HistorySpan> spans) {
  std::string note = std::string(kHistorySource) + "：" + std::string(code) + "从未名为" + std::string(name) + "；";
  if (spans.empty()) return note + "也没有别的代码名为" + std::string(name);
  note += std::string(name) + "的代码为";
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (i > 0) note += "、";
    std::string digits = std::to_string(spans[i].Code);
    digits.insert(0, 6 - std::min<std::size_t>(6, digits.size()), '0');
    note += digits + "（" + std::to_string(spans[i].FirstYear);
    if (spans[i].LastYear != spans[i].FirstYear) note += "-" + std::to_string(spans[i].LastYear);
    note += "年）";
  }
  return note;
}

// The note on a birth date that is no real day, or after today.
inline constexpr std::string_view kNoSuchDay = "出生日期无效：没有这一天";
inline constexpr std::string_view kAfterToday = "出生日期无效：晚于今天";

// The conversion box.
inline constexpr std::string_view kConvertFifteen = "请输入15位的身份证号码";

// The prefix query page.
inline constexpr std::string_view kPrefixTooShort = "至少要输入前2位";
inline constexpr std::string_view kPrefixNotDigits = "前6位身份证号码必须为数字";
inline constexpr std::string_view kNoCountyData = "抱歉，没有该区县的数据";

// The reverse lookup page.
inline constexpr std::string_view kNoCountyCode = "抱歉，没有该区县的数据，请尝试查询上一级的区县";
// City entries that are groupings, not names: left out of the full name.
inline constexpr std::string_view kCityDistricts = "市辖区";
inline constexpr std::string_view kCounties = "县";
// Province entries without cities, and the code shown for each at once.
struct RegionWithoutCities {
  std::string_view name;
  std::string_view code;
};
inline constexpr RegionWithoutCities kRegionsWithoutCities[] = {
    {"台湾省", "710000"}, {"香港特别行政区", "810000"}, {"澳门特别行政区", "820000"}};

// Panel 0 of the status bar.
inline constexpr std::string_view kWaiting = "等待查询";
inline constexpr std::string_view kQueryDone = "查询完毕";
inline constexpr std::string_view kUsing2006List = "采用2006年数据库";

}  // namespace quenlay::texts
