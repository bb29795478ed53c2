/*
 * Draws the rows that edit a name card's corner, nudge, movement, fonts, sizes, colours, panel and
 * stripe. place_section and style_section call the row functions in screen order and pass them
 * references to the card's fields and to one shared changed flag. A row writes its field at once
 * and raises the flag; nothing here lowers it, saves or publishes, so the caller clears it
 * beforehand and acts on it afterwards. Sliders work on a double copy and write back when the
 * stored value would differ, while a pick in the corner, movement or second line font list counts
 * even if it repeats the current choice.
 */
#include "zevo-app/scenes/lower_thirds_place.hpp"

#include "zevo-app/scenes/card_movements.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/toggle_row.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zevo::lower_thirds_tab {

namespace {

// The order here is the order of the list on screen, and the first entry is also what corner_label
// falls back to. Moving entries changes both.
constexpr std::array<CornerChoice, 5> corners = {{
    {Anchor::TopLeft, i18n::key("Top Left")},
    {Anchor::TopRight, i18n::key("Top Right")},
    {Anchor::BottomLeft, i18n::key("Bottom Left")},
    {Anchor::BottomRight, i18n::key("Bottom Right")},
    {Anchor::Center, i18n::key("Center")},
}};

constexpr float colour_label_width = 148;

// A label and the toolkit's slider on a float field.
void float_slider_row(ui::Ui& ui, std::string_view label, std::string_view id, float& value, ui::Range range,
                      std::string_view suffix, int decimals, std::string_view tip, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr(label));
        // The slider works on a double. Widening a float is exact, so an untouched value converts
        // back to the same float.
        double shown = value;
        row.push_id(id, [&](ui::Ui& in) {
            // The slider's own name is the same in every such row; the id pushed around it tells
            // them apart, so two rows under one parent need different ids.
            const ui::Response slid = ui::slider(in, in.id().with("slider"), shown, range, suffix, decimals);
            ui::on_hover_text(slid, i18n::tr(tip));
            // Compared as floats, so a movement too small for the field is no edit. If the field
            // holds 0.1f and the slider returns the double 0.1, the cast gives 0.1f again and
            // nothing is written.
            if (slid.changed && static_cast<float>(shown) != value) {
                value = static_cast<float>(shown);
                changed = true;
            }
        });
    });
}

// A colour row in the label column the style section lines its colours
// up in; the label is the text without its trailing colon, as written.
void colour_group(ui::Ui& ui, std::string_view text, Rgb& colour, bool& changed) {
    // "Stripe colour:" becomes "Stripe colour". A text without a colon passes through whole, and
    // an empty one is not cut, because ends_with is false for it.
    const std::string_view label = text.ends_with(':') ? text.substr(0, text.size() - 1) : text;
    ui2_widgets::group_box(ui, label, colour_label_width, [&](ui::Ui& row) {
        // The label is part of the id, so two colour rows in the same place need different labels,
        // or they would share what the picker remembers.
        if (ui2_widgets::colour_row(row, std::pair{std::string_view("lt-colour"), label}, colour))
            changed = true;
    });
}

} // namespace

void muted_hint(ui::Ui& ui, std::string_view text) {
    ui::label(ui, text, contrast::readable_text_colour(ui.style()), true);
}

// The range has to lie within what a uint32_t holds, with min not above max: clamp requires that
// order, and converting a negative double to an unsigned type is undefined.
void whole_slider_row(ui::Ui& ui, std::string_view label, std::string_view id, std::uint32_t& value,
                      double min, double max, std::string_view suffix, std::string_view tip, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr(label));
        double shown = value;
        row.push_id(id, [&](ui::Ui& in) {
            const ui::Response slid = ui::slider(in, in.id().with("slider"), shown, {min, max}, suffix, 0);
            ui::on_hover_text(slid, i18n::tr(tip));
            // Clamped first, then rounded to the nearest whole number by adding a half and cutting
            // off the fraction: 12.4 becomes 12.9 and gives 12, 12.5 becomes 13.0 and gives 13. At
            // a maximum of 60 the sum is 60.5, which still gives 60.
            const auto next = static_cast<std::uint32_t>(std::clamp(shown, min, max) + 0.5);
            // A stored 75 under a maximum of 60 makes `next` 60 without any user action. Asking
            // for slid.changed as well keeps merely drawing the row from rewriting the card on
            // that account.
            if (slid.changed && next != value) {
                value = next;
                changed = true;
            }
        });
    });
}

