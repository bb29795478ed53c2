/*
 * Draws the plain card straight through the shared frame, and the folding card as an outer frame
 * holding a header and, when open, a second frame for the body. The folding card reads its open
 * state from the context's memory, lets the header's click change it, draws the body by the new
 * value and stores it again. The header's parts are placed from the right edge inward, and the
 * subtitle gets what is left. A click on the header is first noted as a request, because the
 * switch drawn later can still withdraw it.
 */
#include "zevo-app/ui2/cards.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-app/ui5/toggles.hpp"

#include <string>

namespace zevo::ui2_widgets {

namespace {

constexpr float card_radius = 12;
constexpr float header_height = 60;
constexpr float body_margin = 16;
// The subtitle keeps at least this much room after the title's end.
constexpr float subtitle_gap = 8;

// Sets no margins, so the header and its hover fill reach the card's edges; the body gets its
// margins from a frame of its own.
ui::FrameStyle sidebar_look() {
    const theme::Theme& colours = theme::active();
    ui::FrameStyle look;
    look.fill = colours[2];
    look.stroke = ui::Stroke{1, colours[5]};
    look.radius = card_radius;
    return look;
}

// The header's item: laid out first but sensing beneath the guide button
// and the switch drawn over it later, so those take their own clicks.
ui::Response header_response(ui::Ui& ui, const ui::Rect& rect, ui::Id id) {
    if (!ui.is_visible())
        return ui.interact(rect, id, ui::Sense::click_only());
    return ui.ctx().interact(rect, ui.clip_rect(), id, ui::Sense::click_only(), ui.is_enabled(), true);
}

// The subtitle with its right edge at `right`, shortened with "…" so that
// it starts at least `subtitle_gap` after `title_end`; left out when not
// even one character and the "…" fit.
void paint_subtitle(ui::Ui& ui, std::string_view subtitle, float title_end, float right, float cy) {
    ui::TextFormat format;
    format.size = 13;
    format.color = ui5::palette(10);
    ui::TextLayout layout = ui::TextLayout::single(std::string(subtitle), format);
    // With the title ending at 200 and the right edge at 300 the room is 300 - (200 + 8) = 92
    // points. It can be negative beside a long title, and then the subtitle is left out.
    const float room = right - (title_end + subtitle_gap);
    if (ui::Painter::text_size(layout).x > room) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop stops at the start of
        // the next one. For a subtitle beginning with "é", which takes two bytes, it ends at 2;
        // cutting at 1 would split the character.
        std::size_t end = 1; // past the first character's UTF-8 bytes
        while (end < subtitle.size() && (static_cast<unsigned char>(subtitle[end]) & 0xC0) == 0x80)
            ++end;
        const ui::FontId font{format.family, format.size};
        if (ui::Painter::text_size(std::string(subtitle.substr(0, end)) + "\u2026", font).x > room)
            return;
        // The layout itself does the shortening: one row at most, no wider than the room.
        layout.wrap_width = room;
        layout.max_rows = 1;
    }
    ui.painter().text({right, cy}, ui::Align2::right_center(), layout);
}

} // namespace

void card(ui::Ui& ui, const CardContents& add_contents) {
    card_frame(ui, take_card_margin(), add_contents);
}

