// The kinds of 18-character number that share the layout and the check
// character of the resident identity number (GB 11643-1999): what a number
// is, told from its digits alone.
//
// - Resident identity number: the address code is a region code of GB/T
//   2260, so its first digit is 1-8 (and its rules are the query's own).
// - Residence permit for Hong Kong and Macao residents, and for Taiwan
//   residents, issued since 1 September 2018 under the State Council's
//   《港澳台居民居住证申领发放办法》 (国办发〔2018〕81号): the permit carries a
//   citizen identity number made by the rules of the resident identity
//   number, whose address code is 810000 for Hong Kong residents, 820000 for
//   Macao residents and 830000 for Taiwan residents (the Ministry of Public
//   Security's answers on the regulations, August 2018). Birth date,
//   sequence (odd for a man) and check character as usual.
// - Foreigner's permanent residence identity card, 2023 version, issued
//   since 1 December 2023 (the National Immigration Administration's notice
//   on the new card of September 2023, and its 《新版外国人永久居留身份证
//   机读信息规则（2023版）》): 17 digits and a check character computed as
//   for the resident identity number (ISO 7064 MOD 11-2). Digit 1 is 9, the
//   mark of a foreigner, which no province code starts with; digits 2-3 are
//   the province-level code of the place that accepted the application;
//   digits 4-6 the holder's nationality, the numeric code of GB/T 2659 (ISO
//   3166-1); digits 7-14 the birth date; 15-17 the sequence (odd for a man);
//   18 the check character. The older card (15 characters: three Latin
//   letters for the nationality and 12 digits) is no such number: see
//   LooksLikeOldForeignCard in idnumber/entry_damage.h.
//
// The kind changes nothing of the check, the conversion of 15 digits or the
// names of a resident identity number.
#pragma once

#include <string>
#include <string_view>

namespace quenlay {

enum class IdKind : unsigned char {
  Resident,             // resident identity number
  HongKongMacaoPermit,  // residence permit for Hong Kong and Macao residents (810000, 820000)
  TaiwanPermit,         // residence permit for Taiwan residents (830000)
  ForeignPermanent,     // foreigner's permanent residence identity card, 2023 version (first digit 9)
};

// The kind of an 18-character number (digits 1-17 as ReadIdNumber leaves
// them). A number made from 15 digits is always a resident identity number:
// the permits and the 2023 card never had 15 digits.
IdKind KindOfNumber(std::string_view number18, bool fromFifteen);

// The region a permit's address code stands for, in GBK: 810000
// 香港特别行政区, 820000 澳门特别行政区, 830000 台湾地区 (no code list names
// 830000); empty for any other code.
std::string_view PermitRegionName(std::string_view addressCode);

// What digits 4-6 of a foreigner's card say of the holder's nationality.
enum class NationalityStatus : unsigned char {
  None,        // not a foreigner's card
  Country,     // a country of the list (region/country_names.h)
  NotForeign,  // 156 China, or 344 Hong Kong, 446 Macao, 158 Taiwan: China's own,
               // no nationality of a foreigner; a Chinese citizen holds no such card
  Unknown,     // a code no country of the list has
};

struct Nationality {
  NationalityStatus Status = NationalityStatus::None;
  // GBK: the country's Chinese name; "非外国国籍代码 NNN" for NotForeign;
  // "未知国籍代码 NNN" for Unknown; empty for None.
  std::string Name;

  bool operator==(const Nationality&) const = default;
};

// The nationality of the three digits `code` of a foreigner's card.
Nationality NationalityOfCode(std::string_view code);

}  // namespace quenlay
