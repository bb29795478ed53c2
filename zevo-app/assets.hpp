// File-based assets that the source workers keep: decoded picture files, and
// PowerPoint decks with a cache of the slide picture drawn last.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/pptx/deck.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace zevo {

// A deck opened for drawing. Shared between the worker sets that show it;
// the deck itself never changes, only the slide cache does.
class LoadedDeck {
public:
    explicit LoadedDeck(Deck deck) : deck(std::move(deck)) {}

    const Deck deck;
    // The fallback font and the cache of fonts named by slides join here
    // with the slide text drawing.

    // Slide `index` (past the end: the last slide) as a picture 1920 pixels
    // wide. Drawn only when it differs from the slide drawn last.
    SharedImage slide_picture(std::size_t index) const;

private:
    struct LastSlide {
        std::size_t index = 0; // counts only while `picture` is set
        SharedImage picture;
    };
    mutable std::mutex last_slide_lock_;
    mutable LastSlide last_slide_;
};

// A loaded deck, or the error text the interface shows for it.
using DeckEntry = std::variant<std::shared_ptr<const LoadedDeck>, std::string>;

namespace assets {

inline constexpr std::uint32_t slide_picture_width = 1920;

// The picture file at its own size (PNG, JPEG or BMP, told by content); null
// for a file that is missing, unreadable, of another format or damaged.
SharedImage load_image(const std::string& path);

DeckEntry load_deck(const std::string& path);

// Draws the paragraphs of one text box with their top-left at (x, y).
// `points_to_pixels` converts the slide's point sizes to picture pixels.
void draw_slide_text(RgbaImage& canvas, const std::vector<SlideParagraph>& paragraphs, const LoadedDeck& deck,
                     float points_to_pixels, std::int32_t x, std::int32_t y, std::uint32_t box_width,
                     float box_height);

// Source-over compositing of a straight-alpha picture onto the canvas with
// its top-left corner at (x, y); what falls outside the canvas is dropped.
void composite_over(RgbaImage& canvas, const RgbaImage& picture, std::int64_t x, std::int64_t y);

} // namespace assets
} // namespace zevo
