/*
 * Converts clock readings to whole seconds, rounding down: 1.9 s gives 1, and -0.5 s gives -1,
 * which becomes 0.
 */
#include "zevo-core/config/time_stamp.hpp"

namespace zevo::config {

std::uint64_t time_stamp(std::chrono::system_clock::time_point when) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

std::uint64_t time_stamp() {
    return time_stamp(std::chrono::system_clock::now());
}

} // namespace zevo::config
