// Standard base64 (A-Z a-z 0-9 + /) with "=" padding. The decoder is strict:
// it takes only canonical text (length a multiple of four, padding only at the
// end, no stray bits in the last symbol), so one stored form has one meaning.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::base64 {

std::string encode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace zevo::base64
