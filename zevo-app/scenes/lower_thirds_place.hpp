// The name card's place and style sections: the corner, a fine nudge from
// it and the movement; the fonts, sizes, colours, panel and stripe. Each
// row changes the card in place and sets the tab's changed flag.
#pragma once

#include "zevo-core/lower_third/lower_third.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zevo::ui {
class Ui;
}

namespace zevo::lower_thirds_tab {

struct CornerChoice {
    Anchor anchor;
    // English; shown through i18n::tr.
    std::string_view label;
};

// The five corners, in the order the list offers them.
std::span<const CornerChoice> corner_list();
std::string_view corner_label(Anchor anchor);

// (display name, file path) of an installed font.
using FontEntry = std::pair<std::string, std::string>;

// The rows the editors of the tab share: the muted hint (wrapped, in the
// weak text colour made readable on the panel), and a label with the
// toolkit's slider on a whole number, its tip on the slider; it sets
// changed only when the number changes.
void muted_hint(ui::Ui& ui, std::string_view text);
void whole_slider_row(ui::Ui& ui, std::string_view label, std::string_view id, std::uint32_t& value,
                      double min, double max, std::string_view suffix, std::string_view tip, bool& changed);

// "Position and movement". The nudge rows are greyed without advanced
// controls; their values still place the card.
void place_section(ui::Ui& ui, Anchor& anchor, float& offset_x, float& offset_y, LowerThirdAnim& anim,
                   bool& changed, bool advanced);
void corner_combo(ui::Ui& ui, Anchor& anchor, bool& changed);
void nudge_rows(ui::Ui& ui, float& offset_x, float& offset_y, bool& changed, bool advanced);
void movement_combo(ui::Ui& ui, LowerThirdAnim& anim, bool& changed);

// "Style", on the card's font, size, colour, panel and stripe fields.
void style_section(ui::Ui& ui, LowerThird& card, std::span<const FontEntry> fonts, bool& changed);
void font_combo(ui::Ui& ui, std::optional<std::string>& font_path, std::span<const FontEntry> fonts,
                bool& changed);
void subtitle_font_combo(ui::Ui& ui, std::optional<std::string>& subtitle_font_path,
                         std::span<const FontEntry> fonts, bool& changed);
// What a closed font combo shows: the display name of the font at `path`,
// else `fallback` (also for a path that is no longer installed).
std::string_view font_face(const std::optional<std::string>& path, std::span<const FontEntry> fonts,
                           std::string_view fallback);
void stripe_colour_row(ui::Ui& ui, Rgb& accent_colour, bool& changed);

} // namespace zevo::lower_thirds_tab
