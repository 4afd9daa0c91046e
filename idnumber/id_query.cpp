#include "idnumber/id_query.h"

#include "idnumber/check_digit.h"
#include "region/gbk_text.h"

namespace quenlay {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int IdNumber::BirthYear() const {
  return static_cast<int>(DigitsValue(std::string_view(Number).substr(6, 4)).value_or(0));
}

Sex IdNumber::HolderSex() const { return (Number[16] - '0') % 2 == 0 ? Sex::Female : Sex::Male; }

IdReading ReadIdNumber(std::string_view text) {
  const auto reject = [](IdRejection rejection) {
    IdReading rejected;
    rejected.Rejection = rejection;
    return rejected;
  };
  const std::string_view trimmed = TrimText(text);
  if (trimmed.size() != 15 && trimmed.size() != 18) return reject(IdRejection::WrongLength);

  // The 18-character number; one made from 15 digits carries a computed check
  // character, so its check character is never wrong.
  IdReading reading;
  IdNumber& id = reading.Id;
  if (trimmed.size() == 15) {
    if (!AllDigits(trimmed)) return reject(IdRejection::FifteenNotDigits);
    id.Number = IDUpdate(trimmed);
  } else {
    if (!AllDigits(trimmed.substr(0, 17))) return reject(IdRejection::SeventeenNotDigits);
    id.Number = trimmed;
  }
  id.Check = CalcCheckDigit(id.Number).front();
  reading.WrongCheck = AsciiUpper(id.Number[17]) != id.Check;
  return reading;
}

IdQueryResult QueryIdNumber(const IdNumber& id, const RegionTables& tables) {
  return {ResolveIdRegion(tables, id.AddressCode(), id.BirthYear()), id.HolderSex(), std::string(id.BirthDate())};
}

}  // namespace quenlay
