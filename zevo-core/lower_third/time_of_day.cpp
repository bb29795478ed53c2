/*
 * Splits a count of local seconds into hour, minute and day of the year; the current time is first
 * moved into the machine's zone and then takes the same path.
 */
#include "zevo-core/lower_third/time_of_day.hpp"

#include <date/date.h>
#include <date/tz.h>

#include <chrono>

namespace zevo::lower_third {

TimeOfDay time_of_day_at(std::int64_t local_seconds) {
    using namespace std::chrono;
    const auto t = date::local_seconds{seconds{local_seconds}};
    // floor rounds down before 1970 too: -1 second falls on the day before, at 23:59, where
    // truncation would give a negative time of day.
    const auto day = date::floor<date::days>(t);
    const date::year_month_day ymd{day};
    const auto since_midnight = t - day;
    const auto first = date::local_days{ymd.year() / date::January / 1};
    TimeOfDay out;
    out.hour = static_cast<std::uint8_t>(duration_cast<hours>(since_midnight).count());
    out.minute = static_cast<std::uint8_t>(duration_cast<minutes>(since_midnight).count() % 60);
    // Adding 1 makes 1 January day 1; 1 February is 31 + 1 = 32.
    out.day_of_year = static_cast<std::uint32_t>((day - first).count() + 1);
    return out;
}

TimeOfDay local_time_of_day() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    try {
        const auto local = date::current_zone()->to_local(now);
        return time_of_day_at(local.time_since_epoch().count());
    } catch (const std::exception&) {
        // No zone database or no local zone: the clock reads UTC.
        return time_of_day_at(now.time_since_epoch().count());
    }
}

} // namespace zevo::lower_third
