// The body of the Tools window, the tool rail floated into a window of its
// own: the button that docks it back and the add-element tools in six
// groups. A tool dragged out of it and let go over the stage of another
// window is caught here and added at that point.
#pragma once

#include "zevo-app/app/editing.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui5/toolbars.hpp"

#include <optional>
#include <span>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::tools_window {

// One group of tools: its heading and its tools (English).
struct ToolGroup {
    std::string_view heading;
    std::span<const toolbars::PaletteItem> tools;
};
// The six groups in order; "Draw" lists only its Sketchpad tile, the
// annotation toggle stands beside it.
std::span<const ToolGroup> tool_groups();

// Where in the frame a pointer let go at `desktop` lands on the stage whose
// picture lies at `stage` on the desktop: fractions of the picture, edges
// included; nothing outside it or for a picture without size.
std::optional<FramePoint> drop_point(const ScreenRect& stage, ui::Vec2 desktop);

// The body and the drop that crosses windows, once per frame of the window
// `ui` draws in.
void show(App& app, ui::Ui& ui);
// The dock button and the six groups.
void groups(App& app, ui::Ui& ui);
// The row of the "Draw" group: the Sketchpad tile and the annotation toggle.
void draw_group(App& app, ui::Ui& ui);
// An element's payload let go in the window of `ctx` in this frame over
// the stage, wherever the stage's window is: added there. Runs after the
// window's own body in every window a drag can leave while the rail or the
// canvas floats.
void catch_drop(App& app, ui::Ctx& ctx);

} // namespace zevo::tools_window
