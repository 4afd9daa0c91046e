// Whether the birth date of an ID number is a real day not after today: the
// one rule for the window's mark and the checker's date_valid.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace quenlay {

// Whether year, month and day name a day of the civil (Gregorian) calendar.
// Leap years: every fourth, but not every hundredth, but every four
// hundredth. There is no year 0 in the civil calendar (1 BC is followed by
// AD 1), so year 0 is no date, although std::chrono counts one.
bool IsCalendarDate(int year, int month, int day);

// The day of eight ASCII digits YYYYMMDD; nothing when they are not digits
// or name no day (IsCalendarDate).
std::optional<std::chrono::year_month_day> CalendarDate(std::string_view digits);

enum class BirthDateProblem {
  None,        // a real day, today or before
  NoSuchDay,   // no such day: 2013-02-30, month 13, year 0000, ...
  AfterToday,  // a real day after `today`
};

// What is wrong with the birth date of eight digits YYYYMMDD, as they stand
// in an ID number, on the day `today`.
BirthDateProblem CheckBirthDate(std::string_view digits, std::chrono::year_month_day today);

}  // namespace quenlay
