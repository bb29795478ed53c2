// The theme colours the tour paints with, by the roles its look names.
#pragma once

#include "zevo-app/ui5/buttons.hpp"

#include <cstddef>

namespace zevo::wizard::role {

inline constexpr std::size_t left_column = 0;
inline constexpr std::size_t window_background = 1;
inline constexpr std::size_t card_fill = 2;
inline constexpr std::size_t raised_surface = 3;
inline constexpr std::size_t dim_mark = 4;
inline constexpr std::size_t hairline = 5;
inline constexpr std::size_t outline = 6;
inline constexpr std::size_t faint_border = 7;
inline constexpr std::size_t primary_text = 8;
inline constexpr std::size_t secondary_text = 9;
inline constexpr std::size_t muted_text = 10;
inline constexpr std::size_t accent = 12;
inline constexpr std::size_t accent_text = 13;
inline constexpr std::size_t accent_tint_fill = 15;
inline constexpr std::size_t accent_tint_outline = 16;
inline constexpr std::size_t strong_accent = 18;
inline constexpr std::size_t live_red = 23;
inline constexpr std::size_t success = 26;
inline constexpr std::size_t warning = 29;

} // namespace zevo::wizard::role

namespace zevo::wizard {

// The theme's colour for a role.
inline ui::Color32 colour(std::size_t role) {
    return ui5::palette(role);
}

} // namespace zevo::wizard
