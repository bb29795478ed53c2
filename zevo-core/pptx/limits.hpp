// Sizes that a real slide can have. A crafted file may state anything; these
// bounds keep the slide picture and the pictures drawn on it to a size that
// fits in memory.
#pragma once

#include "zevo-core/pptx/deck.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zevo::pptx {

// The slide side range of the presentation program itself: 1 to 56 inches.
inline constexpr std::int64_t min_side_emu = emu_per_inch;
inline constexpr std::int64_t max_side_emu = 56 * emu_per_inch;
// A slide at most this many times as tall as it is wide (the picture is 1920
// wide, so at most 7680 high).
inline constexpr std::int64_t max_height_per_width = 4;
// A picture or text box at most this many times the slide's width and height.
inline constexpr std::int64_t max_item_per_slide = 4;

// The error text for a slide size that cannot be a real slide, else none.
std::optional<std::string> slide_size_problem(std::int64_t width_emu, std::int64_t height_emu);

// The error text when a picture or text box of the slide is far larger than
// the slide itself (drawing it would take gigabytes), else none.
std::optional<std::string> slide_items_problem(const Slide& slide, std::int64_t width_emu,
                                               std::int64_t height_emu, std::size_t slide_number);

} // namespace zevo::pptx
