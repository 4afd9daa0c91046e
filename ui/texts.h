// The window's own words, in UTF-8: captions, the status bar and the notes
// it writes while it runs. The fixed captions of the controls stand in the
// form, Unit1.ui; what the rules say (rejections, the check-character
// question) is in messages/messages.h, shared with quenlay-check.
#pragma once

#include <string>
#include <string_view>


namespace quenlay::window_texts {

// The caption of every warning and of the check-character question.
inline constexpr std::string_view kConfirm = "确认";

// "YYYY年MM月DD日" from the eight digits YYYYMMDD.
inline std::string BirthDateText(std::string_view digits) {
  std::string text(digits.substr(0, 4));
  text.append("年").append(digits.substr(4, 2)).append("月").append(digits.substr(6, 2)).append("日");
  return text;
}

// The note on a name that only the code history knows, naming the years of
// its span: "行政区划代码历史数据：1986-1992年使用此名称".
inline std::string HistoryNote(int firstYear, int lastYear) {
  std::string note("行政区划代码历史数据：");
  note += std::to_string(firstYear);
  if (lastYear != firstYear) note.append("-").append(std::to_string(lastYear));
  return note.append("年使用此名称");
}
// Between a name and its note where a line holds several names: "滨海新区：…".
inline constexpr std::string_view kNameNoteSeparator = "：";

// Panel 0 of the status bar.
inline constexpr std::string_view kWaiting = "等待查询";
inline constexpr std::string_view kQueryDone = "查询完毕";
inline constexpr std::string_view kUsing2006List = "采用2006年数据库";

}  // namespace quenlay::window_texts