// The view is onto a constant array that lives as long as the program, so callers may keep it.
std::span<const CornerChoice> corner_list() {
    return corners;
}

std::string_view corner_label(Anchor anchor) {
    for (const CornerChoice& choice : corners)
        if (choice.anchor == anchor)
            return choice.label;
    // An anchor that is not in the list reads as the first entry, "Top Left"; the anchor itself is
    // not changed.
    return corners.front().label;
}

void corner_combo(ui::Ui& ui, Anchor& anchor, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Corner:"));
        const ui::Response r = ui::combo_box(
            row, row.id().with("lt_anchor"), i18n::tr(corner_label(anchor)),
            ui::ComboSetup{.label = std::string(i18n::tr("Corner:")), .width = 150.0f}, [&](ui::Ui& list) {
                for (const CornerChoice& choice : corners)
                    // The current corner too: a pick always counts.
                    if (ui::selectable_row(list, anchor == choice.anchor, i18n::tr(choice.label)).clicked) {
                        // The nudge offsets are left alone, so a fine adjustment made for the old
                        // corner carries over to the new one.
                        anchor = choice.anchor;
                        changed = true;
                    }
            });
        ui::on_hover_text(r, i18n::tr("Which corner it sits in."));
    });
}

void nudge_rows(ui::Ui& ui, float& offset_x, float& offset_y, bool& changed, bool advanced) {
    // Switching the advanced controls off disables the sliders but does not reset the offsets to
    // zero.
    ui.disabled(!advanced, [&](ui::Ui& scope) {
        float_slider_row(scope, i18n::key("Nudge across:"), "lt-nudge-x", offset_x, {-0.5, 0.5}, {}, 2,
                         i18n::key("Fine-tune sideways from the corner chosen above"), changed);
        float_slider_row(scope, i18n::key("Nudge down:"), "lt-nudge-y", offset_y, {-0.5, 0.5}, {}, 2,
                         i18n::key("Fine-tune up or down from the corner chosen above"), changed);
    });
}

void movement_combo(ui::Ui& ui, LowerThirdAnim& anim, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Movement:"));
        const ui::Response r = ui::combo_box(
            row, row.id().with("lt_anim"), i18n::tr(movement_label(anim)),
            ui::ComboSetup{.label = std::string(i18n::tr("Movement:")), .width = 200.0f}, [&](ui::Ui& list) {
                // The rows come from movement_list and the closed face from movement_label, so a
                // new movement has to be known to both.
                for (const MovementChoice& choice : movement_list())
                    if (ui::selectable_row(list, anim == choice.anim, i18n::tr(choice.label)).clicked) {
                        anim = choice.anim;
                        changed = true;
                    }
            });
        ui::on_hover_text(r, i18n::tr("How it gets on and off screen."));
    });
}

void place_section(ui::Ui& ui, Anchor& anchor, float& offset_x, float& offset_y, LowerThirdAnim& anim,
                   bool& changed, bool advanced) {
    // The three controls share one flag but not their values: picking a corner does not pick a
    // movement to go with it, which is why the hint below suggests a pairing.
    corner_combo(ui, anchor, changed);
    nudge_rows(ui, offset_x, offset_y, changed, advanced);
    movement_combo(ui, anim, changed);
    muted_hint(ui,
               i18n::tr("One in a bottom corner usually slides in from the nearest edge; the movement and "
                        "the corner are set separately so any combination is possible."));
}

// Compares the whole path and takes the first match. The result is a view into `fonts` or of the
// text behind `fallback`, so it must not be kept longer than they live.
std::string_view font_face(const std::optional<std::string>& path, std::span<const FontEntry> fonts,
                           std::string_view fallback) {
    if (path)
        for (const FontEntry& font : fonts)
            if (font.second == *path)
                return font.first;
    return fallback;
}

