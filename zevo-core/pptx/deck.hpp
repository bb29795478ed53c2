// An opened PowerPoint presentation as the slide drawing needs it: the slide
// size and, per slide, a background colour and a flat list of drawable items.
// Built once by `pptx::open` and never changed, so it can be shared read-only.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-core/color.hpp"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace zevo {

// One line source of a text box: a paragraph, or the part of one before or
// after a line break.
struct SlideParagraph {
    std::string text;
    std::optional<std::string> font; // Latin typeface as written in the file
    std::optional<float> size_pt;
    bool bold = false;
    Rgb colour{};
    std::uint8_t alpha = 255;

    bool operator==(const SlideParagraph&) const = default;
};

// Positions and sizes are EMU (914,400 per inch), rotations whole degrees 0..359.
struct TextBox {
    std::int32_t rotation = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    std::vector<SlideParagraph> paragraphs;

    bool operator==(const TextBox&) const = default;
};

struct Picture {
    std::int32_t rotation = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    std::vector<std::uint8_t> bytes; // the image file as stored in the archive

    bool operator==(const Picture&) const = default;
};

// A filled shape, drawn as its bounding rectangle.
struct Shape {
    Rgb fill{};
    std::uint8_t alpha = 255;
    std::int32_t rotation = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t cx = 0;
    std::int64_t cy = 0;

    bool operator==(const Shape&) const = default;
};

using SlideItem = std::variant<TextBox, Picture, Shape>;

struct Slide {
    std::vector<SlideItem> items;  // in the order their closing tags were read
    std::optional<Rgb> background; // none draws white
};

struct Deck {
    std::vector<Slide> slides; // at least one, ordered by slide file number
    std::int64_t width_emu = 0;
    std::int64_t height_emu = 0;
};

namespace pptx {

inline constexpr std::int64_t emu_per_inch = 914400;
inline constexpr std::int64_t default_width_emu = 12192000;
inline constexpr std::int64_t default_height_emu = 6858000;

// Reads the whole deck, pictures included. Fails with a sentence for the
// user: the file cannot be opened, is no ZIP archive, holds no slide, holds
// sizes that no real slide has, or parts past the archive's caps, which are
// found from the sizes the archive states before any of them is inflated. A
// stop request ends the reading early with the error "stopped".
Result<Deck> open(const std::string& path, std::stop_token stop = {});

} // namespace pptx
} // namespace zevo
