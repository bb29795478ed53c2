/*
 * Builds each row in one immediate-mode pass: reserve a rectangle, paint into it, describe it for
 * accessibility and hand the Response back. Painting works inwards from both ends. paint_lead
 * starts at the left edge and yields where the text begins, while paint_chips starts at the right
 * edge and yields where a badge or tag may end. key_parts and chip_width serve both the drawing
 * and menu_item_width, so a measured row agrees with a drawn one. The enabled flag changes
 * colours, the hover fill and the description, but the returned Response is left as it is.
 */
#include "zevo-app/ui5/menu_rows.hpp"

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace zevo::ui5 {

namespace {

constexpr float menu_row_rounding = 8;
constexpr float edge = 10;
constexpr float icon_box = 20;
constexpr float row_icon_size = 18;
// The 10-point edge, the 20-point icon box and 10 points of air; menu_item_width counts on the
// same column, so change them together.
constexpr float text_with_icon = 40;

constexpr float chip_half_height = 10;
// Equal to twice chip_half_height, so a one-letter key gets a square chip.
constexpr float chip_min_width = 20;
constexpr float shortcut_chip_padding = 10;
constexpr float shortcut_chip_gap = 4;
constexpr float chip_rounding = 6;
const ui::FontId shortcut_chip_font{"mono-semibold", 11.5f};

// Takes the larger of the free width and the minimum: 320 free gives a 320-point row, 150 free
// still gives the minimum, which then reaches past the free width.
ui::Response allocate_row(ui::Ui& ui, float min_width, float height) {
    return ui.allocate_exact({std::max(ui.available_size().x, min_width), height}, ui::Sense::click_only());
}

// The hover fill and the icon; returns where the text column starts.
float paint_lead(ui::Ui& ui, const ui::Response& r, std::optional<std::string_view> icon, bool enabled) {
    if (enabled && r.hovered)
        ui.painter().rect_filled(r.rect, menu_row_rounding, palette(3));
    // No icon at all moves the text to the edge; an empty name passes this test and keeps the
    // 40-point column.
    if (!icon)
        return r.rect.min.x + edge;
    const float cy = r.rect.center().y;
    const ui::Rect square =
        ui::Rect::from_min_size({r.rect.min.x + edge, cy - icon_box / 2}, {icon_box, icon_box});
    if (!icon->empty())
        icons::paint_icon(ui, square, *icon, row_icon_size, enabled ? palette(9) : palette(11));
    return r.rect.min.x + text_with_icon;
}

ui::Color32 chip_fill() {
    // Both fills are mostly transparent (18 of 255 is about 7 %), so the hover fill painted
    // earlier still shows through the chips.
    return theme::active().dark ? ui::from_unmultiplied_linear(255, 255, 255, 18)
                                : ui::from_unmultiplied_linear(14, 18, 30, 20);
}

// The parts are views into `shortcut`, whose characters must outlive the result. There is at least
// one part: an empty shortcut gives a single empty one.
std::vector<std::string_view> key_parts(std::string_view shortcut) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t plus = shortcut.find('+', start);
        // For "Ctrl+K" the first round finds the plus at 4 and takes 4 characters; the second
        // starts at 5, finds none and takes the rest, "K".
        parts.push_back(shortcut.substr(start, plus == std::string_view::npos ? plus : plus - start));
        if (plus == std::string_view::npos)
            return parts;
        start = plus + 1;
    }
}

float chip_width(std::string_view part) {
    // A 24-point text gives a 34-point chip; a 7-point one would give 17 and is raised to 20.
    return std::max(ui::Painter::text_size(part, shortcut_chip_font).x + shortcut_chip_padding,
                    chip_min_width);
}

// The chips from the right edge leftwards, last key rightmost; returns the
// left edge of the first chip.
float paint_chips(const ui::Painter& painter, float right, float cy, std::string_view shortcut) {
    const std::vector<std::string_view> parts = key_parts(shortcut);
    const ui::Color32 fill = chip_fill();
    float left = right;
    // With `right` at 190 and chips 34 and 20 wide, the last key covers 170 to 190 and the first
    // 132 to 166. The result is 132, with no gap taken off, so callers subtract their own.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const float w = chip_width(*part);
        const ui::Rect chip{{right - w, cy - chip_half_height}, {right, cy + chip_half_height}};
        painter.rect(chip, chip_rounding, fill, ui::Stroke{1, palette(6)});
        painter.text(chip.center(), ui::Align2::center_center(), *part, shortcut_chip_font, palette(9));
        left = chip.min.x;
        right = left - shortcut_chip_gap;
    }
    return left;
}

// The callback refers to this function's own `label` and moves it out, so it has to run before
// describe returns, and just once.
void describe(const ui::Response& r, bool enabled, std::string label) {
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, enabled && r.enabled, std::move(label));
    });
}

} // namespace

