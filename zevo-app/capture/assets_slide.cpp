// The picture of one slide: background, then the slide's items in order,
// converted from EMU to pixels of a 1920-wide picture.
#include "zevo-app/capture/assets.hpp"

#include "zevo-core/pictures.hpp"
#include "zevo-core/pptx/fill.hpp"
#include "zevo-core/pptx/picture.hpp"
#include "zevo-core/pptx/rotate.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zevo {

namespace {

// Conversions truncate toward zero and saturate; not-a-number gives 0.
template <typename Int> Int saturate(double value) {
    // Both limit checks below are false for not-a-number, and casting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // The largest 64-bit value rounds up to 2^63 as a double, which no longer fits the type. The
    // comparison must therefore include equality, or 2^63 itself would reach the cast.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

std::int64_t to_i64(double value) {
    return saturate<std::int64_t>(value);
}
std::int32_t to_i32(double value) {
    return saturate<std::int32_t>(value);
}
std::uint32_t to_u32(double value) {
    return saturate<std::uint32_t>(value);
}

// Factors from slide units to picture pixels: `sx` and `sy` are pixels per EMU, and
// `points_to_pixels` serves text sizes only.
struct Scale {
    double sx = 0;
    double sy = 0;
    float points_to_pixels = 0;
};

// What one slide may still spend, and what it had to leave out.
struct Budget {
    // Held by reference, so the limits must outlive the budget; `draw_slide` keeps both for the
    // length of one call.
    const SlideLimits& limits;
    std::uint64_t pixels_left = 0;
    bool text_left_out = false;
    bool pictures_left_out = false;
};

// Counts UTF-8 characters over all paragraphs of the box together, so many short paragraphs can
// pass the limit as well as one long one.
std::size_t character_count(const TextBox& box) {
    std::size_t count = 0;
    for (const SlideParagraph& paragraph : box.paragraphs)
        for (const char byte : paragraph.text)
            if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) // continuation bytes add no character
                ++count;
    return count;
}

void draw_text_box(RgbaImage& canvas, const TextBox& box, const LoadedDeck& deck, const Scale& scale,
                   Budget& budget) {
    if (box.paragraphs.empty())
        return;
    // Checked before any layout, so a box past the limit costs no more than the counting.
    if (character_count(box) > budget.limits.text_box_characters) {
        budget.text_left_out = true;
        return;
    }
    double x = static_cast<double>(box.x) * scale.sx;
    double y = static_cast<double>(box.y) * scale.sy;
    // At least one pixel each way, so that a box with no extent still gives the layout a width to
    // wrap to.
    std::uint32_t bw = to_u32(std::max(static_cast<double>(box.cx) * scale.sx, 1.0));
    std::uint32_t bh = to_u32(std::max(static_cast<double>(box.cy) * scale.sy, 1.0));
    if (box.rotation == 0) {
        assets::draw_slide_text(canvas, box.paragraphs, deck, scale.points_to_pixels, to_i32(x), to_i32(y),
                                bw, static_cast<float>(bh));
        return;
    }
    std::uint32_t w = std::max<std::uint32_t>(bw, 1);
    std::uint32_t h = std::max<std::uint32_t>(bh, 1);
    if (static_cast<std::uint64_t>(w) * h > pictures::max_pixels)
        return;
    // Turned text is first drawn upright on a picture of its own, with the box's corner at (0, 0),
    // and then rotated as a whole.
    RgbaImage text = RgbaImage::make(w, h);
    assets::draw_slide_text(text, box.paragraphs, deck, scale.points_to_pixels, 0, 0, bw,
                            static_cast<float>(bh));
    RgbaImage turned = overlay::rotate_right_angle(std::move(text), box.rotation);
    // The turn keeps the centre of the box in place. A 200 x 50 box at x = 100, y = 300 that comes
    // back as 50 x 200 lands at x = 100 + 100 - 25 = 175 and y = 300 + 25 - 100 = 225.
    assets::composite_over(canvas, turned, to_i64(std::round(x + bw / 2.0 - turned.width / 2.0)),
                           to_i64(std::round(y + bh / 2.0 - turned.height / 2.0)));
}

void draw_picture(RgbaImage& canvas, const Picture& item, const Scale& scale, Budget& budget) {
    std::uint32_t pw = std::max<std::uint32_t>(to_u32(static_cast<double>(item.cx) * scale.sx), 1);
    std::uint32_t ph = std::max<std::uint32_t>(to_u32(static_cast<double>(item.cy) * scale.sy), 1);
    const std::uint64_t pixels = pptx::decoded_pixels(item.bytes, pw, ph);
    // A picture that does not fit takes nothing from the budget, so a smaller one after it may
    // still be drawn. With 64 million pixels to spend, pictures of 40, 30 and 20 million draw the
    // first and the third and leave 4 million.
    if (pixels > budget.pixels_left) {
        budget.pictures_left_out = true;
        return;
    }
    // Charged before decoding, so bytes that turn out not to decode use up budget too.
    budget.pixels_left -= pixels;
    auto picture = pptx::load_picture(item.bytes, pw, ph);
    if (!picture)
        return; // not a picture we can decode: what lies beneath shows
    RgbaImage turned = overlay::rotate_right_angle(std::move(*picture), item.rotation);
    // Centred on the item's box, as for turned text, since a quarter turn swaps the sides.
    double x = pw / 2.0 + static_cast<double>(item.x) * scale.sx - turned.width / 2.0;
    double y = ph / 2.0 + static_cast<double>(item.y) * scale.sy - turned.height / 2.0;
    assets::composite_over(canvas, turned, to_i64(std::round(x)), to_i64(std::round(y)));
}

// An upright shape is placed by its top-left corner in whole pixels, a turned one by its centre
// with fractions kept. Sides are at least one pixel, so a line with no thickness still shows.
void draw_fill(RgbaImage& canvas, const Shape& shape, const Scale& scale) {
    double x = static_cast<double>(shape.x) * scale.sx;
    double y = static_cast<double>(shape.y) * scale.sy;
    double w = std::max(static_cast<double>(shape.cx) * scale.sx, 1.0);
    double h = std::max(static_cast<double>(shape.cy) * scale.sy, 1.0);
    if (shape.rotation == 0)
        pptx::fill_rect(canvas, to_i64(x), to_i64(y), to_u32(w), to_u32(h), shape.fill, shape.alpha);
    else
        pptx::draw_shape(canvas, x + w / 2, y + h / 2, w, h, shape.rotation, shape.fill, shape.alpha);
}

// Sets alpha to 255 throughout. Compositing onto an opaque pixel leaves it opaque, so pictures and
// turned text laid over the background open no holes in it.
void fill_opaque(RgbaImage& picture, Rgb colour) {
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = colour.r;
        picture.pixels[i + 1] = colour.g;
        picture.pixels[i + 2] = colour.b;
        picture.pixels[i + 3] = 255;
    }
}

