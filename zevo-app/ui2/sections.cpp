/*
 * Draws titled blocks for settings pages in one of two looks, chosen at each call from the
 * compact-panel marker: a caption strip over a card, or one frame that holds both the heading and
 * the contents. The strip is shared with the layer-order block, which fills its slot with the add
 * button. There the strip runs before the card, so the button's rectangle and response are already
 * stored when the card's contents are drawn.
 */
#include "zevo-app/ui2/sections.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/lower_case.hpp"

#include <algorithm>
#include <string>

namespace zevo::ui2_widgets {

namespace {

// 4 points of it lie above the caption and the controls, the other 8 below them.
constexpr float strip_padding = 12;
constexpr float tall_header = 32;  // with a guide button or a slot
constexpr float short_header = 21; // a caption alone
constexpr float square = 32;       // the guide button and the slot's height
constexpr float card_space_after = 16;
constexpr float plain_space_after = 12;

// The caption: `title` upper-cased in "inter-semibold" 13 with 0.78 points
// of letter spacing in colour 10, one unwrapped line, its left edge and
// vertical centre at `at`. The rectangle it covers; none for an empty title.
std::optional<ui::Rect> paint_caption(const ui::Painter& painter, std::string_view title, ui::Vec2 at) {
    // Without a caption the header measures from where the title would have started.
    if (title.empty())
        return std::nullopt;
    ui::TextFormat format;
    format.family = "inter-semibold";
    format.size = 13;
    format.letter_spacing = 0.78f;
    format.color = ui5::palette(10);
    // The upper-cased text is what gets measured, so the rectangle fits the caption as drawn.
    return painter.text(at, ui::Align2::left_center(), ui::TextLayout::single(text::to_upper(title), format));
}

void card_section(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
                  const CardContents& content) {
    section_header(ui, title, guide_anchor, 0);
    card_frame(ui, take_card_margin(), content);
    ui.add_space(card_space_after);
}

void plain_section(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
                   const CardContents& content) {
    const ui::Style& style = ui.style();
    ui::FrameStyle group;
    group.fill = style.panel_fill;
    group.stroke = ui::Stroke{1, style.noninteractive.outline};
    group.radius = 10;
    group.margin_left = 16;
    group.margin_right = 16;
    group.margin_top = 12;
    group.margin_bottom = 14;
    ui.frame(group, [&](ui::Ui& inner) {
        inner.horizontal([&](ui::Ui& row) {
            ui::rich_label(row, title, ui::FontId{"heading", 16.5f}, row.style().noninteractive.text);
            // Laid out from the right so that the button sits at the row's far end, whatever the
            // title's length.
            if (guide_anchor)
                row.with_layout(ui::Layout::right_to_left(ui::Align::Center),
                                [&](ui::Ui& end) { help_button(end, *guide_anchor); });
        });
        inner.add_space(8);
        content(inner);
    });
    ui.add_space(plain_space_after);
}

} // namespace

void section(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
             const CardContents& content) {
    if (ui5::COMPACT_PANEL)
        card_section(ui, title, guide_anchor, content);
    else
        plain_section(ui, title, guide_anchor, content);
}

void section_header(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
                    float slot_width, const CardContents& slot) {
    const bool has_slot = slot_width > 0;
    const float height = guide_anchor || has_slot ? tall_header : short_header;
    const float width = std::max(0.0f, ui.available_size().x);
    const ui::Rect strip = ui.allocate_exact({width, strip_padding + height}, ui::Sense::hover()).rect;
    const float top = strip.min.y;
    const float title_start = strip.min.x + 2;
    // With the tall header the centre is 4 + 16 = 20 points below the top, which is also the
    // centre of the 32-point button and slot.
    const std::optional<ui::Rect> caption =
        paint_caption(ui.painter(), title, {title_start, top + 4 + height / 2});

    if (guide_anchor) {
        float right = strip.max.x - 2;
        if (has_slot) {
            const float title_end = caption ? caption->max.x : title_start;
            // The button stands 6 points after the caption's end or the middle of the free width,
            // whichever is further right. With the strip starting at 0, a width of 400, a slot of
            // 120 and a caption ending at 90, that middle is 2 + 113 = 115, so the button covers
            // 121 to 153; a caption ending at 150 moves it to 156 to 188.
            right = std::max(title_end, title_start + (width - 54 - slot_width) / 2) + 6 + square;
        }
        ui5::guide_button(ui, ui::Rect{{right - square, top + 4}, {right, top + 4 + square}}, *guide_anchor);
    }
    if (has_slot) {
        const ui::Rect room{{strip.max.x - 2 - slot_width, top + 4}, {strip.max.x - 2, top + 4 + square}};
        ui.child_at(room, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& inside) {
            if (slot)
                slot(inside);
        });
    }
}

float add_layer_slot_width(std::string_view label) {
    return ui::Painter::text_size(label, ui::FontId{"inter-semibold", 13}).x + 48;
}

void layer_order_section(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
                         float slot_width, AddLayerButton& add_button, const CardContents& add_contents) {
    // The slot runs only for a width above 0; otherwise no button is drawn and `add_button` keeps
    // what it held.
    section_header(ui, title, guide_anchor, slot_width, [&](ui::Ui& slot) {
        const ui::Response r =
            ui5::icon_text_button(slot, "plus", add_button.label, ui5::ButtonKind::Secondary, square);
        ui::on_hover_text(r, i18n::tr("A logo, your name, the time, a second camera…"));
        if (r.clicked)
            add_button.clicked_rect = r.rect;
        add_button.drawn = r;
    });
    card_frame(ui, take_card_margin(), add_contents);
    ui.add_space(card_space_after);
}

} // namespace zevo::ui2_widgets
