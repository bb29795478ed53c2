/*
 * Runs the interaction frame against an in-process page and lists what the frame sends. The page
 * object hands out one fixed picture and turns each input into a short line of text. The section
 * draws the frame first and the lines after it, both from the same page object, which lives for
 * the whole run.
 */
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/interact_frame.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zevo::ui5::gallery_b {

namespace {

// A made-up page: a header bar, a title block and three cards on a light
// ground, drawn once at a quarter of the page's size.
SharedImage page_picture() {
    constexpr std::uint32_t width = 480;
    constexpr std::uint32_t height = 270;
    RgbaImage image = RgbaImage::make(width, height);
    // Fills from x0, y0 up to but not including x1, y1. Nothing is clipped here, so callers must
    // stay within 480 by 270.
    const auto fill = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                          std::array<std::uint8_t, 3> rgb) {
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = x0; x < x1; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
                p[3] = 255;
            }
    };
    // Later fills cover earlier ones, so the ground comes first and details last.
    fill(0, 0, width, height, {236, 240, 246});
    fill(0, 0, width, 34, {40, 62, 110});
    fill(16, 12, 90, 22, {220, 228, 245});
    fill(24, 56, 300, 74, {60, 70, 90});
    fill(24, 84, 220, 94, {140, 150, 168});
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Cards start at 24, 172 and 320, and the last ends at 456. A fourth would run from 468 to
        // 604, past the image's width of 480.
        const std::uint32_t left = 24 + i * 148;
        fill(left, 120, left + 136, 240, {255, 255, 255});
        // Takes the values 0, 40 and 80, giving reds of 120, 160 and 200 and blues of 220, 180 and
        // 140, all within eight bits.
        const auto tint = static_cast<std::uint8_t>(40 * i);
        fill(left, 120, left + 136, 170,
             {static_cast<std::uint8_t>(120 + tint), 150, static_cast<std::uint8_t>(220 - tint)});
        fill(left + 10, 184, left + 116, 194, {90, 98, 116});
        fill(left + 10, 204, left + 80, 212, {160, 168, 182});
    }
    return std::make_shared<const RgbaImage>(std::move(image));
}

// Stands in for a page's worker: a fixed picture, and what was sent to it
// as one line each, every Move after the first folded into that one.
class GalleryPage final : public PageLink {
public:
    GalleryPage() : picture_(page_picture()) {}

    SharedImage latest() const override { return picture_; }
    void send(cdp::WebInput input) override {
        std::string line = describe(input);
        // Pointer moves would otherwise push out the other lines. The search covers only the kept
        // lines, so once the Move line has been dropped, the next move is listed again.
        if (line == "Move" && std::ranges::find(lines_, line) != lines_.end())
            return;
        lines_.push_back(std::move(line));
        constexpr std::size_t shown = 24;
        // Drops the oldest lines: the 25th entry removes the first.
        if (lines_.size() > shown)
            lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(shown));
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    // Tests the input's kinds one after another and treats what is left as a Key. A further kind
    // added to the variant needs its own branch, since std::get throws when it holds something
    // else.
    static std::string describe(const cdp::WebInput& input) {
        namespace in = cdp::web_input;
        if (std::holds_alternative<in::Move>(input))
            return "Move";
        if (const auto* b = std::get_if<in::Button>(&input)) {
            static constexpr const char* names[] = {"", " right", " middle"};
            // The number is capped at 2 to stay inside the table, so button 4 also reads as
            // middle; button 0 has no word, giving "Button down".
            return std::string("Button") + names[std::min<std::uint8_t>(b->button, 2)] +
                   (b->pressed ? " down" : " up");
        }
        if (const auto* w = std::get_if<in::Wheel>(&input))
            return w->dy > 0 || w->dx > 0 ? "Wheel down" : "Wheel up";
        if (const auto* t = std::get_if<in::Text>(&input))
            return "Text \"" + t->text + "\"";
        const auto& k = std::get<in::Key>(input);
        return std::string("Key ") + (k.down ? "down" : "up") + " \"" + k.key + "\"";
    }

    SharedImage picture_;
    std::vector<std::string> lines_;
};

// Built on the first call and kept, so the picture is painted once and the lines carry over from
// frame to frame.
GalleryPage& gallery_page() {
    static GalleryPage page;
    return page;
}

} // namespace

void frame_section(ui::Ui& ui) {
    gallery::caption(ui, "Page interaction frame");
    GalleryPage& page = gallery_page();
    const cdp::WebKey key{.url = "https://example.org/", .width = 1920, .height = 1080, .transparent = false};
    const ui::Vec2 room = ui.available_size();
    // Keeps the 16:9 shape of the 1920 by 1080 page: a room 480 wide gives a height of 270.
    const ui::Rect frame = ui.allocate_space({room.x, room.x * 9 / 16});
    // Runs before the list below, so an input sent during this call is listed in the same frame.
    ui.child_at(frame, ui::Layout::top_down(), [&](ui::Ui& inner) { interact_frame(inner, page, key); });
    ui.add_space(8);
    gallery::caption(ui, "Sent to the page");
    if (page.lines().empty())
        ui::label(ui, "Nothing yet: click or type over the page.", ui.style().weak_text(), false);
    for (const std::string& line : page.lines())
        ui::label(ui, line);
}

} // namespace zevo::ui5::gallery_b
