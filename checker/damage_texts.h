// The words of quenlay-check about spreadsheet damage, in UTF-8: the hint
// of a row that is not ok, telling what most likely happened to the entry and
// what to do (idnumber/entry_damage.h finds the damage), and what --normalize
// changed in an entry.
#pragma once

#include <string>
#include <string_view>

#include "idnumber/entry_damage.h"

namespace quenlay::checker_texts {

// ------------------------------------------------------------ hints

inline constexpr std::string_view kHintOldForeignCard =
    "像是旧版外国人永久居留身份证号码（3 个字母加 12 位数字），它没有校验码，无法检查；2023 年起签发的新版为 18 位";
inline constexpr std::string_view kHintEmpty = "没有号码（空单元格或空行）：请补上号码，不需要的行可以删去";
inline constexpr std::string_view kHintScientificNotation =
    "号码被电子表格存成了数字并显示为科学计数法，后几位已经丢失，无法复原：请在电子表格中把该列设为“文本”后重新输入号"
    "码";
inline constexpr std::string_view kHintLeadingApostrophe =
    "号码开头多了一个单引号（电子表格用它标明“文本”，复制时被一起带出）：请去掉这个单引号";
inline constexpr std::string_view kHintFullWidthDigits =
    "号码中有全角数字或全角 Ｘ（多由中文输入法输入）：请改为半角数字和 X";
inline constexpr std::string_view kHintSeparators =
    "号码中有空格或连字符（-、－、–、— 等），多是复制或排版时带入的：请删去这些字符";
inline constexpr std::string_view kHintTrailingPointZero =
    "号码末尾多了“.0”，说明它曾被当作数字保存或导出：请删去“.0”，并在电子表格中把该列设为“文本”";
inline constexpr std::string_view kHintFifteenSignificantDigits =
    "号码末三位是 000 且校验码不对，很可能曾被电子表格存成数字，只保留了前 15 "
    "位有效数字，后三位已经丢失：请把该列设为“文本”后按原始资料重新输入号码";

// A 15-digit number that a workbook holds as a number: all its digits are
// there, but the cell must become text before it is edited or saved again.
inline constexpr std::string_view kHintFifteenDigitsStoredAsNumber =
    "这个 15 "
    "位号码在工作簿中存成了数字：各位数字还在，但再次编辑或另存时容易变成科学计数法而丢失：请把该单元格设为“文本”后重新"
    "输入号码";

// A four-byte GB18030 character in a file read as GBK.
inline constexpr std::string_view kHintGb18030FourBytes =
    "文件中有 GB18030 四字节字符，GBK 无法表示：请改用 --encoding gb18030";

// The hint of one flag of EntryDamage; empty for None and for a combination.
constexpr std::string_view DamageHint(EntryDamage flag) {
  switch (flag) {
    case EntryDamage::Empty: return kHintEmpty;
    case EntryDamage::ScientificNotation: return kHintScientificNotation;
    case EntryDamage::LeadingApostrophe: return kHintLeadingApostrophe;
    case EntryDamage::FullWidthDigits: return kHintFullWidthDigits;
    case EntryDamage::Separators: return kHintSeparators;
    case EntryDamage::TrailingPointZero: return kHintTrailingPointZero;
    case EntryDamage::FifteenSignificantDigits: return kHintFifteenSignificantDigits;
    default: return {};
  }
}

// ------------------------------------------------------------ --normalize

// What --normalize changed, one phrase for each flag of
// NormalizedEntry::Changed; empty for any other flag.
constexpr std::string_view NormalizeChange(EntryDamage flag) {
  switch (flag) {
    case EntryDamage::LeadingApostrophe: return "去掉了开头的单引号";
    case EntryDamage::FullWidthDigits: return "全角数字改为半角";
    case EntryDamage::Separators: return "去掉了空格或连字符";
    case EntryDamage::TrailingPointZero: return "去掉了末尾的 .0";
    default: return {};
  }
}

// Between the hints, or the changes, of one row.
inline constexpr std::string_view kListSeparator = "；";

// Joins the texts `text(flag)` of the flags of `damage`, in the order of
// kEveryEntryDamage, with kListSeparator; a flag without a text is left out.
template <typename TextOf>
std::string JoinDamageTexts(EntryDamage damage, TextOf text) {
  std::string joined;
  for (EntryDamage flag : kEveryEntryDamage) {
    if (!HasDamage(damage, flag) || text(flag).empty()) continue;
    if (!joined.empty()) joined += kListSeparator;
    joined += text(flag);
  }
  return joined;
}

// The hint of a row: the hints of every flag of `damage`; empty for None.
inline std::string DamageHints(EntryDamage damage) {
  return JoinDamageTexts(damage, [](EntryDamage flag) { return DamageHint(flag); });
}

// What --normalize changed in a row; empty for None.
inline std::string NormalizeChanges(EntryDamage changed) {
  return JoinDamageTexts(changed, [](EntryDamage flag) { return NormalizeChange(flag); });
}

}  // namespace quenlay::checker_texts
