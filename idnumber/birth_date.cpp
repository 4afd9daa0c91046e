#include "idnumber/birth_date.h"

#include "region/digits.h"

namespace quenlay {

bool IsCalendarDate(int year, int month, int day) {
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

std::optional<std::chrono::year_month_day> CalendarDate(std::string_view digits) {
  if (digits.size() != 8 || !AllDigits(digits)) return std::nullopt;
  const int year = static_cast<int>(*DigitsValue(digits.substr(0, 4)));
  const int month = static_cast<int>(*DigitsValue(digits.substr(4, 2)));
  const int day = static_cast<int>(*DigitsValue(digits.substr(6, 2)));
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
