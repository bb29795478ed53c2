// Where the mouse pointer is: its position on the whole desktop and the
// monitor it is on, read from the X server for the pointer halo.
#pragma once

#include "zevo-platform/x11.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo::capture {

struct PointerMonitor {
    std::int64_t cursor_x = 0; // desktop pixels
    std::int64_t cursor_y = 0;
    std::int64_t left = 0; // the monitor's rectangle on the desktop; right and bottom lie just past it
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    bool primary = false;
    std::string device; // the name a screen source stores

    bool operator==(const PointerMonitor&) const = default;
};

// Keeps one connection to the X server for the thread that asks every frame.
class PointerLocator {
public:
    // None when there is no display, the pointer is on another screen of the
    // server, or no monitor holds the pointer.
    std::optional<PointerMonitor> locate();

private:
    platform::x11::DisplayPtr display_;
    std::uint32_t failed_opens_ = 0;
};

} // namespace zevo::capture
