/*
 * Converts dates to day counts by integer arithmetic alone. ParseIsoDate checks shape, digits and
 * calendar before it calls DaysFromCivil, which checks nothing itself.
 */
#include "trust/utc_date.h"

namespace trust {
namespace {

bool IsLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table.
unsigned DaysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

int Digit(wchar_t c) { return c >= L'0' && c <= L'9' ? c - L'0' : -1; }

}  // namespace

// Howard Hinnant's days_from_civil.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // The year is counted from March, which puts the leap day at its end.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // March 1 gives 0 and January 1 gives (153 * 10 + 2) / 5 = 306.
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days; for 1970-01-01 the sum is 4 * 146097 + 135080 = 719468,
  // so the result is 0.
  return era * 146097 + dayOfEra - 719468;
}

bool ParseIsoDate(std::wstring_view text, std::int64_t& days) {
  if (text.size() != 10 || text[4] != L'-' || text[7] != L'-') return false;
  int value[8];
  const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
  for (int i = 0; i < 8; ++i) {
    value[i] = Digit(text[at[i]]);
    if (value[i] < 0) return false;
  }
  const std::int64_t year = value[0] * 1000 + value[1] * 100 + value[2] * 10 + value[3];
  const unsigned month = static_cast<unsigned>(value[4] * 10 + value[5]);
  const unsigned day = static_cast<unsigned>(value[6] * 10 + value[7]);
  // The month is tested before DaysInMonth uses it.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  days = DaysFromCivil(year, month, day);
  return true;
}

}  // namespace trust
