#include "idnumber/id_kind.h"

#include "region/country_names.h"

namespace quenlay {

namespace {

// The names of the permits' regions and the texts of a nationality code
// that names no foreign country, in GBK.
constexpr std::string_view kHongKong = "\xCF\xE3\xB8\xDB\xCC\xD8\xB1\xF0\xD0\xD0\xD5\xFE\xC7\xF8";  // 香港特别行政区
constexpr std::string_view kMacao = "\xB0\xC4\xC3\xC5\xCC\xD8\xB1\xF0\xD0\xD0\xD5\xFE\xC7\xF8";  // 澳门特别行政区
constexpr std::string_view kTaiwan = "\xCC\xA8\xCD\xE5\xB5\xD8\xC7\xF8";                         // 台湾地区
constexpr std::string_view kNotForeignCode =
    "\xB7\xC7\xCD\xE2\xB9\xFA\xB9\xFA\xBC\xAE\xB4\xFA\xC2\xEB ";                                // 非外国国籍代码
constexpr std::string_view kUnknownCode = "\xCE\xB4\xD6\xAA\xB9\xFA\xBC\xAE\xB4\xFA\xC2\xEB ";  // 未知国籍代码

// The codes of GB/T 2659 that are China and its regions.
constexpr std::string_view kChineseCodes[] = {"156", "344", "446", "158"};

}  // namespace

IdKind KindOfNumber(std::string_view number18, bool fromFifteen) {
  if (fromFifteen || number18.size() < 6) return IdKind::Resident;
  if (number18[0] == '9') return IdKind::ForeignPermanent;
  const std::string_view code = number18.substr(0, 6);
  if (code == "810000" || code == "820000") return IdKind::HongKongMacaoPermit;
  if (code == "830000") return IdKind::TaiwanPermit;
  return IdKind::Resident;
}

std::string_view PermitRegionName(std::string_view addressCode) {
  if (addressCode == "810000") return kHongKong;
  if (addressCode == "820000") return kMacao;
  if (addressCode == "830000") return kTaiwan;
  return {};
}

Nationality NationalityOfCode(std::string_view code) {
  for (std::string_view chinese : kChineseCodes) {
    if (code == chinese) return {NationalityStatus::NotForeign, std::string(kNotForeignCode) + std::string(code)};
  }
  const std::string_view name = CountryName(code);
  if (!name.empty()) return {NationalityStatus::Country, std::string(name)};
  return {NationalityStatus::Unknown, std::string(kUnknownCode) + std::string(code)};
}

}  // namespace quenlay
