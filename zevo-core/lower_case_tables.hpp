// Unicode data behind text::to_lower (generated tables, see
// scripts/gen-lower-case.py).
#pragma once

#include <array>
#include <cstdint>

namespace zevo::text::detail {

// `count` characters from `first`, `step` apart, each lower-cased by adding
// `delta`.
struct LowerRun {
    char32_t first;
    std::uint16_t count;
    std::uint8_t step;
    std::int32_t delta;
};

struct CodeRange {
    char32_t first, last; // inclusive
};

extern const std::array<LowerRun, 181> lower_runs;
extern const std::array<CodeRange, 149> cased_ranges;
extern const std::array<CodeRange, 427> case_ignorable_ranges;

} // namespace zevo::text::detail
