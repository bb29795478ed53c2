// Row pieces several inspector editors share: a picture's crop in percent,
// its two flips, its quarter turns, and the buttons that ask the editor's
// entry to open an image or a video file dialog once the editor is done.
#pragma once

#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// Each side of a crop lies within 0 to 90 % of the picture; the sums are
// left alone (the compositor scales a pair that meets or crosses).
inline constexpr double crop_max_percent = 90;
// The fraction a shown crop percent stores: held to 0 to 90 %, nothing for
// a value that is no finite number.
std::optional<float> crop_fraction(double percent);

// The crop rows: stacked, "Crop L"/"R" and "T"/"B" pairs; in the row form
// one row of four numbers. True when a side changed.
bool crop_fields(ui::Ui& ui, Crop& crop);
// The row form's single row: "Crop L" (a 72-point label column), "R", "T"
// and "B" (12 points each); ORs into `changed`.
void crop_row(ui::Ui& ui, Crop& crop, bool& changed);
// One labelled number of that row: whole percent, dragged 0.5 per point.
bool crop_number(ui::Ui& ui, std::string_view label, float label_width, float& fraction);

// "Mirror" on `flip_h` (with its hover text) and "Upside down" on
// `flip_v`: check boxes in the columns, switches in the sections.
bool flip_toggles(ui::Ui& ui, bool& flip_h, bool& flip_v);

// The quarter-turn choice "0°" … "270°" showing the two low bits of
// `turns`; a click on an option that differs from the stored byte stores
// 0 to 3 and is a change.
bool rotation_choice(ui::Ui& ui, std::uint8_t& turns);
// The choice in a "Rotate" row.
bool rotation_row(ui::Ui& ui, std::uint8_t& turns);

// "Choose image…" and "Choose video…" in a "File" row: `clicked` holds the
// button's click of this frame.
void image_button_row(ui::Ui& ui, bool& clicked);
void video_button_row(ui::Ui& ui, bool& clicked);

} // namespace zevo::palette
