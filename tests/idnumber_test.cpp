// ID number rules: digit test, check character, 15-to-18 conversion and the
// ID number query driven through a fake window.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gbk.h"
#include "idnumber/birth_date.h"
#include "idnumber/check_digit.h"
#include "idnumber/id_kind.h"
#include "idnumber/id_query.h"
#include "region/country_names.h"

namespace quenlay {
namespace {

using test::Gbk;
using test::Utf8;

TEST(IsDigit, IsTrueForTheTenAsciiDigitsOnly) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(IsDigit(static_cast<char>(byte)), byte >= '0' && byte <= '9') << byte;
  }
  for (char byte : Gbk("０９数")) EXPECT_FALSE(IsDigit(byte));  // full-width digits and a Chinese character
  EXPECT_TRUE(AllDigits("0123456789"));
  EXPECT_TRUE(AllDigits(""));
  EXPECT_FALSE(AllDigits("12a4"));
  EXPECT_FALSE(AllDigits(Gbk("１２")));
}

TEST(DigitsValue, ReadsOneToNineDigitsAndNothingElse) {
  EXPECT_EQ(DigitsValue("0"), 0u);
  EXPECT_EQ(DigitsValue("007"), 7u);
  EXPECT_EQ(DigitsValue("110101"), 110101u);
  EXPECT_EQ(DigitsValue("999999999"), 999999999u);
  for (std::string_view text : {"", "1234567890", "12a", " 12", "-1", "1.0"}) {
    EXPECT_EQ(DigitsValue(text), std::nullopt) << text;
  }
}

TEST(CalcCheckDigit, MapsEachRemainderToItsCheckCharacter) {
  struct Case {
    const char* number;
    const char* check;
  };
  const Case cases[] = {
      {"11010119000101008", "1"},                                  // remainder 0
      {"44030119000101007", "0"},                                  // remainder 1
      {"11010119000101009", "X"},                                  // remainder 2, upper case
      {"11010119800101003", "7"},                                  // remainder 5
      {"11010119000101002", "2"},                                  // remainder 10
      {"11010119000101001", "4"},    {"110101190001010014", "4"},  // an 18th character is ignored...
      {"11010119000101001X", "4"},                                 // ...whatever it is
      {" 11010119000101001\t", "4"},                               // surrounding spaces go first
  };
  for (const Case& c : cases) EXPECT_EQ(CalcCheckDigit(c.number), c.check) << c.number;
}

// The weights as GB 11643-1999 prints them, against every digit in every
// place and numbers of every remainder.
TEST(CalcCheckDigit, AgreesWithThePrintedWeights) {
  const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  std::mt19937 random(11);
  for (int n = 0; n < 20000; ++n) {
    std::string number(17, '0');
    for (char& digit : number) digit = static_cast<char>('0' + random() % 10);
    if (n < 170) number[static_cast<std::size_t>(n / 10)] = static_cast<char>('0' + n % 10);
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (number[i] - '0') * weights[i];
    const char expected = "10X98765432"[sum % 11];
    ASSERT_EQ(CheckCharacterOfDigits(number), expected) << number;
    ASSERT_EQ(CalcCheckDigit(number), std::string(1, expected)) << number;
  }
}

TEST(CalcCheckDigit, RejectsANonDigitAmongTheFirstSeventeen) {
  EXPECT_THROW(CalcCheckDigit("1101011900010100a"), ConversionError);
  EXPECT_THROW(CalcCheckDigit("1101011900"), ConversionError);
}

TEST(IDUpdate, ConvertsFifteenDigitsToEighteen) {
  EXPECT_EQ(IDUpdate("110101000101001"), "110101190001010014");
  EXPECT_EQ(IDUpdate("  110101000101001 "), "110101190001010014");
  EXPECT_EQ(IDUpdate("440301000101007"), "440301190001010070");
}

