// The tour's Starter-or-Expert page: two cards side by side, each with a
// radio mark, a title, what it shows and three points; a click switches the
// interface's mode at once (and saves it). The selection is read from the
// settings every frame, so a switch made elsewhere shows at once.
#pragma once

#include "zevo-app/ui/text_layout.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::wizard {

inline constexpr float option_card_height = 222;

// A card's width in a page `available` points wide: two to a row with 16
// points between them, rounded down.
float option_card_width(float available);

// Where each point's line starts, from the card's top, for a card `width`
// wide: the first 86 points down, each next one the point's wrapped height
// (at least 17) plus 10 lower.
std::vector<float> option_point_tops(std::span<const std::string_view> points, float width,
                                     const ui::TextMeasurer& measurer);

// One card `width` wide and always 222 high; true when it was clicked (or
// chosen from the keyboard) in this frame. The texts are shown as given.
bool option_card(ui::Ui& ui, float width, bool selected, std::string_view title,
                 std::optional<std::string_view> badge, std::string_view subtitle,
                 std::span<const std::string_view> points);

// The heading and the two cards, Starter left and Expert right, the one of
// `expert` selected; the mode clicked in this frame (true: Expert), the
// selected one too.
std::optional<bool> mode_page(ui::Ui& ui, bool expert);

// The page over the App: a click sets the mode (App::set_ui_mode, which
// leaves the mode in force alone).
void mode_page(ui::Ui& ui, App& app);

} // namespace zevo::wizard
