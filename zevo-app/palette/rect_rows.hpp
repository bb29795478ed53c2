// The rows that edit a rectangle of the output frame in percent: a
// "Position" row with the quick positions (the four corners 2 % in, the
// centre, or "Custom"), an X/Y row and a W/H row whose link keeps the
// rectangle's shape while either side changes. What is written goes
// through LayerRect::clamped(), so no side ever exceeds 200 % and no corner
// lies beyond ±100 %.
#pragma once

#include "zevo-core/config/layer.hpp"

#include <cstddef>
#include <functional>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

inline constexpr float quick_margin = 0.02f;
inline constexpr float quick_near = 0.005f;

// 0 Top Left, 1 Top Right, 2 Bottom Left, 3 Bottom Right, 4 Center, 5 Custom.
enum class QuickPosition : std::size_t { TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };
std::string_view quick_position_name(QuickPosition choice);

// The choice the rectangle shows: the first test that holds wins.
QuickPosition quick_position_of(const LayerRect& rect);
// The rectangle moved to a choice (other than Custom), its size kept.
LayerRect moved_to(const LayerRect& rect, QuickPosition choice);

// The three rows; every change is ORed into `changed`.
void rect_rows(ui::Ui& ui, LayerRect& rect, bool& changed);
void position_row(ui::Ui& ui, LayerRect& rect, bool& changed);
void quick_position(ui::Ui& ui, QuickPosition current, LayerRect& rect, bool& changed);
// Two percent fields (label column 72 in the row form, 0 stacked, then 18)
// in one row, with an optional widget after them; true when either changed.
bool number_pair_row(ui::Ui& ui, std::string_view first_label, float& first, std::string_view second_label,
                     float& second, float min_percent, float max_percent,
                     const std::function<void(ui::Ui&)>& trailing = {});
// A fraction shown and typed as percent (one decimal), dragged 0.5 per
// point; written only when the field changed it.
bool percent_field(ui::Ui& ui, std::string_view label, float& value, float label_width, float min_percent,
                   float max_percent);

} // namespace zevo::palette
