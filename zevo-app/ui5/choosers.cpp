/*
 * Draws the kit's picking controls: a closed drop-down, a file row, a row of pills, a tip card and
 * a separator line. Each works out its sizes first, reserves the space, then paints into it at
 * fixed offsets. None of them stores a choice: a click comes back as a response, a bool or an
 * index, and the caller acts on it and passes the new state in the next call. Texts that may be
 * too long go through one_row.
 */
#include "zevo-app/ui5/choosers.hpp"

#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/keys.hpp"

#include <algorithm>

namespace zevo::ui5 {

namespace {

constexpr float dropdown_height = 36;
constexpr float file_row_height = 52;
constexpr float pill_height = 34;
constexpr float pill_gap = 6;
constexpr float tip_max_width = 280;

// `text` on one row, cut with "…" to `width`.
ui::TextLayout one_row(std::string_view text, const char* family, float size, ui::Color32 colour,
                       float width) {
    ui::TextFormat format;
    format.family = family;
    format.size = size;
    format.color = colour;
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    // Both limits are needed: the width alone would wrap the text onto further rows, and the row
    // limit alone has no width to cut at.
    layout.wrap_width = width;
    layout.max_rows = 1;
    return layout;
}

// 16 points each way, centred on the given height: a centre of 50 gives 42 to 58.
ui::Rect icon_square(float left, float centre_y) {
    return {{left, centre_y - 8}, {left + 16, centre_y + 8}};
}

} // namespace

// Draws only the closed control and opens no list; the caller does that on the response's click.
ui::Response dropdown(ui::Ui& ui, std::optional<std::string_view> icon, std::string_view text, float width) {
    const ui::Response r = ui.allocate_exact({width, dropdown_height}, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    const ui::Rect& area = r.rect;
    const float cy = area.center().y;
    painter.rect(area, 8, palette(2), ui::Stroke{1, r.hovered ? palette(7) : palette(6)});
    float text_left = area.min.x + 10;
    if (icon) {
        icons::paint_icon(ui, icon_square(area.min.x + 10, cy), *icon, 16, palette(10));
        // 10 of margin, 16 of icon and 8 of gap make 34; without an icon the text starts at the
        // margin.
        text_left = area.min.x + 34;
    }
    // The 34 points at the right hold the chevron, its gap and its margin. At a width of 200 the
    // text has 200 - 34 - 34 = 132 points beside an icon and 156 without. The floor of 10 keeps
    // the wrap width positive in a very narrow control.
    const float room = std::max(area.max.x - 34 - text_left, 10.0f);
    painter.text({text_left, cy}, ui::Align2::left_center(),
                 one_row(text, "proportional", 14, palette(8), room));
    icons::paint_icon(ui, icon_square(area.max.x - 26, cy), "chevdown", 16, palette(10));
    if (r.has_focus)
        focus_ring(painter, area, 10);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::ComboBox, r.enabled, std::string(text)); });
    return r;
}

// The row itself only senses hovering, so true can come from the button alone. Without
// `button_label` the result is false and `button_id` has no effect.
bool file_pick_row(ui::Ui& ui, std::string_view icon, std::string_view title,
                   std::optional<std::string_view> subtitle, std::optional<std::string_view> button_label,
                   std::optional<ui::Id> button_id) {
    const ui::Response row = ui.allocate_exact({ui.available_size().x, file_row_height}, ui::Sense::hover());
    const ui::Rect& area = row.rect;
    const float cy = area.center().y;
    const ui::Painter painter = ui.painter();
    painter.rect(area, 10, palette(2), ui::Stroke{1, palette(6)});

    // 8 points above and below centre the 36-point tile in the 52-point row.
    const ui::Rect tile = ui::Rect::from_min_size({area.min.x + 10, area.min.y + 8}, {36, 36});
    painter.rect_filled(tile, 8, palette(3));
    icons::paint_icon(ui, tile, icon, 18, palette(9));

    float right = area.max.x - 8;
    bool clicked = false;
    if (button_label) {
        const float b = ui::Painter::text_size(*button_label, ui::FontId{"inter-semibold", 13}).x + 24;
        const ui::Rect slot{{right - b, cy - 16}, {right, cy + 16}};
        // Laid from the right, so the button keeps the row's right margin.
        ui.child_at(slot, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& cell) {
            clicked = (button_id ? button(cell, *button_id, *button_label, ButtonKind::Secondary, 32)
                                 : button(cell, *button_label, ButtonKind::Secondary, 32))
                          .clicked;
        });
        // The texts now end 10 points before the slot; without a button they run to the row's
        // margin.
        right -= b + 10;
    }

    // 10 of margin, the 36-point tile and 10 of gap.
    const float text_left = area.min.x + 56;
    const float room = std::max(right - text_left, 20.0f);
    const ui::TextLayout heading = one_row(title, "inter-semibold", 14, palette(8), room);
    // Two texts sit at fixed heights from the top; a title alone is centred instead.
    if (subtitle) {
        painter.text({text_left, area.min.y + 9}, ui::Align2::left_top(), heading);
        painter.text({text_left, area.min.y + 27}, ui::Align2::left_top(),
                     one_row(*subtitle, "inter-medium", 13, palette(10), room));
    } else {
        painter.text({text_left, cy}, ui::Align2::left_center(), heading);
    }
    return clicked;
}

