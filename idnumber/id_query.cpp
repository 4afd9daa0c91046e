#include "idnumber/id_query.h"

#include "idnumber/check_digit.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int IdNumber::BirthYear() const {
  int year = 0;
  for (char digit : std::string_view(Number).substr(6, 4)) year = year * 10 + (digit - '0');
  return year;
}

Sex IdNumber::HolderSex() const { return (Number[16] - '0') % 2 == 0 ? Sex::Female : Sex::Male; }

std::optional<IdNumber> ReadIdNumber(std::string_view text, IdQueryWindow& window) {
  const auto reject = [&window](IdRejection rejection) {
    window.Warn(rejection);
    window.FocusIdField();
    return std::nullopt;
  };

  const std::string_view trimmed = TrimText(text);
  if (trimmed.size() != 15 && trimmed.size() != 18) return reject(IdRejection::WrongLength);

  // The 18-character number; one made from 15 digits carries a computed check
  // character, so the question below never arises for it.
  IdNumber id;
  if (trimmed.size() == 15) {
    if (!AllDigits(trimmed)) return reject(IdRejection::FifteenNotDigits);
    id.Number = IDUpdate(trimmed);
  } else {
    if (!AllDigits(trimmed.substr(0, 17))) return reject(IdRejection::SeventeenNotDigits);
    id.Number = trimmed;
  }

  id.Check = CalcCheckDigit(id.Number).front();
  if (AsciiUpper(id.Number[17]) != id.Check && !window.Ask(id.Check)) {
    window.FocusIdField();
    return std::nullopt;
  }
  return id;
}

std::optional<IdQueryResult> QueryIdNumber(std::string_view text, const RegionTables& tables,
                                           IdQueryWindow& window) {
  const std::optional<IdNumber> id = ReadIdNumber(text, window);
  if (!id) return std::nullopt;
  return IdQueryResult{ResolveIdRegion(tables, id->AddressCode(), id->BirthYear()), id->HolderSex(), std::string(id->BirthDate())};
}

}  // namespace quenlay
