// An 8-bit colour as the settings store it.
#pragma once

#include <cstdint>

namespace zevo {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const Rgb&) const = default;
};

} // namespace zevo
