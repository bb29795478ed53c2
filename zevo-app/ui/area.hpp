// Floating surfaces above the panels: each area is a layer of its own,
// stacked by its order and then by the order the frame drew them. A press
// goes to the topmost area under it only.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {

class Ui;

// The one stacking of every window, bottom to top.
enum class Order {
    // The panels (title bar, strip, rail, canvas).
    Background,
    // Over the panels: the canvas's overlays, in the order they are drawn
    // (notice, canvas toolbar, first-use tips, inspector, element palette).
    Middle,
    // The transient message: over the overlays, under every window.
    Toast,
    // Windows over the main one, each over its backdrop, which covers the
    // whole window.
    Foreground,
    // The confirmation and the update prompt, over every window.
    Dialog,
    // Popups and menus, over whatever opened them.
    Popup,
    // Tips over items (which give way to a popup their item opened) and
    // what follows the pointer in a drag.
    Tooltip,
};

struct AreaPlace {
    enum class Kind { Centred, Fixed };
    Kind kind = Kind::Fixed;
    Vec2 pos{}; // the top-left corner, for Fixed

    static AreaPlace centred() { return {Kind::Centred, {}}; }
    static AreaPlace fixed(Vec2 pos) { return {Kind::Fixed, pos}; }
};

struct AreaSetup {
    Id id{};
    Order order = Order::Middle;
    AreaPlace place{};
    // A passive area lets the pointer through to what lies below it.
    bool interactive = true;
    bool fade_in = false;
};

// Draws `body` into the area; the rectangle it covers this frame.
Rect area(Ctx& ctx, const AreaSetup& setup, const std::function<void(Ui&)>& body);

// One area of the last finished frame, bottom first.
struct AreaInfo {
    Id id{};
    Order order = Order::Middle;
    Rect rect{};
    bool interactive = true;
    // The window its nodes of the accessibility tree name.
    std::string window{};
};
const std::vector<AreaInfo>& areas(const Ctx& ctx);
// The topmost interactive area under `pos` in the last finished frame.
std::optional<Id> layer_at(const Ctx& ctx, Vec2 pos);

// True, consuming this frame's Escape press, only for the area that was
// topmost among last frame's callers, and only when no focused field or
// open popup takes the press.
bool take_escape(Ui& ui, Id area);

} // namespace zevo::ui
