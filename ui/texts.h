// The window's own words, in UTF-8: captions, the status bar and the notes
// it writes while it runs. The fixed captions of the controls stand in the
// form, Unit1.ui; what the rules say (rejections, the check-character
// question) is in messages/messages.h, shared with quenlay-check.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "idnumber/id_query.h"
#include "region/region_history.h"

namespace quenlay::window_texts {

// The caption of every warning and of the check-character question.
inline constexpr std::string_view kConfirm = "确认";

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
  if (lastYear != firstYear) years.append("-").append(std::to_string(lastYear));
  return years.append("年使用此名称");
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
  if (birthYear < firstYear) note.append("（").append(std::to_string(birthYear)).append("年时此代码未在使用）");
  if (birthYear > lastYear) note.append("（").append(std::to_string(birthYear)).append("年时此代码已停用）");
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
  std::string note(kHistorySource);
  note.append("：").append(code).append("从未名为").append(name).append("；");
  if (spans.empty()) return note.append("也没有别的代码名为").append(name);
  note.append(name).append("的代码为");
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (i > 0) note.append("、");
    std::string digits = std::to_string(spans[i].Code);
    digits.insert(0, 6 - std::min<std::size_t>(6, digits.size()), '0');
    note.append(digits).append("（").append(std::to_string(spans[i].FirstYear));
    if (spans[i].LastYear != spans[i].FirstYear) note.append("-").append(std::to_string(spans[i].LastYear));
    note.append("年）");
  }
  return note;
}

// The notes on the province label of a number that is no resident identity
// number (idnumber/id_kind.h), and the words before a foreigner's
// nationality in the city label: "国籍：美国".
inline constexpr std::string_view kPermitNote = "港澳台居民居住证号码（2018年起签发）";
inline constexpr std::string_view kForeignCardNote = "外国人永久居留身份证号码（2023年版）";
inline constexpr std::string_view kNationality = "国籍：";

// The note on a birth date that is no real day, or after today.
inline constexpr std::string_view kNoSuchDay = "出生日期无效：没有这一天";
inline constexpr std::string_view kAfterToday = "出生日期无效：晚于今天";

// What a screen reader is told after a query: the status, then the
// results, "查询完毕。省份：北京市，城市：市辖区，…".
inline constexpr std::string_view kOutcomeAfterStatus = "。";
inline constexpr std::string_view kOutcomeSeparator = "，";

// Panel 0 of the status bar.
inline constexpr std::string_view kWaiting = "等待查询";
inline constexpr std::string_view kQueryDone = "查询完毕";
inline constexpr std::string_view kUsing2006List = "采用2006年数据库";

}  // namespace quenlay::window_texts
