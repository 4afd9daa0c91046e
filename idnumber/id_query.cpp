#include "idnumber/id_query.h"

#include <algorithm>

#include "idnumber/check_digit.h"
#include "region/code_lookup.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<IdQueryResult> QueryIdNumber(std::string_view text, const RegionTables& tables,
                                           IdQueryWindow& window) {
  namespace t = id_query_text;
  const auto reject = [&window](std::string_view warning) {
    window.Warn(warning);
    window.FocusIdField();
    return std::nullopt;
  };

  const std::string_view trimmed = TrimText(text);
  if (trimmed.size() != 15 && trimmed.size() != 18) return reject(t::kWrongLength);

  // The 18-character number; one made from 15 digits carries a computed check
  // character, so the question below never arises for it.
  std::string number;
  if (trimmed.size() == 15) {
    if (!AllDigits(trimmed)) return reject(t::kFifteenNotDigits);
    number = IDUpdate(trimmed);
  } else {
    if (!AllDigits(trimmed.substr(0, 17))) return reject(t::kSeventeenNotDigits);
    number = trimmed;
  }

  const std::string check = CalcCheckDigit(number);
  if (std::string(1, AsciiUpper(number[17])) != check) {
    std::string question(t::kWrongCheckBefore);
    question += check;
    question += t::kWrongCheckAfter;
    if (!window.Ask(question)) {
      window.FocusIdField();
      return std::nullopt;
    }
  }

  RegionNames names = ResolveIdRegion(tables, std::string_view(number).substr(0, 6));
  const bool female = std::string_view("02468").find(number[16]) != std::string_view::npos;
  std::string birthDate = number.substr(6, 4);
  birthDate.append(t::kYear).append(number, 10, 2).append(t::kMonth).append(number, 12, 2).append(t::kDay);
  return IdQueryResult{std::move(names.Province), std::move(names.City), std::move(names.County),
                       std::string(female ? t::kFemale : t::kMale), std::move(birthDate)};
}

}  // namespace quenlay