void font_combo(ui::Ui& ui, std::optional<std::string>& font_path, std::span<const FontEntry> fonts,
                bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Font:"));
        // The kit's combo keeps its response to itself: the tip hangs on
        // the scope around it.
        const ui::Response combo = row.scope([&](ui::Ui& in) {
            if (ui2_widgets::font_combo(in, "lt_font", font_path, fonts))
                changed = true;
        });
        ui::on_hover_text(combo, i18n::tr("The face for the big line."));
    });
}

void subtitle_font_combo(ui::Ui& ui, std::optional<std::string>& subtitle_font_path,
                         std::span<const FontEntry> fonts, bool& changed) {
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, i18n::tr("Second line font:"));
        // The closed face stays in English, as the other font combo's does.
        const ui::Response r = ui::combo_box(
            row, row.id().with("lt_sub_font"), font_face(subtitle_font_path, fonts, "(same as the top line)"),
            ui::ComboSetup{.label = std::string(i18n::tr("Second line font:")), .width = 200.0f},
            [&](ui::Ui& list) {
                if (ui::selectable_row(list, !subtitle_font_path, i18n::tr("(same as the top line)"))
                        .clicked) {
                    // Unset is stored as no path, not as a copy of the top line's path, which
                    // would stay behind when that font changes.
                    subtitle_font_path.reset();
                    changed = true;
                }
                // If the stored path is no longer installed, no row is highlighted, while the
                // closed face reads as if unset. The path stays on the card until the user picks
                // something.
                for (const FontEntry& font : fonts)
                    if (ui::selectable_row(list, subtitle_font_path == font.second, font.first).clicked) {
                        subtitle_font_path = font.second;
                        changed = true;
                    }
            });
        ui::on_hover_text(r, i18n::tr("The face for the second line. Unset matches the first."));
    });
}

// Gives code outside this file the stripe's colour row, since colour_group is local to it.
void stripe_colour_row(ui::Ui& ui, Rgb& accent_colour, bool& changed) {
    colour_group(ui, "Stripe colour:", accent_colour, changed);
}

// Fonts and sizes come first, then the two text colours; the separator sets off the panel and its
// stripe. The rows share `changed`, so the caller learns that something was edited but not which
// field.
void style_section(ui::Ui& ui, LowerThird& card, std::span<const FontEntry> fonts, bool& changed) {
    font_combo(ui, card.font_path, fonts, changed);
    subtitle_font_combo(ui, card.subtitle_font_path, fonts, changed);
    float_slider_row(ui, i18n::key("Top line size:"), "lt-title-size", card.title_size, {12, 120}, " px", 0,
                     i18n::key("Height of the big line, in pixels of the output"), changed);
    float_slider_row(ui, i18n::key("Second line size:"), "lt-subtitle-size", card.subtitle_size, {8, 80},
                     " px", 0, i18n::key("Height of the second line, in pixels of the output"), changed);
    colour_group(ui, "Top line colour:", card.title_colour, changed);
    colour_group(ui, "Second line colour:", card.subtitle_colour, changed);
    ui.add_space(6);
    ui::separator(ui);
    ui.add_space(6);
    colour_group(ui, "Panel colour:", card.panel_colour, changed);
    float_slider_row(ui, i18n::key("Panel opacity:"), "lt-opacity", card.panel_opacity, {0, 1}, {}, 2,
                     i18n::key("How solid the panel is. Lower lets the picture show through."), changed);
    // Padding is a whole number of pixels, hence whole_slider_row; the two text sizes above are
    // floats and go through float_slider_row.
    whole_slider_row(ui, i18n::key("Padding:"), "lt-padding", card.padding, 0, 60, " px",
                     i18n::key("Space between the text and the edge of the panel"), changed);
    const ui::Response stripe =
        ui5::toggle_or_row(ui, card.accent, i18n::tr("Coloured stripe down the edge"));
    ui::on_hover_text(stripe, i18n::tr("The stripe is what makes a plain box read as a broadcast caption"));
    if (stripe.changed)
        changed = true;
    // Read after the toggle, so switching the stripe on can show its colour in the same frame.
    // Switching it off hides the row but keeps the colour for the next time.
    if (card.accent)
        ui.push_id("lt-accent", [&](ui::Ui& block) {
            block.indented(block.style().indent,
                           [&](ui::Ui& in) { stripe_colour_row(in, card.accent_colour, changed); });
        });
}

} // namespace zevo::lower_thirds_tab
