// The ID number query: from the text of the ID field to the region names, sex
// and birth date of the holder, or a warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "region/region_table.h"

namespace quenlay {

// The five texts the ID page shows, in page order (GBK).
struct IdQueryResult {
  std::string Province;
  std::string City;
  std::string County;
  std::string Sex;        // "男" or "女"
  std::string BirthDate;  // year + "年" + month + "月" + day + "日", digits as typed

  bool operator==(const IdQueryResult&) const = default;
};

// What the query needs from the window: the texts are GBK.
class IdQueryWindow {
 public:
  virtual ~IdQueryWindow() = default;
  // A modal warning box with an OK button; returns when it is closed.
  virtual void Warn(std::string_view message) = 0;
  // A modal Yes/No question; true only for Yes.
  virtual bool Ask(std::string_view message) = 0;
  // Puts the focus in the ID field.
  virtual void FocusIdField() = 0;
};

// The texts the query shows, in GBK.
namespace id_query_text {
// "请输入15或18位的身份证号码"
inline constexpr std::string_view kWrongLength =
    "\xC7\xEB\xCA\xE4\xC8\xEB" "15" "\xBB\xF2" "18" "\xCE\xBB\xB5\xC4\xC9\xED\xB7\xDD\xD6\xA4\xBA\xC5\xC2\xEB";
// "前15位身份证号码必须为数字"
inline constexpr std::string_view kFifteenNotDigits =
    "\xC7\xB0" "15" "\xCE\xBB\xC9\xED\xB7\xDD\xD6\xA4\xBA\xC5\xC2\xEB\xB1\xD8\xD0\xEB\xCE\xAA\xCA\xFD\xD7\xD6";
// "前17位身份证号码必须为数字"
inline constexpr std::string_view kSeventeenNotDigits =
    "\xC7\xB0" "17" "\xCE\xBB\xC9\xED\xB7\xDD\xD6\xA4\xBA\xC5\xC2\xEB\xB1\xD8\xD0\xEB\xCE\xAA\xCA\xFD\xD7\xD6";
// "该身份证号码错误，最后一位应为 " + check character + " ，是否继续查询？"
inline constexpr std::string_view kWrongCheckBefore =
    "\xB8\xC3\xC9\xED\xB7\xDD\xD6\xA4\xBA\xC5\xC2\xEB\xB4\xED\xCE\xF3\xA3\xAC\xD7\xEE\xBA\xF3\xD2\xBB\xCE\xBB"
    "\xD3\xA6\xCE\xAA ";
inline constexpr std::string_view kWrongCheckAfter = " \xA3\xAC\xCA\xC7\xB7\xF1\xBC\xCC\xD0\xF8\xB2\xE9\xD1\xAF\xA3\xBF";
inline constexpr std::string_view kMale = "\xC4\xD0";    // "男"
inline constexpr std::string_view kFemale = "\xC5\xAE";  // "女"
inline constexpr std::string_view kYear = "\xC4\xEA";    // "年"
inline constexpr std::string_view kMonth = "\xD4\xC2";   // "月"
inline constexpr std::string_view kDay = "\xC8\xD5";     // "日"
}  // namespace id_query_text

// Runs the query on the text of the ID field. Returns nothing when the text is
// rejected (after a warning and focusing the ID field) or when the user does
// not go on past a wrong check character.
std::optional<IdQueryResult> QueryIdNumber(std::string_view text, const RegionTables& tables,
                                           IdQueryWindow& window);

}  // namespace quenlay
