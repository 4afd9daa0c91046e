#include "idnumber/id_query.h"

#include <utility>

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
  IdReading reading;
  ReadIdNumber(text, reading);
  return reading;
}

void ReadIdNumber(std::string_view text, IdReading& reading) {
  IdNumber& id = reading.Id;
  reading.Rejection.reset();
  reading.WrongCheck = false;
  id.Number.clear();
  id.Check = 0;
  id.FromFifteen = false;
  const std::string_view trimmed = TrimText(text);
  if (trimmed.size() != 15 && trimmed.size() != 18) {
    reading.Rejection = IdRejection::WrongLength;
    return;
  }

  // The 18-character number; one made from 15 digits carries a computed check
  // character, so its check character is never wrong.
  if (trimmed.size() == 15) {
    if (!AllDigits(trimmed)) {
      reading.Rejection = IdRejection::FifteenNotDigits;
      return;
    }
    AppendUpdatedDigits(trimmed, id.Number);
    id.FromFifteen = true;
  } else {
    if (!AllDigits(trimmed.substr(0, 17))) {
      reading.Rejection = IdRejection::SeventeenNotDigits;
      return;
    }
    id.Number.assign(trimmed);
  }
  id.Check = CheckCharacterOfDigits(id.Number);
  reading.WrongCheck = AsciiUpper(id.Number[17]) != id.Check;
}

IdQueryResult QueryIdNumber(const IdNumber& id, const RegionTables& tables) {
  IdQueryResult result;
  result.Sex = id.HolderSex();
  result.BirthDate = id.BirthDate();
  result.Kind = id.Kind();
  switch (result.Kind) {
    case IdKind::Resident: result.Region = ResolveIdRegion(tables, id.AddressCode(), id.BirthYear()); break;
    case IdKind::HongKongMacaoPermit:
    case IdKind::TaiwanPermit: result.Region.Province = PermitRegionName(id.AddressCode()); break;
    case IdKind::ForeignPermanent: {
      // Digits 2-3: the accepting province, named as it is named today.
      RegionNames accepting = ResolvePrefixRegion(tables, std::string_view(id.Number).substr(1, 2));
      result.Region.Province = std::move(accepting.Province);
      result.Region.ProvinceSource = accepting.ProvinceSource;
      result.Nationality = NationalityOfCode(std::string_view(id.Number).substr(3, 3));
      break;
    }
  }
  return result;
}

}  // namespace quenlay
