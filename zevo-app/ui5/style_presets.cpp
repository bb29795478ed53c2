/*
 * Sets a ui's spacing, control sizes, text styles and widget colours from one of two fixed
 * presets. Both entry points pass their preset to apply, which writes straight into the ui's own
 * style. Colours are copied from the theme active at that moment, so a style has to be applied
 * again after a theme change.
 */
#include "zevo-app/ui5/style_presets.hpp"

#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>
#include <string_view>

namespace zevo::ui5 {

namespace {

// Puts `text` in place of the style's entry of the same name, or in the
// first free slot when it has none.
void set_text_style(ui::Style& style, ui::TextStyle text) {
    auto& styles = style.text_styles;
    auto slot = std::ranges::find(styles, text.name, &ui::TextStyle::name);
    // An empty name marks a free slot. When the name is new and no slot is free, the styles stay
    // as they are.
    if (slot == styles.end())
        slot = std::ranges::find(styles, std::string_view{}, &ui::TextStyle::name);
    if (slot != styles.end())
        *slot = text;
}

// The shared rows of both presets.
struct Preset {
    float spacing_x, spacing_y, padding_x, padding_y, interact_y, slider_width, combo_width, text_width;
    int inactive_fill, hovered_fill;
    bool heading_and_sunken;
};

void apply(ui::Style& style, const Preset& p) {
    style.item_spacing_x = p.spacing_x;
    style.item_spacing_y = p.spacing_y;
    style.button_padding_x = p.padding_x;
    style.button_padding_y = p.padding_y;
    style.interact_x = 60;
    style.interact_y = p.interact_y;
    style.slider_width = p.slider_width;
    style.slider_rail_height = 4;
    style.combo_width = p.combo_width;
    style.text_edit_width = p.text_width;

    using ui::FontFamily;
    set_text_style(style, {"Body", FontFamily::Proportional, 14});
    set_text_style(style, {"Button", FontFamily::InterMedium, 14});
    set_text_style(style, {"Small", FontFamily::Proportional, 13});
    // Without the flag, the heading style and, further down, the sunken background keep whatever
    // the style already held.
    if (p.heading_and_sunken)
        set_text_style(style, {"Heading", FontFamily::InterSemibold, 16});

    const theme::Theme& look = theme::active(); // read the light flag once
    style.inactive.fill = look[p.inactive_fill];
    style.inactive.outline_width = 1;
    style.inactive.outline = look[6];
    style.hovered.fill = look[p.hovered_fill];
    style.hovered.outline_width = 1;
    style.hovered.outline = look[7];
    if (p.heading_and_sunken)
        style.extreme_bg = look[2];
}

// The values are matched to Preset's members by position, so reordering the members changes their
// meaning. Here 34 is the interaction height, and 3 and 4 are the theme indices of the two fills.
constexpr Preset COMPACT{8, 0, 10, 0, 34, 190, 400, 300, 3, 4, true};
// Both fills use index 2, so in this preset hovering shows only in the outline, which goes from
// index 6 to 7.
constexpr Preset PALETTE{8, 10, 12, 8, 22, 248, 324, 324, 2, 2, false};

} // namespace

void apply_compact_style(ui::Ui& ui) {
    apply(ui.style_mut(), COMPACT);
}

void apply_palette_style(ui::Ui& ui) {
    apply(ui.style_mut(), PALETTE);
}

} // namespace zevo::ui5
