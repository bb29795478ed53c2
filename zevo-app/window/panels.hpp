// The main window's fixed panels, in the pass's order: the 48-point title
// bar, the scene strip directly below it, the tool rail at the left edge
// (unless it floats), the hover-help delay, the edit shortcuts, and the
// central canvas area, which keeps its rectangle for what floats over it.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/geometry.hpp"

namespace zevo {
class App;
}
namespace zevo::theme {
struct Theme;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::window {

inline constexpr float title_bar_height = 48;
inline constexpr float title_bar_margin = 12;
inline constexpr float strip_margin = 16;
inline constexpr float rail_margin = 8;
inline constexpr ui::Color32 canvas_fill{8, 9, 12, 255};

// The fill of the title bar, the strip and the rail: (244, 245, 248) in the
// light theme, (15, 17, 22) in the dark one.
ui::Color32 band_fill(const theme::Theme& look);

// The strip's height for a window of `window` points: 55 when compact,
// else what the 16:9 canvas beside the rail actually shown leaves, kept
// within 92..150.
float strip_height(const App& app, ui::Vec2 window);

// The pause before a hover tip: none with "Show help instantly", else half
// a second; the style is only replaced when it differs.
void apply_tip_delay(const App& app, ui::Ctx& ctx);

// Step 12, all of it.
void main_panels(App& app, ui::Ctx& ctx);

} // namespace zevo::window
