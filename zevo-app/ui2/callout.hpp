// A short note set off from the controls around it: a rounded filled box
// with a narrow coloured bar at its left edge, the note's text and,
// optionally, one button that acts on it.
#pragma once

#include "zevo-app/ui/color.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
struct Style;
} // namespace zevo::ui

namespace zevo::ui2_widgets {

enum class CalloutKind : std::uint8_t { Accent = 0, Info = 1, Warning = 2, Error = 3 };

// The bar's colour on `style`: the accent of the style's brightness, or the
// kind's fixed hue made readable against the panel fill (pulled toward the
// text colour until it reaches the kit's contrast ratio).
ui::Color32 callout_bar_colour(CalloutKind kind, const ui::Style& style);

// The box (margins 14, 10, 8, 8, radius 8, the style's fill of inactive
// widgets) around `text` and, when given, the layer's button labelled
// `action`, flowing on one line and wrapping at the room's width; then the
// bar, 3.5 points wide over the box's full height. Both texts are shown as
// given. True in the frame the button is clicked or activated.
bool callout(ui::Ui& ui, CalloutKind kind, std::string_view text,
             std::optional<std::string_view> action = std::nullopt);

} // namespace zevo::ui2_widgets
