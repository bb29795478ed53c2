// The property inspector over the stage: a 360-point card for the selected
// element, docked at the stage area's right or left edge or dragged free,
// folded to its header or open. The header names the element and its
// scene and carries Close, Float, Fold, More and, for layers and the
// border, a hide/show button; the body is the column of sections. The card
// only draws and hands back what was asked for; show_inspector applies it
// after drawing, and records the body's edits as one undo step.
#pragma once

#include "zevo-app/app/item.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/ui/geometry.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo {
class App;
struct UiPrefs;
} // namespace zevo
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::palette {

// The More menu's rows, by the action they hand back.
enum class MoreAction : std::uint8_t {
    Duplicate = 0,
    Forward = 1,
    Backward = 2,
    SceneSettings = 3,
    Delete = 4,
    Dock = 5
};

// What the card was asked in one frame.
struct InspectorRequests {
    std::optional<ui::Vec2> drag_delta;
    bool drag_finished = false;
    bool close = false;
    bool fold = false;
    bool visibility = false;
    std::optional<MoreAction> menu;
    bool changed = false;
};

// What the card shows.
struct InspectorView {
    float height = 0;
    CanvasItem item;
    std::string icon;
    std::string label;
    std::string scene;
    std::string kind_id;
    bool folded = false;
    bool docked_left = false;
    bool free = false;
    bool expert = false;
    std::optional<bool> visible; // layers and the border only
};

// One frame of the inspector, one of the stage's overlays: nothing while
// the stage or the inspector is in a window of its own or nothing is
// selected. `body` draws a section (the kinds' editors by default).
void show_inspector(App& app, ui::Ctx& ctx);
void show_inspector(App& app, ui::Ctx& ctx, const SectionBody& body);

// The card's content: header strip, buttons, the More menu and, unless
// folded, the scrolling sections.
void palette_window(App& app, ui::Ui& ui, const InspectorView& view, InspectorRequests& requests,
                    const SectionBody& body);

// The More popup's rows; a click records its action.
void more_menu(ui::Ui& ui, const InspectorView& view, const UiPrefs& prefs, InspectorRequests& requests);

// Carries out the requests after drawing (the edit step aside).
void apply_requests(App& app, const InspectorView& view, ui::Vec2 window_pos,
                    const InspectorRequests& requests);

} // namespace zevo::palette
