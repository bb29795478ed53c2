// The window's fixed parts: panels along its edges and one in the middle,
// each a Background area of its own. Every panel takes its part of the room
// the panels drawn before it left, so a frame draws the edge panels first
// and the central one last; floating areas centre on what is left.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/shape.hpp"

#include <functional>
#include <string_view>

namespace zevo::ui {

class Ui;

struct PanelStyle {
    // Room between the panel's edges and its contents, on every side.
    float margin = 0;
    Color32 fill{};
    // A line along the edge that faces the rest of the window, inside the
    // panel; none when its width is 0 (and never on the central panel).
    Stroke separator{};
};

// A panel exactly `height` (or `width`) points across the room's top,
// bottom or left side; `name` identifies it and seeds its ids. Each returns
// the panel's rectangle.
Rect top_panel(Ctx& ctx, std::string_view name, float height, const PanelStyle& style,
               const std::function<void(Ui&)>& body);
Rect bottom_panel(Ctx& ctx, std::string_view name, float height, const PanelStyle& style,
                  const std::function<void(Ui&)>& body);
// A top panel as tall as its contents (and margins) came out in its last
// frame. Its first frame has no measure yet: it takes no room and asks for
// the next frame at once; so does a frame whose contents changed height.
Rect fitted_top_panel(Ctx& ctx, std::string_view name, const PanelStyle& style,
                      const std::function<void(Ui&)>& body);
Rect left_panel(Ctx& ctx, std::string_view name, float width, const PanelStyle& style,
                const std::function<void(Ui&)>& body);
// The whole room left; it takes none of it.
Rect central_panel(Ctx& ctx, std::string_view name, const PanelStyle& style,
                   const std::function<void(Ui&)>& body);

// The room the panels of this frame have left so far: the screen at first.
Rect available_rect(const Ctx& ctx);
// The whole window, panels included: what a modal window's backdrop covers.
Rect screen_rect(const Ctx& ctx);

} // namespace zevo::ui
