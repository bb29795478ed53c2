// Codes and identifiers that others must not guess come from the system's
// random generator, never from a clock-seeded one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zevo::random {

// Fills the bytes from the kernel's generator.
void fill(std::span<std::uint8_t> bytes);

// `length` characters of `alphabet` (at most 256 characters), each equally
// likely.
std::string pick_text(std::string_view alphabet, std::size_t length);

} // namespace zevo::random