// The label gets no width limit here, so a menu that must not let it run into the chips should be
// sized with menu_item_width first.
ui::Response menu_item(ui::Ui& ui, std::optional<std::string_view> icon, std::string_view label,
                       std::optional<std::string_view> shortcut, std::optional<std::string_view> badge,
                       bool enabled) {
    const ui::Response r = allocate_row(ui, 200, 36);
    ui::close_deeper_submenus(ui, r);
    const ui::Painter painter = ui.painter();
    const float text_left = paint_lead(ui, r, icon, enabled);
    const float cy = r.rect.center().y;
    painter.text({text_left, cy}, ui::Align2::left_center(), label, ui::FontId{},
                 enabled ? palette(8) : palette(11));

    // `right` is the edge still free. In a row ending at 300 it starts at 290; chips reaching back
    // to 236 leave 228 for the badge's right side.
    float right = r.rect.max.x - edge;
    if (shortcut)
        // A badge keeps 8 points from the first chip.
        right = paint_chips(painter, right, cy, *shortcut) - 8;
    if (badge) {
        const ui::FontId font{"inter-semibold", 11.5f};
        const float w = ui::Painter::text_size(*badge, font).x;
        const ui::Rect pill{{right - w - 12, cy - 10}, {right, cy + 10}};
        painter.rect(pill, 6, palette(20), ui::Stroke{1, palette(21)});
        painter.text(pill.center(), ui::Align2::center_center(), *badge, font, palette(29));
    }
    if (r.has_focus)
        focus_ring(painter, r.rect, 10);
    describe(r, enabled, std::string(label));
    return r;
}

// A 90-point label needs 40 + 90 + 10 = 140, raised to 200. With chips of 34 and 20 it needs 140 +
// 8 + 34 + 4 + 20 = 206.
float menu_item_width(std::string_view label, std::optional<std::string_view> shortcut) {
    // A label keeps as far from the chips as a badge does.
    constexpr float label_to_chips = 8;
    float width = text_with_icon + ui::Painter::text_size(label, ui::FontId{}).x + edge;
    if (shortcut) {
        width += label_to_chips;
        const std::vector<std::string_view> parts = key_parts(*shortcut);
        for (std::size_t i = 0; i < parts.size(); ++i)
            width += chip_width(parts[i]) + (i > 0 ? shortcut_chip_gap : 0.0f);
    }
    return std::max(width, 200.0f);
}

ui::Response option_card(ui::Ui& ui, std::optional<std::string_view> icon, std::string_view title,
                         std::string_view subtitle, std::optional<std::string_view> shortcut,
                         std::optional<std::string_view> badge, std::optional<OptionTag> tag, bool enabled) {
    const ui::Response r = allocate_row(ui, 240, 46);
    const ui::Painter painter = ui.painter();
    const float text_left = paint_lead(ui, r, icon, enabled);
    const float cy = r.rect.center().y;

    const ui::FontId title_font{"inter-medium", 14};
    // The title is painted before the badge because its painted width decides where the badge
    // starts.
    const ui::Rect title_rect = painter.text({text_left, cy - 9}, ui::Align2::left_center(), title,
                                             title_font, enabled ? palette(8) : palette(11));
    if (badge) {
        const ui::FontId font{"inter-bold", 11.5f};
        const float left = text_left + title_rect.width() + 8;
        // The pill spans cy - 19 to cy + 1, so its middle is cy - 9, the title's own line.
        const ui::Rect pill{{left, cy - 19}, {left + ui::Painter::text_size(*badge, font).x + 14, cy + 1}};
        painter.rect_stroke(pill, 10, ui::Stroke{1, palette(21)});
        painter.text(pill.center(), ui::Align2::center_center(), *badge, font, palette(29));
    }
    painter.text({text_left, cy + 9}, ui::Align2::left_center(), subtitle, ui::FontId{"proportional", 13},
                 enabled ? palette(10) : palette(11));

    float right = r.rect.max.x - edge;
    if (shortcut)
        right = paint_chips(painter, right, cy, *shortcut) - shortcut_chip_gap;
    // A tag stands left of the chips when both are given, otherwise at the row's right edge.
    if (tag) {
        const ui::FontId font{"inter-semibold", 12};
        const float w = ui::Painter::text_size(tag->text, font).x;
        const ui::Rect pill{{right - w - 16, cy - 11}, {right, cy + 11}};
        painter.rect(pill, 11, ui::scaled(tag->colour, 0.16f), ui::Stroke{1, ui::scaled(tag->colour, 0.5f)});
        painter.text(pill.center(), ui::Align2::center_center(), tag->text, font, tag->colour);
    }
    if (r.has_focus)
        focus_ring(painter, r.rect, 10);
    // Only the title and subtitle are announced; the badge, tag and shortcut are not part of this
    // label.
    describe(r, enabled, std::string(title) + ", " + std::string(subtitle));
    return r;
}

} // namespace zevo::ui5
