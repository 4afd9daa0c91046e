#include "idnumber/birth_date.h"

namespace quenlay {

bool IsCalendarDate(int year, int month, int day) {
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

std::optional<std::chrono::year_month_day> CalendarDate(std::string_view digits) {
  if (digits.size() != 8) return std::nullopt;
  int number[3] = {};
  const std::size_t lengths[] = {4, 2, 2};
  std::size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    for (std::size_t i = 0; i < lengths[part]; ++i, ++at) {
      const char c = digits[at];
      if (c < '0' || c > '9') return std::nullopt;
      number[part] = number[part] * 10 + (c - '0');
    }
  }
  if (!IsCalendarDate(number[0], number[1], number[2])) return std::nullopt;
  return std::chrono::year_month_day{std::chrono::year{number[0]}, std::chrono::month{static_cast<unsigned>(number[1])},
                                     std::chrono::day{static_cast<unsigned>(number[2])}};
}

BirthDateProblem CheckBirthDate(std::string_view digits, std::chrono::year_month_day today) {
  const std::optional<std::chrono::year_month_day> date = CalendarDate(digits);
  if (!date) return BirthDateProblem::NoSuchDay;
  return *date > today ? BirthDateProblem::AfterToday : BirthDateProblem::None;
}

}  // namespace quenlay
