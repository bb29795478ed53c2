// The time stamp of file names and records: whole seconds since
// 1970-01-01 00:00:00 UTC, 0 when the clock reads earlier.
#pragma once

#include <chrono>
#include <cstdint>

namespace zevo::config {

std::uint64_t time_stamp(std::chrono::system_clock::time_point when);
std::uint64_t time_stamp();

} // namespace zevo::config