// Widths are measured in a pass of their own, because the pills stand at the right end and the
// first one's place depends on the total. With no labels the row still takes its height and the
// result is empty.
std::optional<std::size_t> choice_pills(ui::Ui& ui, std::span<const std::string> labels,
                                        std::optional<std::size_t> selected) {
    const ui::FontId font{"inter-semibold", 13.5f};
    std::vector<float> widths;
    widths.reserve(labels.size());
    float total = 0;
    for (const std::string& label : labels) {
        widths.push_back(ui::Painter::text_size(label, font).x + 28);
        total += widths.back();
    }
    // The size is unsigned, so 0 - 1 would wrap to a huge number of gaps.
    if (!labels.empty())
        total += pill_gap * static_cast<float>(labels.size() - 1);

    // One automatic id serves the whole row, and each pill adds its index to it. Focus and presses
    // thus belong to a position, not to a label.
    const ui::Id row_id = ui.next_auto_id();
    const ui::Rect row = ui.allocate_space({std::max(ui.available_size().x, total), pill_height});
    const ui::Painter painter = ui.painter();
    std::optional<std::size_t> picked;
    // Three pills of 80 total 240 + 2 * 6 = 252, so in a room of 400 the first starts at 148. When
    // the total exceeds the room, the row is as wide as the total and the pills start at its left
    // edge.
    float x = row.max.x - total;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const ui::Rect rect = ui::Rect::from_min_size({x, row.min.y}, {widths[i], pill_height});
        x += widths[i] + pill_gap;
        const ui::Response r =
            ui.interact(rect, row_id.with(static_cast<std::uint64_t>(i)), ui::Sense::click_only());
        // An empty `selected` equals no index, so then no pill is drawn as chosen.
        const bool chosen = selected == i;
        if (chosen)
            painter.rect(rect, 17, palette(15), ui::Stroke{1.5f, palette(12)});
        else
            painter.rect(rect, 17, r.hovered ? palette(3) : palette(2), ui::Stroke{1, palette(6)});
        const ui::Color32 text = chosen ? palette(13) : r.hovered ? palette(8) : palette(9);
        painter.text(rect.center(), ui::Align2::center_center(), labels[i], font, text);
        if (r.has_focus)
            focus_ring(painter, rect, 19);
        r.widget_info([&] {
            return ui::WidgetInfo::selected_labeled(ui::WidgetRole::RadioButton, r.enabled, chosen,
                                                    labels[i]);
        });
        // The colours above still show the old choice in this frame. A click on the pill already
        // chosen is reported as well.
        if (r.clicked)
            picked = i;
    }
    return picked;
}

// The title, the key cap and the wrapped hint are measured before anything is reserved, since all
// rows share the width of the widest.
void chip_frame(ui::Ui& ui, std::string_view title, std::optional<std::string_view> shortcut,
                std::string_view hint, float min_width) {
    ui::FrameStyle margins;
    margins.margin_left = margins.margin_right = 8;
    margins.margin_top = margins.margin_bottom = 6;
    margins.max_content_width = tip_max_width;
    // Top down whatever layout the caller's Ui has.
    ui.frame(margins, [&](ui::Ui& outer) {
        outer.vertical([&](ui::Ui& card) {
            ui::Style& style = card.style_mut();
            style.item_spacing_x = 8;
            style.item_spacing_y = 4;
            const float room = std::min(card.available_size().x, tip_max_width);

            const ui::Vec2 title_size = ui::Painter::text_size(title, ui::FontId{"inter-semibold", 14});
            // The cap's width with 8 points of gap before it, or nothing without a shortcut.
            const float cap = shortcut ? 8 + key_cap_width(*shortcut) : 0;
            ui::TextLayout hint_text;
            ui::Vec2 hint_size;
            if (!hint.empty()) {
                ui::TextFormat format;
                format.size = 13;
                format.color = palette(9);
                hint_text = ui::TextLayout::single(std::string(hint), format);
                hint_text.wrap_width = room;
                hint_size = ui::Painter::text_size(hint_text);
            }
            // As wide as the widest row, at least the minimum, at most 280.
            const float width =
                std::min(std::max({title_size.x + cap, hint_size.x, min_width}), tip_max_width);

            // At least 20 points high beside a key cap, so that a low title does not squeeze it.
            const ui::Rect first =
                card.allocate_space({width, std::max(title_size.y, shortcut ? 20.0f : 0.0f)});
            // A title too long for the row ends in "…" before the key cap.
            card.painter().text(
                {first.min.x, first.center().y}, ui::Align2::left_center(),
                one_row(title, "inter-semibold", 14, palette(8), std::max(width - cap, 20.0f)));
            if (shortcut) {
                // Laid over the title's own rectangle from the right. With a cap share of 38, a
                // title of 200 makes the row 238 wide; one of 300 is held to 280 and cut to 280 -
                // 38 = 242, so the two do not overlap.
                card.child_at(first, ui::Layout::right_to_left(ui::Align::Center),
                              [&](ui::Ui& end) { key_cap(end, *shortcut); });
            }
            if (!hint.empty()) {
                card.add_space(2);
                const ui::Rect below = card.allocate_space({width, hint_size.y});
                card.painter().text(below.min, ui::Align2::left_top(), hint_text);
            }
        });
    });
}

// Takes the full width and 13 points of height; the line runs through the middle and stops 6
// points short of either end.
void separator(ui::Ui& ui) {
    const ui::Response r = ui.allocate_exact({ui.available_size().x, 13}, ui::Sense::hover());
    const float y = r.rect.center().y;
    ui.painter().line_segment({r.rect.min.x + 6, y}, {r.rect.max.x - 6, y}, ui::Stroke{1, palette(6)});
}

} // namespace zevo::ui5
