// The countries by their three-digit numeric codes, with their Chinese names,
// for the nationality on a foreigner's permanent residence identity card.
//
// The codes are those of GB/T 2659 (codes for the names of countries and
// regions of the world), which takes over the numeric codes of ISO 3166-1.
// The list and its Chinese names are not typed here: the build makes them
// from Debian's iso-codes, its list of ISO 3166-1 and that list's zh_CN
// translations (cmake/EmbedGbk.cmake, tools/iso_codes.h), converted to GBK
// like the region tables. Where iso-codes gives a country a common name
// ("South Korea" beside "Korea, Republic of"), the Chinese of the common
// name is taken (韩国), the short form written after 国籍.
#pragma once

#include <string_view>

namespace quenlay {

// The Chinese name (GBK) of the country whose numeric code is `code` (three
// ASCII digits, "840"); empty when `code` is not three digits or no country
// has it. The list includes territories of ISO 3166-1 that are no
// nationality of their own (344 Hong Kong, 446 Macao, 158 Taiwan) with the
// names iso-codes gives them; the reading of a foreigner's card
// (idnumber/id_kind.h) decides what to make of those.
std::string_view CountryName(std::string_view code);

}  // namespace quenlay
