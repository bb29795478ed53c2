/*
 * Passes a condition that is always false, so a wake alone cannot end the sleep.
 */
#include "zevo-app/capture/slots.hpp"

namespace zevo {

void sleep_unless_stopped(const StopFlag& stop, std::chrono::nanoseconds duration) {
    stop.sleep_for(duration, [] { return false; });
}

} // namespace zevo
