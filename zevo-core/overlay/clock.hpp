// Texts of clock, countdown and elapsed-time layers, and the time-zone list of
// the zone picker.
#pragma once

#include "zevo-base/result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::overlay {

// The current time in the named IANA zone (local time when the name is
// absent or unknown), written with a strftime-style format.
Result<std::string> format_clock(std::string_view format, const std::optional<std::string>& time_zone);

// A count of seconds written with the tokens %H %M %S (padded), %h %m %s
// (unpadded), %T (total seconds) and %%.
std::string format_timer(std::uint64_t seconds, std::string_view format);

} // namespace zevo::overlay

namespace zevo::clock {

// Every zone name of the system's time-zone database, sorted by bytes; built
// once and shared.
const std::vector<std::string>& time_zone_names();

// "UTC+05:30" for the zone's current offset; none for an unknown name.
std::optional<std::string> utc_offset_label(std::string_view zone_name);

} // namespace zevo::clock