bool sidebar_card(ui::Ui& ui, const SidebarCard& card, const CardContents& add_contents) {
    ui::Memory& memory = ui.ctx().memory();
    // The header's id is derived from this one, so both stay the same from frame to frame only
    // while the card's id does.
    const ui::Id state_id = ui.id().with("ui2-scard", card.id);
    bool open = memory.get<bool>(state_id).value_or(card.default_open);
    bool switched = false;
    // The span of whatever encloses this card, put back at the end so that rows drawn after the
    // card do not pick up a span left from inside it.
    const std::optional<ui::Rect> saved_span = ROW_SPAN;

    ui.frame(sidebar_look(), [&](ui::Ui& inside) {
        ui::Style& style = inside.style_mut();
        // Without spacing the body's frame follows the header directly; a gap would part it from
        // the separator line.
        style.item_spacing_x = 0;
        style.item_spacing_y = 0;
        const ui::Rect rect = inside.allocate_space({inside.available_size().x, header_height});
        // Has to come before the guide button and the switch are placed, as its result is needed
        // for the hover fill painted under them.
        const ui::Response header = header_response(inside, rect, state_id.with("header"));
        const ui::Painter painter = inside.painter();
        const theme::Theme& colours = theme::active();
        if (header.hovered) {
            // An open card goes on below the header, so the fill's lower corners are square; on a
            // closed card they follow the card's own rounding.
            const float bottom = open ? 0 : card_radius;
            painter.rect_filled(rect, ui::CornerRadius(card_radius, card_radius, bottom, bottom),
                                ui::scaled(colours[3], 0.5f));
        }
        // Only a request for now: the switch further down may cancel it.
        bool toggle_request = header.clicked;

        const float left = rect.min.x;
        const float right = rect.max.x;
        const float cy = rect.center().y;
        // The title starts 16 points in, or 46 with an icon: 16 of margin, 20 of icon and 10 of
        // gap.
        float text_start = left + 16;
        if (card.icon) {
            icons::paint_icon(inside, ui::Rect{{left + 16, cy - 10}, {left + 36, cy + 10}}, *card.icon, 20,
                              ui5::palette(9));
            text_start = left + 46;
        }
        const ui::Rect title = painter.text({text_start, cy}, ui::Align2::left_center(), card.title,
                                            ui::FontId{"inter-semibold", 14}, ui5::palette(8));
        icons::paint_icon(inside, ui::Rect{{right - 32, cy - 8}, {right - 16, cy + 8}}, "chevdown", 16,
                          ui5::palette(10));

        // x is the right edge of the room still free, and each optional part moves it left. With
        // the card's right edge at 300 the chevron takes 268 to 284 and x is 258; a guide button
        // takes 226 to 258 and leaves 216; a switch takes 176 to 216 and leaves 166, where the
        // subtitle ends. A part that is absent leaves x alone, so the others close up.
        float x = right - 42;
        if (card.guide_anchor) {
            ui5::guide_button(inside, ui::Rect{{x - 32, cy - 16}, {x, cy + 16}}, *card.guide_anchor);
            x -= 42;
        }
        if (card.header_switch != nullptr) {
            ui::Response flip;
            inside.child_at(ui::Rect{{x - 40, cy - 16}, {x, cy + 16}},
                            ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& slot) {
                                // Named apart from the header, which opens the card.
                                flip = ui5::named_toggle(slot, *card.header_switch,
                                                         i18n::tr_fill("Switch {} on or off", card.title));
                            });
            if (flip.changed)
                switched = true;
            // A click aimed at the switch never opens or closes the card.
            if (flip.changed || flip.clicked || flip.hovered)
                toggle_request = false;
            x -= 50;
        }
        if (!card.subtitle.empty())
            paint_subtitle(inside, card.subtitle, title.max.x, x, cy);

        if (header.has_focus)
            ui5::focus_ring(painter, rect, card_radius + 2);
        // Must come after the switch has had its say and before the body is drawn, which goes by
        // the new value. The hover fill above was already painted for the old state, and the
        // repaint lets it catch up.
        if (toggle_request) {
            open = !open;
            inside.ctx().request_repaint();
        }
        // Described after the flip, so a click reports the state it made.
        header.widget_info([&] {
            return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, header.enabled, open,
                                                    std::string(card.title));
        });
        if (open) {
            // Half a point down centres the 1-point line so that it covers the first point below
            // the header.
            const float y = rect.max.y + 0.5f;
            painter.line_segment({left, y}, {right, y}, ui::Stroke{1, colours[5]});
            ui::FrameStyle plain;
            plain.margins(body_margin);
            // The frame's margin and the one given to card_body are both 16, so ROW_SPAN reaches
            // the card's left and right edges.
            inside.frame(plain, [&](ui::Ui& body) {
                card_body(body, CardMargin{body_margin, body_margin, body_margin, body_margin}, add_contents);
            });
        }
    });

    ROW_SPAN = saved_span;
    // Stored in each frame, even without a click, so default_open counts only until the first
    // frame has run; changing it later does not move a card that is remembered.
    memory.insert(state_id, open);
    ui.add_space(16);
    return switched;
}

} // namespace zevo::ui2_widgets
