#include "zevo-app/capture/slots.hpp"

#include <algorithm>
#include <thread>

namespace zevo {

void sleep_unless_stopped(const StopFlag& stop, std::chrono::nanoseconds duration) {
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + duration;
    constexpr auto slice = std::chrono::milliseconds(10);
    while (!stop.requested()) {
        const auto now = clock::now();
        if (now >= until)
            return;
        std::this_thread::sleep_for(std::min<clock::duration>(until - now, slice));
    }
}

} // namespace zevo
