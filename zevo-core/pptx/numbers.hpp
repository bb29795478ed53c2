// The number and colour syntax of slide file attributes.
#pragma once

#include "zevo-core/color.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo::pptx {

// Exactly six hexadecimal digits (either case): red, green, blue.
std::optional<Rgb> parse_hex_colour(std::string_view text);

// Optional sign, one or more decimal digits, nothing else, within 64 bits.
std::optional<std::int64_t> parse_integer(std::string_view text);

// Sign, digits, fraction and exponent as a 32-bit float (no inf, nan or hex).
std::optional<float> parse_decimal(std::string_view text);

} // namespace zevo::pptx
