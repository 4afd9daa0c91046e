#include "idnumber/birth_date.h"

#include "region/digits.h"

namespace quenlay {

bool IsCalendarDate(int year, int month, int day) {
  if (year == 0 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

namespace {

int DigitsAt(std::string_view digits, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> CalendarDate(std::string_view digits) {
  if (digits.size() != 8 || !AllDigits(digits)) return std::nullopt;
  const int year = DigitsAt(digits, 0, 4);
  const int month = DigitsAt(digits, 4, 2);
  const int day = DigitsAt(digits, 6, 2);
  if (!IsCalendarDate(year, month, day)) return std::nullopt;
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
}

BirthDateProblem CheckBirthDate(std::string_view digits, std::chrono::year_month_day today) {
  const std::optional<std::chrono::year_month_day> date = CalendarDate(digits);
  if (!date) return BirthDateProblem::NoSuchDay;
  return *date > today ? BirthDateProblem::AfterToday : BirthDateProblem::None;
}

}  // namespace quenlay
