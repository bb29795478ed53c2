// Unicode data behind text::to_lower and text::to_upper (generated tables, see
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

// A character whose upper-case form is several characters (U+00DF "SS").
struct MultiUpper {
    char32_t c;
    const char* utf8;
};

struct CodeRange {
    char32_t first, last; // inclusive
};

extern const std::array<LowerRun, 181> lower_runs;
// The same form for the simple upper-case mappings.
extern const std::array<LowerRun, 194> upper_runs;
extern const std::array<MultiUpper, 102> upper_multi;
extern const std::array<CodeRange, 149> cased_ranges;
extern const std::array<CodeRange, 427> case_ignorable_ranges;

} // namespace zevo::text::detail
