// The scene menu of a card or pill and its three submenus: Move to set,
// Transition and Colour. Nothing here changes a scene: every choice is
// stored in the strip's request record and closes the whole menu.
#pragma once

#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-core/color.hpp"
#include "zevo-core/transition/transition.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::strip {

// The 24 tab colours, four rows of six.
inline constexpr std::array<Rgb, 24> TAB_COLOURS{{
    {255, 255, 255}, {229, 231, 235}, {156, 163, 175}, {75, 85, 99},  {31, 41, 55},   {0, 0, 0},
    {220, 38, 38},   {234, 88, 12},   {217, 119, 6},   {202, 138, 4}, {101, 163, 13}, {22, 163, 74},
    {13, 148, 136},  {8, 145, 178},   {2, 132, 199},   {37, 99, 235}, {74, 92, 232},  {124, 58, 237},
    {162, 28, 175},  {219, 39, 119},  {225, 29, 72},   {120, 53, 15}, {23, 37, 84},   {15, 23, 42},
}};

// "#rrggbb" in lower-case hexadecimal: a swatch's hover text and name.
std::string colour_name(Rgb colour);

// What the menu of scene `index` needs to know about it and its set.
struct SceneMenuInputs {
    std::size_t index = 0;
    std::size_t scene_count = 0;
    // The scene has a global key of its own.
    bool own_key = false;
    std::optional<Rgb> tab_colour{};
    TransitionKind transition = TransitionKind::Cut;
    // Every scene set but the one in use, in their stored order.
    std::span<const std::string> other_sets{};
};

// The menu's body, drawn inside its popup.
void scene_menu(const SceneMenuInputs& in, StripRequests& requests, ui::Ui& ui);

// The "Move to set" row and the list of the other sets it opens; drawn
// only when another set exists, and greyed while the scene is the last of
// its set, which a set cannot give away.
void move_to_set_submenu(const SceneMenuInputs& in, StripRequests& requests, ui::Ui& ui);

// The eight kinds, the current one checked.
void transition_submenu(std::size_t index, TransitionKind current, std::optional<TransitionRequest>& pending,
                        ui::Ui& ui);

// "Default", then the swatch grid.
void tab_colour_submenu(std::optional<Rgb> current, std::optional<TabColourRequest>& pending,
                        std::size_t index, ui::Ui& ui);
// The swatch grid alone: six to a row, a ring around the current colour.
void tab_colour_swatches(std::optional<Rgb> current, std::optional<TabColourRequest>& pending,
                         std::size_t index, ui::Ui& ui);

} // namespace zevo::strip
