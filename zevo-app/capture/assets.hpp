// File-based assets that the source workers keep: decoded picture files, and
// PowerPoint decks with a cache of the slide picture drawn last. The program
// draws its slides on each deck's own worker (`capture::SlideWorker`).
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/font.hpp"
#include "zevo-core/pptx/deck.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zevo {

// How much work one slide may ask for. A text box with more characters, or a
// picture that would take the slide's decoded pictures past the pixel budget,
// is left out of the slide picture.
struct SlideLimits {
    std::size_t text_box_characters = 20'000;
    std::uint64_t decoded_pixels = 64'000'000; // all pictures of the slide at their stored size
};

// A slide picture and, when something was left out of it, why.
struct SlideDrawing {
    SharedImage picture;
    std::optional<std::string> left_out;
};

// A deck opened for drawing. Shared between the worker sets that show it;
// the deck itself never changes, only the slide cache does.
class LoadedDeck {
public:
    // Finds an installed font by family name; none when nothing matches.
    using FontLoader = std::function<overlay::FontHandle(std::string_view family)>;

    // `load_font` defaults to the installed-fonts lookup.
    LoadedDeck(Deck deck, overlay::FontHandle fallback_font, FontLoader load_font = {});

    const Deck deck;
    // For text that names no font or a font that is not installed.
    const overlay::FontHandle fallback_font;

    // The font a paragraph names, or the fallback font. Each name is looked
    // up once per deck; the file is read without holding the cache lock.
    // Called while the slide lock is held: the slide lock comes first.
    overlay::FontHandle font_for(const std::optional<std::string>& name) const;

    // Slide `index` (past the end: the last slide) as a picture 1920 pixels
    // wide. Drawn only when it differs from the slide drawn last.
    SharedImage slide_picture(std::size_t index) const;

    // Draws slide `index` (past the end: the last slide) on the calling
    // thread, within `limits`. A stop request ends the drawing between two
    // items, with the picture unfinished.
    SlideDrawing draw_slide(std::size_t index, const SlideLimits& limits = {},
                            std::stop_token stop = {}) const;

private:
    struct LastSlide {
        std::size_t index = 0; // counts only while `picture` is set
        SharedImage picture;
    };
    mutable std::mutex last_slide_lock_;
    mutable LastSlide last_slide_;

    FontLoader load_font_;
    mutable std::mutex fonts_lock_;
    mutable std::map<std::string, overlay::FontHandle, std::less<>> fonts_; // only grows
};

// A loaded deck, or the error text the interface shows for it.
using DeckEntry = std::variant<std::shared_ptr<const LoadedDeck>, std::string>;

namespace assets {

inline constexpr std::uint32_t slide_picture_width = 1920;

// Largest picture file read, in bytes.
inline constexpr std::uintmax_t max_picture_file_bytes = 256u << 20;

// The picture file at its own size (PNG, JPEG or BMP, told by content); null
// for a file that is missing, unreadable, of another format or damaged. A
// file too large to be read or a picture with too many pixels is refused
// with the reason, found from the file's size and its header before any of
// it is decoded.
Result<SharedImage> open_picture(const std::string& path);
// The same, with a refused file giving null too.
SharedImage load_image(const std::string& path);

inline constexpr const char* no_font_error = "no usable font found on this machine";

// The deck with the first system font that loads as its fallback font, or
// the error text of the deck or of the missing font. A stop request ends
// the opening early.
DeckEntry load_deck(const std::string& path, std::stop_token stop = {});
// The same with the fallback font taken from `font_files` instead.
DeckEntry load_deck(const std::string& path, std::span<const std::string> font_files);

// Text size in pixels of a paragraph (18 points when it sets none), kept
// within 6..400, and the line advance: the size rounded up.
struct SlideTextSize {
    float pixels = 0.0f;
    std::uint32_t advance = 0;
};
SlideTextSize slide_text_size(std::optional<float> size_pt, float points_to_pixels);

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
