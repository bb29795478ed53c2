// The rows of the Transition card: the choosers of the kind, the direction
// and the zoom move, the colour, slider and logo rows of the kinds' own
// sections. Each edits the fields it is handed in place and ORs whether it
// changed one into `changed`; none saves or publishes (the card does, once
// a frame). Shown texts are translated here.
#pragma once

#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-core/color.hpp"
#include "zevo-core/transition/transition.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {
class Ui;
}

namespace zevo::tabs {

// The Style combo ("tr_kind", 160 wide) showing the kind's name, and its
// list: the eight kinds, the current one marked. A pick, even of the kind
// already stored, sets the kind and `changed`.
void transition_kind_choice(ui::Ui& ui, TransitionKind& kind, bool& changed);
void transition_kind_list(ui::Ui& list, TransitionKind& kind, bool& changed);

// The Direction combo ("tr_dir", 180 wide) and its list, in the order
// Right, Left, Down, Up; a pick always counts as a change.
void transition_direction_choice(ui::Ui& ui, Direction& direction, bool& changed);
void transition_direction_list(ui::Ui& list, Direction& direction, bool& changed);

// The logo's file name in the muted hint colour, or "none chosen" when no
// path is set or the path names no file.
void stinger_file_label(ui::Ui& ui, const std::optional<std::string>& path);
std::string stinger_file_text(const std::optional<std::string>& path);

// "Through": the colour a cross fade passes half-way ("via-colour"), and
// the hint under it.
void through_colour_row(ui::Ui& ui, Rgb& via, bool& changed);

// The bar colours in a row that wraps: a colour row ("bar{i}") and "×" for
// each, then "+", which appends white. "×" only records its index in
// `remove`; the caller removes it after the row (apply_bar_removal).
void bar_colour_list(ui::Ui& ui, std::vector<Rgb>& colours, std::optional<std::size_t>& remove,
                     bool& changed);
// Removes the requested colour unless it is the last one left.
void apply_bar_removal(std::vector<Rgb>& colours, const std::optional<std::size_t>& remove, bool& changed);

// "Travel:" and its combo ("tr_zoom_mode", 140 wide) with the list In, Out.
void zoom_travel_combo(ui::Ui& ui, ZoomMode& mode, bool& changed);
void zoom_travel_list(ui::Ui& list, ZoomMode& mode, bool& changed);

// "Distance:" and a slider 1.1 to 3.0, shown with one decimal and "×".
void zoom_distance_field(ui::Ui& ui, float& amount, bool& changed);

// "Choose…", which asks for an image through `seam` and stores its path
// (cancel keeps the logo; the file is not read), and "Clear" while a path
// is set.
void stinger_logo_row(ui::Ui& ui, std::optional<std::string>& path, const file_dialogs::Seam& seam,
                      const file_dialogs::StatusSetter& status, bool& changed);

// "Logo size:" and a slider 0.1 to 0.9 of the frame's width, shown as a
// whole percentage (logo_size_text).
void logo_size_field(ui::Ui& ui, float& scale, bool& changed);
std::string logo_size_text(float scale);

// The Length slider, 100 to 3000 whole ms, and the Slats slider, 2 to 40,
// greyed without advanced controls; each with its help text on hover and,
// while `explain`, under it.
void length_slider(ui::Ui& ui, std::uint32_t& duration_ms, bool explain, bool& changed);
void slats_slider(ui::Ui& ui, std::uint32_t& blinds, bool advanced, bool explain, bool& changed);

} // namespace zevo::tabs
