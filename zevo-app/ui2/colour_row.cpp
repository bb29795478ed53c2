/*
 * Edits an opaque colour in place through one reference and one flag that every control shares.
 * The row draws its opener, either the inline editor or a swatch, and hangs the popup below it;
 * the popup's body runs the swatches, the hex field and the picker in that order, so a later
 * control starts from what an earlier one wrote. The flag is only ever raised on the way, which
 * lets the row report a change from any of them. The colour itself belongs to the caller, while
 * the text being typed lives in the context's memory under the id made from the row's salt.
 */
#include "zevo-app/ui2/colour_row.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color_picker.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/a11y_labels.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/colour_popup.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/pieces.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <string>

namespace zevo::ui2_widgets {

namespace {

constexpr ui::Vec2 row_swatch_size{34, 20};
constexpr float swatch_side = 24;
constexpr float swatch_gap = 6;
// A row is 6 x 24 + 5 x 6 = 174 points wide, which fits the popup's least width of 232. The
// palette's length must stay a multiple of this number, because the loop over a row does not check
// for the palette's end.
constexpr std::size_t swatches_per_row = 6;
constexpr float hex_field_width = 84;

ui::Color32 opaque(Rgb c) {
    return {c.r, c.g, c.b, 255};
}

// Gives nothing for any other char, including the bytes of a character outside ASCII, which makes
// the parser refuse the whole text.
std::optional<std::uint8_t> hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

std::string rgb_name(Rgb c) {
    return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The swatch form's control: the colour in a 34 x 20 rounded box.
ui::Response row_swatch(ui::Ui& ui, Rgb colour) {
    const ui::Response r = ui.allocate_exact(row_swatch_size, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    painter.rect_filled(r.rect, 4, opaque(colour));
    painter.rect_stroke(
        r.rect, 4, ui::Stroke{1, ui5::swatch_outline(opaque(colour), ui.style().noninteractive.outline)});
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, 6);
    // The closure keeps its own copy of the colour, so the name matches what was painted here even
    // if the popup changes the colour later in the frame.
    describe_button(r, [colour] { return colour_row_accessible_name(colour); });
    ui::on_hover_text(r, i18n::tr("Choose a colour"));
    return r;
}

bool swatch(ui::Ui& row, Rgb swatch_colour, Rgb bound) {
    const ui::Response r = row.allocate_exact({swatch_side, swatch_side}, ui::Sense::click_only());
    // Compared with the colour at the time of the call: after a click on an earlier cell, the
    // cells that follow already compare with the new colour.
    const bool selected = swatch_colour == bound;
    const ui::Painter painter = row.painter();
    painter.rect_filled(r.rect, 4, opaque(swatch_colour));
    painter.rect_stroke(r.rect, 4,
                        selected ? ui::Stroke{2, ui5::palette(12)}
                                 : ui::Stroke{1, ui5::swatch_outline(opaque(swatch_colour),
                                                                     row.style().noninteractive.outline)});
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, 6);
    // Reported as a selectable with its state, not as a plain button, so the marked cell can be
    // told without seeing the thicker outline.
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Selectable, r.enabled, selected,
                                                rgb_name(swatch_colour));
    });
    return r.clicked;
}

// A separator line across the room, in the middle of 6 points.
void spaced_separator(ui::Ui& ui) {
    const ui::Rect r = ui.allocate_space({ui.available_size().x, swatch_gap});
    ui.painter().line_segment({r.min.x, r.center().y}, {r.max.x, r.center().y},
                              ui::Stroke{1, ui.style().noninteractive.outline});
}

} // namespace

