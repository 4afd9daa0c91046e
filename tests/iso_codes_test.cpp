// The readers of iso-codes behind the country names (tools/iso_codes.h): the
// JSON list, the gettext catalog in either byte order, the list they make,
// and the damaged files they refuse. The names the build really compiles in
// are tested in region_data_test.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "iso_codes.h"

namespace quenlay::tools {
namespace {

// A gettext catalog of `entries` (original, translation), in the order
// given, as msgfmt lays one out: the header, the two tables, then the texts.
std::string Catalog(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false,
                    std::uint32_t magic = 0x950412DE) {
  std::string out;
  const auto word = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      out += static_cast<char>(value >> shift & 0xFF);
    }
  };
  const auto count = static_cast<std::uint32_t>(entries.size());
  const std::uint32_t originals = 28, translations = originals + 8 * count;
  std::uint32_t text = translations + 8 * count;
  word(magic);
  word(0);
  word(count);
  word(originals);
  word(translations);
  word(0);  // no hash table
  word(0);
  std::string texts;
  for (int side = 0; side < 2; ++side) {
    for (const auto& entry : entries) {
      const std::string& s = side == 0 ? entry.first : entry.second;
      word(static_cast<std::uint32_t>(s.size()));
      word(text);
      texts += s + '\0';
      text += static_cast<std::uint32_t>(s.size() + 1);
    }
  }
  return out + texts;
}

const std::pair<std::string, std::string> kHeader{"", "Content-Type: text/plain; charset=UTF-8\n"};

TEST(ReadIso3166, KeepsTheCodesAndNamesOfEveryEntry) {
  const std::string json = R"({
    "3166-1": [
      {"alpha_2": "KR", "numeric": "410", "name": "Korea, Republic of", "common_name": "South Korea",
       "flag": "\ud83c\uddf0\ud83c\uddf7"},
      {"numeric": "248", "name": "\u00c5land Islands", "extra": [1, -2.5e3, true, null, {"a": []}]},
      {"name": "Tab\tless \"quoted\" \\ /", "numeric": "004"}
    ],
    "other": {"3166-1": "not this one"}
  })";
  std::string error;
  const auto countries = ReadIso3166(json, error);
  ASSERT_TRUE(countries) << error;
  ASSERT_EQ(countries->size(), 3u);
  EXPECT_EQ((*countries)[0].numeric, "410");
  EXPECT_EQ((*countries)[0].name, "Korea, Republic of");
  EXPECT_EQ((*countries)[0].commonName, "South Korea");
  EXPECT_EQ((*countries)[1].name, "\u00c5land Islands");
  EXPECT_EQ((*countries)[1].commonName, "");
  EXPECT_EQ((*countries)[2].name, "Tab\tless \"quoted\" \\ /");
}

TEST(ReadIso3166, RefusesWhatIsNotTheListOfIsoCodes) {
  const char* const cases[] = {
      "",
      "[]",
      R"({"3166-2": []})",
      R"({"3166-1": []})",
      R"({"3166-1": [{"numeric": "410", "name": "Korea"})",                                 // cut short
      R"({"3166-1": [{"numeric": "410", "name": "Korea"}]} x)",                             // text after it
      R"({"3166-1": [{"numeric": "41", "name": "Korea"}]})",                                // two digits
      R"({"3166-1": [{"numeric": 410, "name": "Korea"}]})",                                 // a number
      R"({"3166-1": [{"numeric": "410"}]})",                                                // no name
      R"({"3166-1": [{"numeric": "410", "name": "A"}, {"numeric": "410", "name": "B"}]})",  // a code twice
      R"({"3166-1": [{"numeric": "410", "name": "\ud83c"}]})",                              // half a surrogate pair
      R"({"3166-1": [{"numeric": "410", "name": "\q"}]})",                                  // no such escape
      "{\"3166-1\": [{\"numeric\": \"410\", \"name\": \"\xC3\"}]}",                         // not UTF-8
      "{\"3166-1\": [{\"numeric\": \"410\", \"name\": \"a\nb\"}]}",                         // a raw line end
      R"({"3166-1": [{"numeric": "410", "name": "Korea", "x": tru}]})",
  };
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    std::string error;
    EXPECT_FALSE(ReadIso3166(json, error));
    EXPECT_FALSE(error.empty());
  }
  // A value nested deeper than any list of countries is turned down, not recursed into.
  std::string error;
  EXPECT_FALSE(ReadIso3166(R"({"x": )" + std::string(100000, '[') + "}", error));
}

TEST(ReadCatalog, ReadsEitherByteOrder) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      kHeader,
      {"Japan", "日本"},
      {std::string("menu\x04Japan"), "上下文"},         // a context: left out
      {std::string("country\0countries", 17), "国家"},  // a plural: its first form
  };
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    std::string error;
    const auto catalog = ReadCatalog(Catalog(entries, bigEndian), error);
    ASSERT_TRUE(catalog) << error;
    const std::map<std::string, std::string> expected = {{"Japan", "日本"}, {"country", "国家"}};
    EXPECT_EQ(*catalog, expected);
  }
}

TEST(ReadCatalog, RefusesADamagedCatalog) {
  const std::string good = Catalog({kHeader, {"Japan", "日本"}});
  std::string pointsOutside = good;
  pointsOutside[28 + 8 + 7] = '\x7F';  // the place of the second original, far past the end
  std::string countOutside = good;
  countOutside[8] = '\x7F';  // more entries than the tables hold
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"too short", good.substr(0, 20)},
      {"no magic number", Catalog({kHeader}, false, 0x12345678)},
      {"a revision to come", good.substr(0, 4) + std::string("\0\0\2\0", 4) + good.substr(8)},
      {"a text outside", pointsOutside},
      {"entries outside", countOutside},
      {"another character set", Catalog({{"", "Content-Type: text/plain; charset=GBK\n"}, {"Japan", "\xC8\xD5"}})},
      {"not UTF-8", Catalog({kHeader, {"Japan", "\xC8\xD5\xB1\xBE"}})},
  };
  for (const auto& [label, mo] : cases) {
    SCOPED_TRACE(label);
    std::string error;
    EXPECT_FALSE(ReadCatalog(mo, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(CountryList, NamesEachCodeInOrderInTheBestChineseThereIs) {
  const std::vector<IsoCountry> countries = {
      {"840", "United States", ""},
      {"410", "Korea, Republic of", "South Korea"},           // the common name's translation
      {"068", "Bolivia, Plurinational State of", "Bolivia"},  // the common name is not translated
      {"999", "Nowhere", ""},                                 // nothing translated: as it is
  };
  const std::map<std::string, std::string> catalog = {{"United States", "美国"},
                                                      {"South Korea", "韩国"},
                                                      {"Korea, Republic of", "大韩民国"},
                                                      {"Bolivia, Plurinational State of", "玻利维亚"}};
  std::string error;
  EXPECT_EQ(CountryList(countries, catalog, error), "068\t玻利维亚\n410\t韩国\n840\t美国\n999\tNowhere\n");

  const std::vector<IsoCountry> tab = {{"001", "A\tB", ""}};
  EXPECT_FALSE(CountryList(tab, {}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quenlay::tools
