// The keys of the live controls inside the program's windows: the main
// window and every pop-out call them with their own context each frame, so
// a key acts in the window that received it and nowhere else. Separate from
// the global hotkeys, which work in any program. UI thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class InputState;
} // namespace zevo::ui

namespace zevo::shortcuts {

// What one press asks for.
enum class WindowKey {
    CloseCategory,
    ClearSelection,
    ToggleSettings,
    OpenGuide,
    OpenSwitcher,
    SwitchScene,
    Freeze,
    Blank,
    Record,
    OpenCapture,
    ToggleOutlines,
    FlipOutput,
    Mute,
    NameCard,
    Countdown,
    ToggleGrid,
};

struct KeyDecision {
    WindowKey key = WindowKey::CloseCategory;
    std::size_t scene = 0; // SwitchScene: the scene's index
    bool operator==(const KeyDecision&) const = default;
};

// What the decision reads of the program and the window.
struct KeyView {
    bool confirm_pending = false;
    // Something else takes this frame's Escape (a window, a popup, a field).
    bool escape_taken = false;
    bool category_open = false;
    bool has_selection = false;
    // A widget other than the stage canvas holds the window's focus.
    bool other_focus = false;
    bool expert = false;
    std::size_t scene_count = 0;
};

// The presses of this frame's input that the window keys act on, in the
// order they act; each is consumed so that nothing else reacts to it.
std::vector<KeyDecision> decide(ui::InputState& input, const KeyView& view);

// Decides for `ctx` and carries the decisions out. The switcher key
// minimises the main window, whose context `main` is; the two-argument form
// is for the main window itself.
void handle_window_keys(App& app, ui::Ctx& ctx);
void handle_window_keys(App& app, ui::Ctx& ctx, ui::Ctx& main);

} // namespace zevo::shortcuts