std::optional<Rgb> parse_hex_colour(std::string_view text) {
    std::string_view digits = text::trim(text);
    while (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    // This check has to come before the loop, as it keeps the index inside the six values.
    if (digits.size() != 6 && digits.size() != 3)
        return std::nullopt;
    std::array<std::uint8_t, 6> values{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::optional<std::uint8_t> d = hex_digit(digits[i]);
        if (!d)
            return std::nullopt;
        values[i] = *d;
    }
    // Multiplying by 17 doubles the digit, since 17 x d = 16 x d + d. "#F80" gives 15, 8 and 0, so
    // the colour is (255, 136, 0), the same as for "#FF8800".
    if (digits.size() == 3)
        return Rgb{static_cast<std::uint8_t>(values[0] * 17), static_cast<std::uint8_t>(values[1] * 17),
                   static_cast<std::uint8_t>(values[2] * 17)};
    // The first digit of a pair counts sixteen times: "1F2937" gives 1 x 16 + 15 = 31, 2 x 16 + 9
    // = 41 and 3 x 16 + 7 = 55.
    return Rgb{static_cast<std::uint8_t>(values[0] * 16 + values[1]),
               static_cast<std::uint8_t>(values[2] * 16 + values[3]),
               static_cast<std::uint8_t>(values[4] * 16 + values[5])};
}

void colour_swatches(ui::Ui& ui, Rgb& colour, bool& changed) {
    ui.vertical([&](ui::Ui& grid) {
        grid.style_mut().item_spacing_y = swatch_gap;
        for (std::size_t start = 0; start < colour_palette.size(); start += swatches_per_row) {
            grid.horizontal([&](ui::Ui& row) {
                row.style_mut().item_spacing_x = swatch_gap;
                for (std::size_t i = start; i < start + swatches_per_row; ++i) {
                    // Each cell sees the colour the cells before it left.
                    if (swatch(row, colour_palette[i], colour)) {
                        colour = colour_palette[i];
                        changed = true;
                    }
                }
            });
        }
    });
}

namespace detail {

// The header only declares Ui, so its templates cannot call a member of it and get the id through
// this function.
ui::Id id_in(const ui::Ui& ui) {
    return ui.id();
}

// Takes the remembered text, or the colour's own when there is none, lets the field edit it, and
// stores it on each change whether or not it reads as a colour. Without that store a half-typed
// text would be lost by the next frame.
void colour_hex_field(ui::Ui& ui, ui::Id hex_text, Rgb& colour, bool& changed) {
    ui::Ctx& ctx = ui.ctx();
    ui::Memory& memory = ctx.memory();
    // The field's focus goes by an id of its own, apart from the one its text is stored under.
    const ui::Id field = hex_text.with("field");
    const ui::FontId mono{"monospace", 13};
    // The vertical margin counts twice in the line's height: 13 + 2 x 2 = 17 points.
    const ui::Vec2 margins{4, 2};
    // One line as high as the field, the label centred on it.
    const ui::Rect line = ui.allocate_space({ui.available_size().x, mono.size + 2 * margins.y});
    ui.child_at(line, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        const std::string_view label = i18n::tr("Hex");
        ui::label(row, label, contrast::readable_text_colour(row.style()), false);
        std::string text = memory.get<std::string>(hex_text).value_or(ui5::hex_text(colour));
        const ui::FieldSetup setup{.label = std::string(label.empty() ? i18n::tr("Hex") : label),
                                   .width = hex_field_width,
                                   .margins = margins,
                                   .font = mono};
        if (ui::text_field(row, field, text, setup).changed) {
            memory.insert(hex_text, text);
            // A text that does not parse leaves the colour alone. Three digits already parse, so
            // while "#1F2937" is typed the colour becomes (17, 255, 34) at "#1F2", stays so
            // through the next two digits and becomes (31, 41, 55) at the last.
            if (const std::optional<Rgb> typed = parse_hex_colour(text)) {
                colour = *typed;
                changed = true;
            }
        }
    });
    // Typed text stays while the field is edited; once it lets go, it shows
    // the colour in force.
    if (ctx.focused() != field)
        ui5::colour_picker_store_hex(ctx, hex_text, colour);
}

void colour_popup(ui::Ui& ui, ui::Id hex_text, Rgb& colour, bool& changed) {
    colour_swatches(ui, colour, changed);
    ui.add_space(swatch_gap);
    colour_hex_field(ui, hex_text, colour, changed);
    spaced_separator(ui);
    // The picker works on a copy with full alpha, made here so that it includes a swatch click or
    // typed text from this frame. Only red, green and blue are copied back, and only on a change,
    // so the colour stays opaque.
    ui::Color32 picked = opaque(colour);
    if (ui::color_picker(ui, hex_text.with("picker"), picked, ui.available_size().x).changed) {
        colour = Rgb{picked.r, picked.g, picked.b};
        changed = true;
    }
}

// The inline editor runs first and may already have written the colour by the time the popup's
// body sees it.
bool colour_row(ui::Ui& ui, ui::Id popup, ui::Id inline_editor, Rgb& colour, const ColourBody& body) {
    bool changed = false;
    ui::Response opener;
    // Either marker is enough to choose the inline editor, whose result also carries the response
    // the popup is attached to.
    if (palette::FLOATING_PANEL || ui5::COMPACT_PANEL) {
        const ui5::ColourPopupResult inline_result = ui5::colour_popup(ui, inline_editor, colour);
        changed = inline_result.changed;
        opener = inline_result.more_colours;
    } else {
        opener = row_swatch(ui, colour);
    }
    // The popup's frame margins come off the opener's width; the content
    // is never narrower than the minimum.
    const float min_width =
        std::max(colour_popup_min_width, opener.rect.width() - 2 * ui.style().menu_margin);
    // An opener 300 points wide with a menu margin of 6 asks for 288, while the 34-point swatch
    // falls back to 232. The body raises the same flag as the inline editor, so the result covers
    // both.
    ui::popup_below(ui, popup, opener, min_width, [&](ui::Ui& content) { body(content, colour, changed); });
    return changed;
}

} // namespace detail

} // namespace zevo::ui2_widgets
