// Calendar dates as days since 1970-01-01 (UTC), for update.cfg's Expires.
#pragma once

#include <cstdint>
#include <string_view>

namespace trust {

// The proleptic Gregorian calendar; month 1 to 12, day 1 to 31.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);

// "YYYY-MM-DD" exactly (four-digit year from 1970), a day that exists; false otherwise.
bool ParseIsoDate(std::wstring_view text, std::int64_t& days);

}  // namespace trust
