// The local wall-clock time that time-of-day name cards are checked against.
#pragma once

#include <cstdint>

namespace zevo::lower_third {

struct TimeOfDay {
    std::uint8_t hour = 0;         // 0..23
    std::uint8_t minute = 0;       // 0..59
    std::uint32_t day_of_year = 1; // 1..366

    bool operator==(const TimeOfDay&) const = default;
};

// Now, on the machine's local clock (UTC when the zone cannot be had).
TimeOfDay local_time_of_day();

// The time of day of a local time given as seconds since 1970-01-01 00:00
// of the local clock.
TimeOfDay time_of_day_at(std::int64_t local_seconds);

} // namespace zevo::lower_third
