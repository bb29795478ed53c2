// The plain widgets of the layer, in the style's look, each describing
// itself for the accessibility tree: labels, buttons, check boxes,
// selectable labels, links, separators, group frames, collapsing sections,
// sliders with a value box, dragged values and a spinner.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/painter.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui {

class Ui;
struct Style;
struct WidgetLook;

// The look of an interactive widget in the response's state: disabled,
// open (a combo or menu showing its list), pressed, hovered or at rest.
const WidgetLook& widget_look(const Style& style, const Response& r, bool open = false);

// A line of text in the body font; `wrap` breaks it at the room's width,
// otherwise it ends in "…" where it does not fit.
Response label(Ui& ui, std::string_view text, bool wrap = false);
// The same in `colour` instead of the style's text colour.
Response label(Ui& ui, std::string_view text, Color32 colour, bool wrap);
// Text in a chosen font and colour.
Response rich_label(Ui& ui, std::string_view text, const FontId& font, Color32 color);
// Text in a face, size and colour, wrapped at the room's width unless told
// otherwise; `sense` makes it clickable, `role` is what it is to assistive
// technology.
Response text_block(Ui& ui, std::string_view text, std::string_view family, float size, Color32 colour,
                    bool wrap = true, Sense sense = Sense::hover(), WidgetRole role = WidgetRole::Label);

Response button(Ui& ui, std::string_view text);
// A square button (the style's interaction height) showing one glyph of
// the icon font "fa" at `size` points; `name` is its tip, shown while it is
// enabled, and its name for assistive technology.
Response glyph_button(Ui& ui, std::string_view glyph, std::string_view name, float size, bool enabled);
// The same on a short, narrow face (padding 6 by 2, at least 22 high), for
// buttons beside a list's entries.
Response small_button(Ui& ui, std::string_view text);
// The box, then the text; a click flips `checked`.
Response check_box(Ui& ui, bool& checked, std::string_view text);
Response selectable_label(Ui& ui, bool selected, std::string_view text);
// Opens `url` when clicked.
Response hyperlink(Ui& ui, std::string_view text, std::string_view url);
void separator(Ui& ui);
// A row of the interaction height whose items sit centred on it, so that a
// label or a unit is level with the taller control beside it.
Response centred_row(Ui& ui, const std::function<void(Ui&)>& body);
// The group look: a thin outline in the style's colour, rounded as resting
// widgets are, 6 points around the contents.
Response group_frame(Ui& ui, const std::function<void(Ui&)>& body);

// A header that opens and closes the body below it; open at first when
// `open_at_first`. The header's response.
Response collapsing(Ui& ui, Id id, std::string_view title, bool open_at_first,
                    const std::function<void(Ui&)>& body);

struct Range {
    double min = 0;
    double max = 1;
};

// A rail with a handle and, beside it, the value in a box that can be typed
// into; typed values clamp to the range, and a text that is no finite
// number changes nothing.
Response slider(Ui& ui, Id id, double& value, Range range, std::string_view suffix = {}, int decimals = 0);
// A dragged value's fixed width (else as wide as its text, at least 60,
// and 80 while typed into) and places shown (else as many as a step of
// `speed` needs).
struct DragLook {
    std::optional<float> width{};
    std::optional<int> decimals{};
};

// The value, dragged sideways (`speed` per point) or typed after a double
// click; clamped to the range.
Response drag_value(Ui& ui, Id id, double& value, Range range, double speed, std::string_view suffix = {},
                    const DragLook& look = {});

// A turning arc that asks for frames while shown.
Response spinner(Ui& ui, float size = 20);

// The value as the box shows it: `decimals` places, no locale.
std::string format_value(double value, int decimals);
// A typed value: none unless the whole text is a finite number.
std::optional<double> parse_value(std::string_view text);

} // namespace zevo::ui
