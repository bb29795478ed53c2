// Colour rows: the control with which panels edit an opaque colour in
// place. Inside the property inspector and the compact settings and Remote
// Control panels it is the inline colour editor, elsewhere a 34 x 20 swatch;
// either opens the colour popup below itself: 24 palette swatches, a "Hex"
// field and the toolkit's full picker, all writing the colour at once (there
// is no confirm or cancel).
//
// A row's salt tells it apart from the other rows of its Ui and may be a
// text, or a pair or tuple of texts and numbers ("palette-lt-panel",
// {"caption", 2, "text"}): the popup is kept under ("ui2-color", salt), the
// inline editor under ("ui2-color-row", salt) and the popup's hex text under
// ("hexfield", salt), each inside the Ui that draws it.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-core/color.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// The popup's swatches, row by row, six to a row.
inline constexpr std::array<Rgb, 24> colour_palette = {
    Rgb{255, 255, 255}, Rgb{229, 231, 235}, Rgb{156, 163, 175}, Rgb{75, 85, 99},   Rgb{31, 41, 55},
    Rgb{0, 0, 0},       Rgb{220, 38, 38},   Rgb{234, 88, 12},   Rgb{217, 119, 6},  Rgb{202, 138, 4},
    Rgb{101, 163, 13},  Rgb{22, 163, 74},   Rgb{13, 148, 136},  Rgb{8, 145, 178},  Rgb{2, 132, 199},
    Rgb{37, 99, 235},   Rgb{74, 92, 232},   Rgb{124, 58, 237},  Rgb{162, 28, 175}, Rgb{219, 39, 119},
    Rgb{225, 29, 72},   Rgb{120, 53, 15},   Rgb{23, 37, 84},    Rgb{15, 23, 42},
};

// The popup's content is never narrower than this.
inline constexpr float colour_popup_min_width = 232;

// A typed hex colour: white space (the Unicode set) trimmed from both ends,
// every leading "#" dropped, then six hex digits (pairs for red, green and
// blue) or three (each digit d gives 17 x d); either case. Nothing for any
// other length or character. This is the popup's own rule, not the inline
// editor's (ui5::parse_hex_colour takes six digits only).
std::optional<Rgb> parse_hex_colour(std::string_view text);

namespace detail {
using ColourBody = std::function<void(ui::Ui&, Rgb&, bool&)>;
bool colour_row(ui::Ui& ui, ui::Id popup, ui::Id inline_editor, Rgb& colour, const ColourBody& body);
void colour_popup(ui::Ui& ui, ui::Id hex_text, Rgb& colour, bool& changed);
void colour_hex_field(ui::Ui& ui, ui::Id hex_text, Rgb& colour, bool& changed);
ui::Id id_in(const ui::Ui& ui);
} // namespace detail

// The popup's body: the swatches, the hex row, a separator and the picker,
// each acting on the colour left by the one before it in the same frame.
// Sets `changed` when any of them changes the colour (never clears it).
template <class Salt> void colour_popup(ui::Ui& ui, const Salt& salt, Rgb& colour, bool& changed) {
    detail::colour_popup(ui, detail::id_in(ui).with("hexfield", salt), colour, changed);
}

// The 24 swatches; a click on one takes its colour (also the colour in
// force, which still counts as a change). The one equal to the colour is
// ringed in the accent colour.
void colour_swatches(ui::Ui& ui, Rgb& colour, bool& changed);

// "Hex" and a field on the row's own text: typed text stays as typed while
// the field has focus, a text that reads as a colour takes effect at once,
// and without focus the field shows the colour's "#RRGGBB".
template <class Salt> void colour_hex_field(ui::Ui& ui, const Salt& salt, Rgb& colour, bool& changed) {
    detail::colour_hex_field(ui, detail::id_in(ui).with("hexfield", salt), colour, changed);
}

// The row: true in exactly the frames in which the colour changed, by the
// inline editor or by the popup (not for opening or closing it).
template <class Salt> bool colour_row(ui::Ui& ui, const Salt& salt, Rgb& colour) {
    const ui::Id here = detail::id_in(ui);
    return detail::colour_row(
        ui, here.with("ui2-color", salt), here.with("ui2-color-row", salt), colour,
        [&salt](ui::Ui& body, Rgb& c, bool& changed) { colour_popup(body, salt, c, changed); });
}

} // namespace zevo::ui2_widgets
