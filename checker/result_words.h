// The words of the results, in UTF-8: the keys programs read (CSV, TSV and
// JSON Lines keep them), and the words a results workbook shows people in
// their place: the check fields' names, the statuses, the kinds of number,
// the truth of a date and where a county's name came from.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "checker/row_check.h"
#include "idnumber/id_kind.h"

namespace quenlay::checker_texts {

// A check field's name for programs and for people.
struct FieldName {
  std::string_view Key;
  std::string_view Words;
};
inline constexpr FieldName kFieldNames[] = {
    {"file", "文件"},       {"line", "行号"},           {"input", "原文"},
    {"status", "状态"},     {"message", "说明"},        {"hint", "提示"},
    {"normalized", "修正"}, {"number18", "18位号码"},   {"check", "校验码"},
    {"kind", "号码种类"},   {"nationality", "国籍"},    {"province", "省级"},
    {"city", "地级"},       {"county", "县级"},         {"county_source", "县级名称来源"},
    {"sex", "性别"},        {"birth_date", "出生日期"}, {"date_valid", "出生日期有效"},
};

// A check field's name for people; the key itself when it has none.
constexpr std::string_view FieldWords(std::string_view key) {
  for (const FieldName& name : kFieldNames) {
    if (name.Key == key) return name.Words;
  }
  return key;
}

// The prefix of check fields whose names the input's columns have already.
inline constexpr std::string_view kClashPrefix = "quenlay_";
inline constexpr std::string_view kClashPrefixWords = "检查";

// The statuses for people, in the order of RowStatus.
inline constexpr std::string_view kStatusWords[] = {"正确",     "校验码不符", "位数不对",   "含非数字",
                                                    "编码无效", "存成了数字", "存成了日期", "是公式"};
static_assert(std::size(kStatusWords) == checker::kStatusCount);

// The kinds of number, for programs and for people.
constexpr std::string_view KindKey(IdKind kind) {
  switch (kind) {
    case IdKind::Resident: return "resident";
    case IdKind::HongKongMacaoPermit: return "hk_macao_permit";
    case IdKind::TaiwanPermit: return "taiwan_permit";
    case IdKind::ForeignPermanent: return "foreign_permanent";
  }
  return {};
}
constexpr std::string_view KindWords(IdKind kind) {
  switch (kind) {
    case IdKind::Resident: return "居民身份证号码";
    case IdKind::HongKongMacaoPermit: return "港澳居民居住证号码";
    case IdKind::TaiwanPermit: return "台湾居民居住证号码";
    case IdKind::ForeignPermanent: return "外国人永久居留身份证号码";
  }
  return {};
}

// A date's truth for people.
inline constexpr std::string_view kTrueWords = "是";
inline constexpr std::string_view kFalseWords = "否";

// Where a county's name came from, for people: "2006" and "1999" are the
// years of the code lists; "history:1981-1982" becomes "历史 1981-1982".
inline constexpr std::string_view kHistoryKey = "history:";
inline constexpr std::string_view kHistoryWords = "历史 ";

// The summary sheet's line of the ok rows whose date is not valid.
inline constexpr std::string_view kSummaryOkBadDateWords = "正确中出生日期无效";

}  // namespace quenlay::checker_texts