// Builds the message from the flags the drawing set, or none when neither is set. After a stopped
// drawing it covers only the items that were reached. `slide_number` counts from 1.
std::optional<std::string> left_out_text(const Budget& budget, std::size_t slide_number) {
    const std::string slide = "slide " + std::to_string(slide_number);
    if (budget.text_left_out && budget.pictures_left_out)
        return slide + " holds a text box of more than " + std::to_string(budget.limits.text_box_characters) +
               " characters and more picture than can be decoded; they are left out";
    if (budget.text_left_out)
        return slide + " holds a text box of more than " + std::to_string(budget.limits.text_box_characters) +
               " characters; it is left out";
    if (budget.pictures_left_out)
        return slide + " holds pictures of more than " + std::to_string(budget.limits.decoded_pixels) +
               " pixels in all; the ones past that are left out";
    return std::nullopt;
}

} // namespace

// The lock is held while drawing, so a second caller asking for the same slide waits and then gets
// the stored picture instead of drawing it again.
SharedImage LoadedDeck::slide_picture(std::size_t requested) const {
    std::lock_guard lock(last_slide_lock_);
    std::size_t count = deck.slides.size();
    // Limited before the comparison, so that all requests past the end share one cache entry. With
    // 5 slides a request for 9 gives 4; with none, the inner maximum keeps the subtraction from
    // wrapping and gives 0.
    std::size_t index = std::min(requested, std::max<std::size_t>(count, 1) - 1);
    if (last_slide_.picture && last_slide_.index == index)
        return last_slide_.picture;
    // Drawn without a stop token, so an unfinished picture cannot enter the cache. The note on
    // what was left out is dropped.
    last_slide_ = LastSlide{index, draw_slide(index).picture};
    return last_slide_.picture;
}

// Leaves the slide cache and its lock alone, which lets `slide_picture` call it with that lock
// held and other threads draw at the same time.
SlideDrawing LoadedDeck::draw_slide(std::size_t requested, const SlideLimits& limits,
                                    std::stop_token stop) const {
    std::size_t count = deck.slides.size();
    std::size_t index = std::min(requested, std::max<std::size_t>(count, 1) - 1);

    // Decks from pptx::open have slide sides within real slide limits, so
    // the height stays within a few thousand pixels.
    double width_emu = static_cast<double>(std::max<std::int64_t>(deck.width_emu, 1));
    // Sides of at least 1 keep the divisions below from dividing by zero.
    double height_emu = static_cast<double>(std::max<std::int64_t>(deck.height_emu, 1));
    constexpr double width = assets::slide_picture_width;
    // The height follows the slide's proportions: 12192000 x 6858000 EMU has a ratio of 1.778,
    // which gives 1080 rows.
    std::uint32_t height = std::max<std::uint32_t>(to_u32(std::round(width / (width_emu / height_emu))), 1);
    // Picture pixels per inch, divided by the 72 points of an inch. A slide 12192000 EMU wide is
    // 13.33 inches, so 1920 pixels make 144 per inch and 2 per point; 18-point text is then 36
    // pixels high.
    Scale scale{width / width_emu, height / height_emu,
                static_cast<float>(width / (width_emu / static_cast<double>(pptx::emu_per_inch)) / 72.0)};

    RgbaImage picture = RgbaImage::make(assets::slide_picture_width, height);
    Budget budget{limits, limits.decoded_pixels};
    if (count == 0) {
        fill_opaque(picture, Rgb{255, 255, 255});
    } else {
        const Slide& slide = deck.slides[index];
        fill_opaque(picture, slide.background.value_or(Rgb{255, 255, 255}));
        // The order matters: later items are drawn over earlier ones, and earlier pictures have
        // first call on the pixel budget.
        for (const SlideItem& item : slide.items) {
            if (stop.stop_requested())
                break;
            if (const auto* box = std::get_if<TextBox>(&item))
                draw_text_box(picture, *box, *this, scale, budget);
            else if (const auto* image = std::get_if<Picture>(&item))
                draw_picture(picture, *image, scale, budget);
            else
                draw_fill(picture, std::get<Shape>(item), scale);
        }
    }
    return SlideDrawing{std::make_shared<const RgbaImage>(std::move(picture)),
                        left_out_text(budget, index + 1)};
}

} // namespace zevo
