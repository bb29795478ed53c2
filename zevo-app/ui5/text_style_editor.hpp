// The block of controls that edits a caption's text style (font, size,
// colour and the optional box behind the text), and the help a value
// control of a scene editor row carries: a hover text always, and a visible
// line while the user asked for explanations. Neither saves anything: the
// caller records, publishes and saves on the flags they return.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/color.hpp"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zevo {
struct TextStyle;
} // namespace zevo

namespace zevo::ui5 {

// One installed font: (label, file path).
using InstalledFont = std::pair<std::string, std::string>;

// The rows the editor borrows from the kit above this one, handed in by
// whoever draws it.
struct TextStyleRows {
    // The font combo over `font_path` (none: the system default) offering
    // `fonts` under `salt`; true when a pick changed the path.
    std::function<bool(ui::Ui&, std::string_view salt, std::optional<std::string>& font_path,
                       std::span<const InstalledFont> fonts)>
        font_combo;
    // A group box: `label` in a column `label_width` wide, then `content`.
    std::function<void(ui::Ui&, std::string_view label, float label_width, const ui::Ui::Body& content)>
        group_box;
    // A colour row over `colour` under `salt`; true when it changed the
    // colour.
    std::function<bool(ui::Ui&, std::string_view salt, Rgb& colour)> colour_row;
    // The on/off control that suits the panel being drawn, labelled.
    std::function<ui::Response(ui::Ui&, bool& value, std::string_view label)> toggle;
};

// What the editor changed in this frame.
struct TextStyleEdit {
    bool changed = false;      // any value
    bool font_changed = false; // the font
};

// Font, "Size:" (8 to 240 px), "Colour", the box switch and, while the box
// is on, "Box colour" and, when `advanced`, "Box opacity:" (0 to 1) and
// "Box padding:" (0 to 64 whole px). `id_salt` keeps this editor's fields
// apart from every other editor's on the page. The box's values stay as
// they are while the box is off.
TextStyleEdit text_style_editor(ui::Ui& ui, std::string_view id_salt, TextStyle& style,
                                std::span<const InstalledFont> fonts, bool advanced,
                                const TextStyleRows& rows);

// Gives the value control just drawn the translated `help` as its hover
// text and, when `explain`, as a line after it in the weak text colour made
// readable on the panel. `value` comes back as it was given.
ui::Response labelled_value_row(ui::Ui& ui, const ui::Response& value, bool explain, std::string_view help);

} // namespace zevo::ui5
