// The ID number query: from a typed text to the region names, sex and birth
// date of the holder, or the reason the text was turned down.
//
// The core reports values; each front end (the window, the batch checker)
// turns them into its own words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "idnumber/id_kind.h"
#include "region/code_lookup.h"
#include "region/region_table.h"

namespace quenlay {

// Why a text is not taken as an ID number.
enum class IdRejection {
  WrongLength,         // trimmed, it is neither 15 nor 18 bytes long
  FifteenNotDigits,    // 15 bytes, not all of them digits
  SeventeenNotDigits,  // 18 bytes, not all of the first 17 digits
};

enum class Sex { Male, Female };

// An ID number as the query reads it, in its 18-character form.
struct IdNumber {
  // The trimmed text, or the conversion of 15 digits; bytes 1-17 are digits,
  // byte 18 is whatever was typed there (or the computed check character).
  std::string Number;
  // The right check character of the first 17 digits: '0'-'9' or 'X'.
  char Check = 0;
  // Made from 15 digits (IDUpdate): always a resident identity number.
  bool FromFifteen = false;

  std::string_view AddressCode() const { return std::string_view(Number).substr(0, 6); }
  // Digits 7-14, year, month and day as they stand; never checked against a calendar.
  std::string_view BirthDate() const { return std::string_view(Number).substr(6, 8); }
  int BirthYear() const;
  // Digit 17: even for a woman, odd for a man.
  Sex HolderSex() const;
  // What kind of number it is (idnumber/id_kind.h).
  IdKind Kind() const { return KindOfNumber(Number, FromFifteen); }
};

// What steps 1-4 of the query make of a typed text: it is turned down, or
// it is a number whose check character may be wrong. A front end warns of a
// rejection, and asks before it goes on past a wrong check character.
struct IdReading {
  // Set when the text is turned down; Id is then empty.
  std::optional<IdRejection> Rejection;
  IdNumber Id;
  // The 18th character is not Id.Check (a lower-case x counts as X). Never
  // for a number made from 15 digits, which gets the computed character.
  bool WrongCheck = false;
};

// Steps 1-4 of the query: trims the text, tests its length and digits,
// converts 15 digits, and compares the check character.
IdReading ReadIdNumber(std::string_view text);
// The same into `reading`, whose storage is used again: a front end that
// reads many numbers allocates nothing for each.
void ReadIdNumber(std::string_view text, IdReading& reading);

// What the ID page shows.
struct IdQueryResult {
  // A resident identity number: the names of its address code. A residence
  // permit: Province is the permit's region (PermitRegionName), City and
  // County are empty. A foreigner's card: Province is the province that
  // accepted the application (its latest name, as the prefix page gives
  // it), City and County are empty.
  RegionNames Region;
  quenlay::Sex Sex = Sex::Male;
  std::string BirthDate;  // eight digits, YYYYMMDD, as they stand in the number
  IdKind Kind = IdKind::Resident;
  // The holder's nationality on a foreigner's card; Status None otherwise.
  quenlay::Nationality Nationality = {};

  bool operator==(const IdQueryResult&) const = default;
};

// The rest of the query for a number that was read: its kind, the names of
// its address code for the holder's birth year (or what stands in their
// place for the other kinds), the sex and the birth date.
IdQueryResult QueryIdNumber(const IdNumber& id, const RegionTables& tables);

}  // namespace quenlay
