// The tour's starting-scene page: the six ready-made scenes as picture
// cards in two rows of three, of which one may be picked, and a hint that
// picking none keeps the scenes there are. A pick only marks the card; the
// scene is made when the page is left (start_pick.cpp).
#pragma once

#include "zevo-core/config/split_screen.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::wizard {

inline constexpr std::uint8_t starting_scene_count = 6;

// A card's width in a page `available` points wide: three to a row with 16
// points between them, rounded down.
float scene_card_width(float available);
// The picture (9:16 of the width, rounded) plus 58 points of text.
float scene_card_height(float width);

// What card `index` shows: the name the new scene gets (never translated),
// its description (English, shown translated) and its miniature.
std::string_view scene_card_name(std::uint8_t index);
std::string_view scene_card_description(std::uint8_t index);
SplitArrangement scene_card_arrangement(std::uint8_t index);

// One card `width` wide: true when it was clicked (or chosen from the
// keyboard) in this frame. To assistive technology a selectable item named
// by its description that says whether it is picked.
bool template_card(ui::Ui& ui, std::uint8_t index, bool picked, float width);

// The heading, the grid with `picked` marked and the hint; the card clicked
// in this frame, whether or not it was the picked one.
std::optional<std::uint8_t> scene_page(ui::Ui& ui, std::optional<std::uint8_t> picked);

// The page over the tour's pick: a click on another card picks it.
void scene_page(ui::Ui& ui);

} // namespace zevo::wizard
