// The readers behind quenlay_embed_gbk --countries: the countries of ISO
// 3166-1 with their numeric codes, as Debian's iso-codes ships them
// (/usr/share/iso-codes/json/iso_3166-1.json), and their Chinese names from
// the same package's gettext catalog (/usr/share/locale/zh_CN/LC_MESSAGES/
// iso_3166-1.mo). The numeric codes are those of GB/T 2659, the Chinese
// standard of country codes, which takes over ISO 3166-1.
//
// Both files come from a package, not from the user, but are read with every
// length and offset checked all the same: a damaged file stops the build
// with a message, never with a crash or a half-made list.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlay::tools {

// One entry of iso_3166-1.json; texts in UTF-8.
struct IsoCountry {
  std::string numeric;     // three digits, "004"
  std::string name;        // "Korea, Republic of"
  std::string commonName;  // "South Korea"; empty for most
};

// The entries of the list "3166-1" of the JSON text. Nothing, with the
// reason in `error`, when the text is no JSON, holds no such list, or an
// entry lacks its name or a numeric code of three digits, or two entries
// share a code.
std::optional<std::vector<IsoCountry>> ReadIso3166(std::string_view json, std::string& error);

// The translations of a gettext catalog (.mo, either byte order), original
// to translated, both UTF-8, without the catalog's header entry and without
// entries of a context or a plural. Nothing, with the reason in `error`,
// when it is no such catalog, an offset points outside it, or its header
// names a character set other than UTF-8.
std::optional<std::map<std::string, std::string>> ReadCatalog(std::string_view mo, std::string& error);

// The list the core compiles in, in UTF-8: one line "NNN<TAB>name<LF>" for
// each country, in code order. The name is the translation of the common
// name where the entry has one and the catalog translates it (韩国 for
// "South Korea", rather than 大韩民国 for "Korea, Republic of": the short
// form people write after 国籍), else the translation of the name, else
// the name itself. Nothing, with the reason in `error`, when a name holds a
// tab or a line end.
std::optional<std::string> CountryList(const std::vector<IsoCountry>& countries,
                                       const std::map<std::string, std::string>& catalog, std::string& error);

}  // namespace quenlay::tools
