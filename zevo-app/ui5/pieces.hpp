// The small pieces the stepper, the slider and the colour popup share: the
// texts they show and read (hex colours, fixed-point numbers, without any
// locale), the names they give their controls for the accessibility tree,
// and the writes that put a field's text back to its value once the user
// has stopped typing into it.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-core/color.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ctx;
}

namespace zevo::ui5 {

// "#" and each byte as two upper-case hex digits: (31, 208, 138) is #1FD08A.
std::string hex_text(Rgb colour);
// A typed hex colour: every leading "#" dropped, then exactly six bytes that
// read as a hexadecimal number, the way unsigned numbers are read (so a "+"
// and five digits count too: "+ABCDE" is (10, 188, 222)). Nothing otherwise.
std::optional<Rgb> parse_hex_colour(std::string_view text);

// The value in fixed-point notation with exactly `decimals` places (none: no
// point), rounded to nearest; no exponent, no group separators.
std::string number_text(double value, std::uint16_t decimals);
// A typed number: the text trimmed of surrounding white space, read as a
// decimal; nothing for anything else, also for "nan", "inf" and empty text.
std::optional<double> parse_number(std::string_view text);

// The describing pieces: each names one control in the Response's
// description (nothing happens unless the tree is collected or the control
// reports an event this frame). Translated each time they run.
void stepper_more_label(const ui::Response& chevron); // a button "More"
void stepper_less_label(const ui::Response& chevron); // a button "Less"
void more_colours_label(const ui::Response& button);  // a button "More colours…"
// A radio button named with the swatch's hex text.
void swatch_label(const ui::Response& swatch, bool selected, std::string_view name);
// A slider holding `value`, named by its number text followed directly by
// `suffix` ("50%"; pass " ms" for "250 ms").
void slider_value_label(const ui::Response& track, float value, std::uint16_t decimals,
                        std::string_view suffix);

// The outline of a colour swatch filled with `fill`: `own` (the swatch's
// usual faint edge) where the fill stands 1.5:1 apart from every surface a
// swatch sits on (the theme's window, card and faint fills) or `own` itself
// reaches 3:1 on them; else the first grey from the disabled text colour
// toward the text colour that reaches 3:1 on all of them, so that a white
// swatch keeps its edge on a white card and a dark one on a dark panel.
ui::Color32 swatch_outline(ui::Color32 fill, ui::Color32 own);

// The storing pieces: the field's edit text under `field` becomes the
// value's text, replacing whatever was typed.
void colour_picker_store_hex(ui::Ctx& ctx, ui::Id field, Rgb colour);
void stepper_value_text(ui::Ctx& ctx, ui::Id field, double value, std::uint16_t decimals);

} // namespace zevo::ui5
