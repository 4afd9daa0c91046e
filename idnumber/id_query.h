// The ID number query: from a typed text to the region names, sex and birth
// date of the holder, or the reason the text was turned down.
//
// The core reports values; each front end (the window, the batch checker)
// turns them into its own words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// What the query needs from its front end. The window shows boxes and moves
// the focus; a front end without a window records what it is told.
class IdQueryWindow {
 public:
  virtual ~IdQueryWindow() = default;
  // The text is turned down; a modal warning, returning when it is closed.
  virtual void Warn(IdRejection rejection) = 0;
  // The 18th character is not the check character `expected` ('0'-'9' or
  // 'X'): go on all the same? True only for yes.
  virtual bool Ask(char expected) = 0;
  // Puts the focus in the ID field.
  virtual void FocusIdField() = 0;
};

// An ID number as the query reads it, in its 18-character form.
struct IdNumber {
  // The trimmed text, or the conversion of 15 digits; bytes 1-17 are digits,
  // byte 18 is whatever was typed there (or the computed check character).
  std::string Number;
  // The right check character of the first 17 digits: '0'-'9' or 'X'.
  char Check = 0;

  std::string_view AddressCode() const { return std::string_view(Number).substr(0, 6); }
  // Digits 7-14, year, month and day as they stand; never checked against a calendar.
  std::string_view BirthDate() const { return std::string_view(Number).substr(6, 8); }
  int BirthYear() const;
  // Digit 17: even for a woman, odd for a man.
  Sex HolderSex() const;
};

// Steps 1-4 of the query: trims the text, tests its length and digits,
// converts 15 digits, and compares the check character. A rejected text gets
// Warn then FocusIdField; a wrong check character gets Ask, and FocusIdField
// after any answer but yes. Returns the number only when the query goes on.
std::optional<IdNumber> ReadIdNumber(std::string_view text, IdQueryWindow& window);

// What the ID page shows.
struct IdQueryResult {
  RegionNames Region;
  quenlay::Sex Sex = Sex::Male;
  std::string BirthDate;  // eight digits, YYYYMMDD, as they stand in the number

  bool operator==(const IdQueryResult&) const = default;
};

// The whole query: ReadIdNumber, then the names of the address code for the
// holder's birth year.
std::optional<IdQueryResult> QueryIdNumber(std::string_view text, const RegionTables& tables,
                                           IdQueryWindow& window);

}  // namespace quenlay