// The conversion box: 15 bytes once trimmed, or nothing to convert.
TEST(ConvertFifteen, ConvertsOnlyATextOfFifteenBytes) {
  EXPECT_EQ(ConvertFifteen(" 110101000101001\t"), "110101190001010014");
  for (const std::string& text : std::vector<std::string>{"", "11010100010100", "1101010001010011",
                                                          "110101190001010014", Gbk("数10101000101001")}) {
    EXPECT_EQ(ConvertFifteen(text), std::nullopt) << Utf8(text);
  }
  // Fifteen bytes that are not all digits fail as IDUpdate does.
  EXPECT_THROW(ConvertFifteen("11010a000101001"), ConversionError);
}

TEST(IDUpdate, NamesTheFirstOffendingCharacter) {
  struct Case {
    std::string number;
    std::string message;
  };
  const Case cases[] = {
      {"11010a00010b001", "'a' is not a valid integer value"},
      {"1101 1000101001", "' ' is not a valid integer value"},
      {"1234", "'' is not a valid integer value"},  // too short to have position 5
      {"", "'' is not a valid integer value"},
      // A Chinese character is named whole, never by half.
      {Gbk("1101数1000101001"), Gbk("'数' is not a valid integer value")},
      {Gbk("１１０１０１０００１０１００１"), Gbk("'１' is not a valid integer value")},
      // A lone lead byte ending the text is all there is to name.
      {"11010100010100\x81", "'\x81' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.number));
    try {
      IDUpdate(c.number);
      ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

// ---------------------------------------------------------------- the query

std::string Name(IdRejection rejection) {
  switch (rejection) {
    case IdRejection::WrongLength: return "wrong length";
    case IdRejection::FifteenNotDigits: return "15 not digits";
    case IdRejection::SeventeenNotDigits: return "17 not digits";
  }
  return "?";
}

// What ReadIdNumber makes of a text, in a word: the rejection, or "wrong
// check C" with the right check character C, or "number".
std::string Verdict(const IdReading& reading) {
  if (reading.Rejection) return Name(*reading.Rejection);
  return reading.WrongCheck ? std::string("wrong check ") + reading.Id.Check : "number";
}

class QueryIdNumberTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { tables_ = new RegionTables(LoadRegionTables()); }
  static void TearDownTestSuite() { delete tables_; }

  // The whole query as the window runs it after a yes to any question.
  static std::optional<IdQueryResult> Query(const std::string& utf8Text) {
    const IdReading reading = ReadIdNumber(Gbk(utf8Text));
    if (reading.Rejection) return std::nullopt;
    return QueryIdNumber(reading.Id, *tables_);
  }

  static inline RegionTables* tables_ = nullptr;
};

IdQueryResult Result(const char* province, const char* city, const char* county, Sex sex, const char* birthDate) {
  return {RegionNames{Gbk(province), Gbk(city), Gbk(county), {}, {}, {}}, sex, birthDate};
}

// The names, sex and birth date of a result (where each name came from is
// the region tests' business).
std::string Show(const std::optional<IdQueryResult>& r) {
  if (!r) return "(no result)";
  return Utf8(r->Region.Province) + "|" + Utf8(r->Region.City) + "|" + Utf8(r->Region.County) + "|" +
         (r->Sex == Sex::Female ? "F" : "M") + "|" + r->BirthDate;
}

TEST_F(QueryIdNumberTest, RejectsTextThatIsNotANumber) {
  struct Case {
    const char* text;
    const char* warning;
  };
  const Case cases[] = {
      {"", "wrong length"},
      {"1101011900010100", "wrong length"},     // 16 characters
      {"11010119000101001４", "wrong length"},  // 17 + a full-width digit = 19 bytes
      {"1101010001010a1", "15 not digits"},
      {"11010100010100１", "wrong length"},  // 16 bytes
      {"1101０000101001", "15 not digits"},  // 15 bytes with a full-width digit
      {"1101a1190001010014", "17 not digits"},
      {"11010119000101001 4", "wrong length"},
      {"1101011900010100 4", "17 not digits"},   // an inner space
      {"九个汉字也是十八字节", "wrong length"},  // ten characters, 20 bytes
      {"九个汉字正好十八字", "17 not digits"},   // nine characters, 18 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IdReading reading = ReadIdNumber(Gbk(c.text));
    EXPECT_EQ(Verdict(reading), c.warning);
    EXPECT_TRUE(reading.Id.Number.empty());
  }
}

TEST_F(QueryIdNumberTest, AnswersANumberWithItsRegionSexAndBirthDate) {
  struct Case {
    const char* text;
    IdQueryResult result;
  };
  const Case cases[] = {
      {"110101190001010014", Result("北京市", "市辖区", "东城区", Sex::Male, "19000101")},
      {"110101000101001", Result("北京市", "市辖区", "东城区", Sex::Male, "19000101")},
      {" 110101000101001", Result("北京市", "市辖区", "东城区", Sex::Male, "19000101")},
      {"110101000101001\t", Result("北京市", "市辖区", "东城区", Sex::Male, "19000101")},
      {"11010119000101009X", Result("北京市", "市辖区", "东城区", Sex::Male, "19000101")},
      {"11010119000101009x", Result("北京市", "市辖区", "东城区", Sex::Male, "19000101")},
      {"44030119000101002X", Result("广东省", "深圳市", "市辖区", Sex::Female, "19000101")},
      {"110221198013450022", Result("北京市", "县", "昌平县", Sex::Female, "19801345")},  // no date check
      {"990101199901010014", Result("", "", "", Sex::Male, "19990101")},
      // The birth year picks the history's name: 132201 was 邢台市 in 1981-1982.
      {"132201198101010019", Result("河北省", "邢台地区", "邢台市", Sex::Male, "19810101")},
      {"132201200001010011", Result("河北省", "邢台地区", "南宫市", Sex::Male, "20000101")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Verdict(ReadIdNumber(Gbk(c.text))), "number");
    EXPECT_EQ(Show(Query(c.text)), Show(c.result));
  }
}

TEST_F(QueryIdNumberTest, ReportsAWrongCheckCharacterWithTheRightOne) {
  struct Case {
    const char* text;
    const char* verdict;
  };
  const Case cases[] = {
      {"110101190001010015", "wrong check 4"},
      {"11010119000101001a", "wrong check 4"},  // a letter at 18 passes the digit test
      {"110101190001010090", "wrong check X"},  // X is named when it is the right one
      {"110101190001010014", "number"},
      {"110101000101001", "number"},  // 15 digits get the computed character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Verdict(ReadIdNumber(c.text)), c.verdict);
  }
  // Going on after a yes gives the names of the number as typed.
  EXPECT_EQ(Show(Query("110101190001010015")), Show(Result("北京市", "市辖区", "东城区", Sex::Male, "19000101")));
}

// ------------------------------------------------------------ kinds

// The kind of a number and what stands in the place of its names: a
// resident identity number as always; a residence permit (810000, 820000,
// 830000 exactly) its region alone; a foreigner's card of 2023 (first digit
// 9) the accepting province of digits 2-3 and the nationality of digits 4-6.
// Sex and birth date are read the same way from every kind.
TEST_F(QueryIdNumberTest, TellsTheKindOfANumberAndWhatItNames) {
  using enum IdKind;
  using enum NationalityStatus;
  struct Case {
    const char* text;
    IdKind kind;
    const char* names;  // province|city|county
    const char* nationality;
    NationalityStatus status;
    const char* sexAndDate;
  };
  const Case cases[] = {
      {"110101190001010014", Resident, "北京市|市辖区|东城区", "", None, "M|19000101"},
      {"810000199408230021", HongKongMacaoPermit, "香港特别行政区||", "", None, "F|19940823"},
      {"820000199501010017", HongKongMacaoPermit, "澳门特别行政区||", "", None, "M|19950101"},
      {"830000199201300022", TaiwanPermit, "台湾地区||", "", None, "F|19920130"},
      {"911840198001010013", ForeignPermanent, "北京市||", "美国", Country, "M|19800101"},
      {"911392199001010025", ForeignPermanent, "北京市||", "日本", Country, "F|19900101"},
      {"911410199001010018", ForeignPermanent, "北京市||", "韩国", Country, "M|19900101"},
      {"921440200002290029", ForeignPermanent, "辽宁省||", "立陶宛", Country, "F|20000229"},
      {"931408202312310014", ForeignPermanent, "上海市||", "朝鲜", Country, "M|20231231"},
      {"91184019800101003X", ForeignPermanent, "北京市||", "美国", Country, "M|19800101"},
      {"91184019800101003x", ForeignPermanent, "北京市||", "美国", Country, "M|19800101"},
      // A code no country has; China and its regions, which no foreigner holds.
      {"911999198001010028", ForeignPermanent, "北京市||", "未知国籍代码 999", Unknown, "F|19800101"},
      {"911156198001010016", ForeignPermanent, "北京市||", "非外国国籍代码 156", NotForeign, "M|19800101"},
      {"911344198001010011", ForeignPermanent, "北京市||", "非外国国籍代码 344", NotForeign, "M|19800101"},
      // No province 00, no day 1980-13-45: named and read as they stand, as for any number.
      {"900840198001010010", ForeignPermanent, "||", "美国", Country, "M|19800101"},
      {"911840198013450016", ForeignPermanent, "北京市||", "美国", Country, "M|19801345"},
      // Around the permits' codes: resident identity numbers, named as always.
      {"800000199001010017", Resident, "||", "", None, "M|19900101"},
      {"840000199001010014", Resident, "||", "", None, "M|19900101"},
      {"810101199001010010", Resident, "香港特别行政区||", "", None, "M|19900101"},
      {"710000199001010015", Resident, "台湾省|台湾省|台湾省", "", None, "M|19900101"},
      {"010101199001010011", Resident, "||", "", None, "M|19900101"},
      // 15 digits were never a permit's or a card's: the number made of them is a resident's.
      {"810000940823002", Resident, "香港特别行政区|香港特别行政区|香港特别行政区", "", None, "F|19940823"},
      {"911840800101001", Resident, "||", "", None, "M|19800101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IdReading reading = ReadIdNumber(c.text);
    EXPECT_EQ(Verdict(reading), "number");
    EXPECT_EQ(reading.Id.Kind(), c.kind);
    const std::optional<IdQueryResult> result = Query(c.text);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Kind, c.kind);
    EXPECT_EQ(Utf8(result->Region.Province) + "|" + Utf8(result->Region.City) + "|" + Utf8(result->Region.County),
              c.names);
    EXPECT_EQ(Utf8(result->Nationality.Name), c.nationality);
    EXPECT_EQ(result->Nationality.Status, c.status);
    EXPECT_EQ(std::string(result->Sex == Sex::Female ? "F" : "M") + "|" + result->BirthDate, c.sexAndDate);
  }
}

// Every kind has the check character of a resident identity number: a wrong
// one is asked about, and after a yes the number keeps its kind.
TEST_F(QueryIdNumberTest, ChecksTheCheckCharacterOfEveryKind) {
  struct Case {
    const char* text;
    const char* verdict;
    IdKind kind;
  };
  const Case cases[] = {
      {"110101190001010015", "wrong check 4", IdKind::Resident},
      {"810000199408230022", "wrong check 1", IdKind::HongKongMacaoPermit},
      {"820000199501010010", "wrong check 7", IdKind::HongKongMacaoPermit},
      {"830000199201300021", "wrong check 2", IdKind::TaiwanPermit},
      {"911840198001010014", "wrong check 3", IdKind::ForeignPermanent},
      {"911840198001010030", "wrong check X", IdKind::ForeignPermanent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Verdict(ReadIdNumber(c.text)), c.verdict);
    EXPECT_EQ(Query(c.text)->Kind, c.kind);
  }
}

// The whole list from iso-codes stands behind the nationality: every code
// names a country, China and its regions excepted, and each name is the
// list's.
TEST(NationalityOfCode, IsTheCountryOfTheListOrSaysWhyNot) {
  for (int n = 0; n < 1000; ++n) {
    std::string code = std::to_string(n);
    code.insert(0, 3 - code.size(), '0');
    SCOPED_TRACE(code);
    const Nationality nationality = NationalityOfCode(code);
    const std::string_view country = CountryName(code);
    if (code == "156" || code == "344" || code == "446" || code == "158") {
      EXPECT_EQ(nationality.Status, NationalityStatus::NotForeign);
      EXPECT_EQ(Utf8(nationality.Name), "非外国国籍代码 " + code);
    } else if (country.empty()) {
      EXPECT_EQ(nationality.Status, NationalityStatus::Unknown);
      EXPECT_EQ(Utf8(nationality.Name), "未知国籍代码 " + code);
    } else {
      EXPECT_EQ(nationality.Status, NationalityStatus::Country);
      EXPECT_EQ(nationality.Name, country);
    }
  }
}

// What a front end without boxes reads from the number: the 18 characters as
// used, the right check character, and the fields the answers come from.
TEST(ReadIdNumber, GivesTheNumberAndItsRightCheckCharacter) {
  struct Case {
    const char* text;
    const char* number;
    char check;
    int year;
    Sex sex;
  };
  const Case cases[] = {
      {"110101000101001", "110101190001010014", '4', 1900, Sex::Male},
      {"110101190001010015", "110101190001010015", '4', 1900, Sex::Male},  // after a yes
      {" 44030120051231008x ", "44030120051231008x", 'X', 2005, Sex::Female},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IdReading reading = ReadIdNumber(c.text);
    ASSERT_FALSE(reading.Rejection.has_value());
    const IdNumber* id = &reading.Id;
    EXPECT_EQ(id->Number, c.number);
    EXPECT_EQ(id->Check, c.check);
    EXPECT_EQ(id->BirthYear(), c.year);
    EXPECT_EQ(id->HolderSex(), c.sex);
    EXPECT_EQ(id->AddressCode(), std::string_view(c.number).substr(0, 6));
    EXPECT_EQ(id->BirthDate(), std::string_view(c.number).substr(6, 8));
  }
}

}  // namespace
}  // namespace quenlay

// ------------------------------------------------------------ birth dates

// The rule of the window's mark and of the checker's date_valid: a real
// day of the civil calendar, not after today.
TEST(BirthDate, IsARealDayNotAfterToday) {
  using namespace std::chrono;
  const year_month_day today{year{2024}, month{6}, day{30}};
  const struct {
    const char* digits;
    quenlay::BirthDateProblem problem;
  } cases[] = {
      {"19900307", quenlay::BirthDateProblem::None},
      {"20240630", quenlay::BirthDateProblem::None},        // today
      {"20240701", quenlay::BirthDateProblem::AfterToday},  // tomorrow
      {"20300101", quenlay::BirthDateProblem::AfterToday},
      {"20130230", quenlay::BirthDateProblem::NoSuchDay},
      {"20000229", quenlay::BirthDateProblem::None},  // leap year: divisible by 400
      {"20240229", quenlay::BirthDateProblem::None},
      {"19000229", quenlay::BirthDateProblem::NoSuchDay},  // 1900 is no leap year
      {"20230229", quenlay::BirthDateProblem::NoSuchDay},
      {"00000101", quenlay::BirthDateProblem::NoSuchDay},  // there is no year 0
      {"00010101", quenlay::BirthDateProblem::None},
      {"19801345", quenlay::BirthDateProblem::NoSuchDay},
      {"19800001", quenlay::BirthDateProblem::NoSuchDay},
      {"19800100", quenlay::BirthDateProblem::NoSuchDay},
      {"19800431", quenlay::BirthDateProblem::NoSuchDay},
      {"1980010a", quenlay::BirthDateProblem::NoSuchDay},
      {"1980010", quenlay::BirthDateProblem::NoSuchDay},
  };
  for (const auto& c : cases) EXPECT_EQ(quenlay::CheckBirthDate(c.digits, today), c.problem) << c.digits;
}

TEST(BirthDate, CalendarDatesAgreeWithTheStandardLibraryButForYearZero) {
  for (int y : {0, 1, 4, 100, 400, 1900, 1996, 2000, 2023, 2024, 2100, 9999}) {
    for (int m = 0; m <= 13; ++m) {
      for (int d = 0; d <= 32; ++d) {
        const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{unsigned(m)},
                                               std::chrono::day{unsigned(d)}};
        ASSERT_EQ(quenlay::IsCalendarDate(y, m, d), date.ok() && y != 0) << y << "-" << m << "-" << d;
      }
    }
  }
}
