// The "Load from template" window: the six starting looks as cards, two to
// a row; picking one adds its scene. It lives while
// `PanelState::template_picker_open` is set; its close button or Escape
// clears the flag, and so does a pick.
#pragma once

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::template_picker {

inline constexpr float window_width = 360;

void show_template_picker(App& app, ui::Ctx& ctx);

} // namespace zevo::template_picker
