// Choosing an installed font: the combo box that shows the chosen font's
// label, the searchable list it opens with the first matches drawn in their
// own faces, the loader of those faces, and the magnifying glass of the
// program's search fields.
#pragma once

#include "zevo-app/ui/id.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::ui2_widgets {

// One installed font: (label, file path), as the installed-font list holds
// them.
using FontChoice = std::pair<std::string, std::string>;

// At most this many entries of the list are drawn in their own faces, at
// this size.
inline constexpr std::size_t FONT_PREVIEWS = 12;
inline constexpr float FONT_PREVIEW_SIZE = 16.0f;

// The combo of a font setting (a path; none is the system default): it shows
// the label of the choice whose path equals the setting byte for byte, else
// the English "(system default)". 230 points wide, or the room's width in
// the floating inspector and the compact panels. True when a pick changed
// the setting in this frame (a pick of the current entry counts too).
bool font_combo(ui::Ui& ui, std::string_view salt, std::optional<std::string>& current,
                std::span<const FontChoice> fonts);

// The open combo's list: the search field (its text kept under the combo's
// id with "font_query" for the rest of the run), "(system default)", and the
// fonts whose lower-case label holds the trimmed, lower-case search text,
// in a scroll area of at most 280 points.
void font_list(ui::Ui& ui, ui::Id combo, std::optional<std::string>& current, bool& changed,
               std::span<const FontChoice> fonts);

// The family that draws `label` in the face of the file at `path`, once the
// font service has baked it: nothing in the frame it is first asked for
// (the next frame is asked for at once), nor while the file cannot be read.
std::optional<std::string> preview_face(ui::Ctx& ctx, std::string_view label, std::string_view path);

// An 18-point square, sensing hover only, with the icon font's magnifying
// glass in its middle.
void search_icon(ui::Ui& ui);

} // namespace zevo::ui2_widgets
