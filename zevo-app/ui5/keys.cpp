/*
 * Measures and paints key labels, light chips and dark caps, and the button that shows a shortcut
 * or waits for one. Widths come from the same font and padding that the painting uses, so the room
 * a row asks for matches what is drawn into it. A row of chips is painted one by one from a
 * running x, each chip reporting how far to move on. The keys and the armed state come in with
 * each call and are not kept here.
 */
#include "zevo-app/ui5/keys.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>

namespace zevo::ui5 {

namespace {

constexpr float chip_height = 20;
// The total for both sides: the text is centred, so 5 points fall on each.
constexpr float chip_padding = 10;
constexpr float chip_gap = 4;
constexpr float capture_height = 36;
constexpr float capture_inset = 10;

const ui::FontId& chip_font() {
    static const ui::FontId font{"inter-semibold", 12};
    return font;
}

const ui::FontId& cap_font() {
    static const ui::FontId font{"mono-semibold", 12};
    return font;
}

// Gives "Ctrl+K" for "Ctrl" and "K", and an empty text for no keys.
std::string joined(std::span<const std::string> keys) {
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty())
            text += '+';
        text += key;
    }
    return text;
}

// The chips from `x` on, 4 points apart; where the last one ends.
float paint_chips(ui::Ui& ui, float x, float centre_y, std::span<const std::string> keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0)
            x += chip_gap;
        x += paint_key_chip(ui, x, centre_y, keys[i]);
    }
    return x;
}

} // namespace

float key_chip_width(std::string_view text) {
    // The height doubles as the least width, so a short label gets a square chip: text 7 wide
    // would give 17 and becomes 20, while text 30 wide gives 40.
    return std::max(ui::Painter::text_size(text, chip_font()).x + chip_padding, chip_height);
}

// Paints at the given place without allocating, so the caller must have taken the room already, as
// key_combo and key_capture do. The returned width excludes any gap.
float paint_key_chip(ui::Ui& ui, float x, float centre_y, std::string_view text) {
    const float width = key_chip_width(text);
    const ui::Rect chip{{x, centre_y - chip_height / 2}, {x + width, centre_y + chip_height / 2}};
    const ui::Painter painter = ui.painter();
    painter.rect(chip, 5, palette(3), ui::Stroke{1, palette(7)});
    painter.text(chip.center(), ui::Align2::center_center(), text, chip_font(), palette(8));
    return width;
}

// The full width has to be known before the row is allocated, so the chips are measured first and
// painted afterwards. Chips of 20, 40 and 20 take 80 plus two gaps of 4, which is 88.
ui::Response key_combo(ui::Ui& ui, std::span<const std::string> keys) {
    float width = 0;
    for (const std::string& key : keys)
        width += key_chip_width(key);
    // The size is unsigned, so without this test an empty list would wrap around to a huge width.
    if (!keys.empty())
        width += chip_gap * static_cast<float>(keys.size() - 1);
    const ui::Response row = ui.allocate_exact({width, chip_height}, ui::Sense::hover());
    paint_chips(ui, row.rect.min.x, row.rect.center().y, keys);
    return row;
}

float key_cap_width(std::string_view text) {
    return std::max(ui::Painter::text_size(text, cap_font()).x + chip_padding, chip_height);
}

ui::Response key_cap(ui::Ui& ui, std::string_view text) {
    const ui::Response r = ui.allocate_exact({key_cap_width(text), chip_height}, ui::Sense::hover());
    // Dark on either look, so the white text reads on a light tip as well.
    const ui::Color32 fill = theme::active().dark ? ui::from_unmultiplied_linear(8, 9, 12, 200)
                                                  : ui::from_unmultiplied_linear(17, 20, 27, 220);
    const ui::Painter painter = ui.painter();
    painter.rect_filled(r.rect, 6, fill);
    // An empty text still gets its 20-wide cap, just with nothing written on it.
    if (!text.empty())
        painter.text(r.rect.center(), ui::Align2::center_center(), text, cap_font(), ui::white);
    return r;
}

// Takes the given width whatever it shows, so the row does not shift when capture starts or ends.
// A click is only reported; `armed` changes when the caller passes another value.
ui::Response key_capture(ui::Ui& ui, std::span<const std::string> keys, bool armed, float width) {
    const ui::Response r = ui.allocate_exact({width, capture_height}, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    const ui::Vec2 start{r.rect.min.x + capture_inset, r.rect.center().y};
    // Each branch below fills this with what it paints, and the accessibility label at the end
    // reads it.
    std::string shown;
    // Armed comes before the stored keys: the prompt hides the old combination, and hovering no
    // longer changes the outline.
    if (armed) {
        painter.rect_stroke(r.rect.expand(2), 10, ui::Stroke{3, palette(15)});
        painter.rect(r.rect, 8, palette(2), ui::Stroke{1, palette(12)});
        shown = std::string(i18n::tr("Press a key…"));
        painter.text(start, ui::Align2::left_center(), shown, ui::FontId{"inter-semibold", 13}, palette(13));
    } else {
        painter.rect(r.rect, 8, palette(2), ui::Stroke{1, r.hovered ? palette(7) : palette(6)});
        if (keys.empty()) {
            shown = std::string(i18n::tr("set…"));
            painter.text(start, ui::Align2::left_center(), shown, ui::FontId{"proportional", 13},
                         palette(10));
        } else {
            // The chips are painted separately, so the joined text is used only for the
            // accessibility label.
            shown = joined(keys);
            paint_chips(ui, start.x, start.y, keys);
        }
    }
    if (r.has_focus)
        focus_ring(painter, r.rect, 10);
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, shown); });
    return r;
}

} // namespace zevo::ui5
