// The measures every settings page shares.
#pragma once

namespace zevo::settings_pages {

// The height of the buttons in the pages' rows.
inline constexpr float button_height = 32;

} // namespace zevo::settings_pages
