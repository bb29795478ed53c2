// The element menu of a secondary click on an element of the stage: Copy,
// Cut element, Paste and Delete for every element, Bring forward and Send
// backward for a layer, Copy to scene while there are other scenes, and for
// a web-page layer or an element showing a captured window a way to reach
// the page or the window. The menu only records the choice; the stage
// carries it out right after the menu, in the same frame.
#pragma once

#include "zevo-app/app/item.hpp"
#include "zevo-core/config/source.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::canvas {

enum class ClipboardAction : std::uint8_t { Copy, Cut, Paste };

// What the element menu shows (its inputs) and what was chosen in it
// (at most one request a frame: every entry closes the menu). Made anew
// every frame.
struct ElementMenuRequests {
    // Every scene but the active one, (index, name as stored), in order.
    std::vector<std::pair<std::size_t, std::string>> other_scenes;
    // The current item's layer id when it is a web-page layer.
    std::optional<std::uint64_t> web_layer;
    // The captured window the current item shows.
    std::optional<WindowTarget> window_target;

    std::optional<ClipboardAction> clipboard_action;
    bool delete_item = false;
    std::optional<std::int32_t> reorder; // +1 forward, -1 backward
    std::optional<std::size_t> copy_target;
    std::optional<std::uint64_t> interact_layer;
    bool focus_window = false;
};

// The captured window that the item shows: the main source for the
// backdrop, the box's source for a box, the source of a Source layer; none
// for anything else or a source that is not a window.
std::optional<WindowTarget> window_target(const AppConfig& settings, CanvasItem item);

// Fresh requests with the menu's inputs for the current item.
ElementMenuRequests element_menu_inputs(const AppConfig& settings, CanvasItem current);

// The menu's rows into the open popup; a chosen row sets its request and
// closes the popup.
void context_menu(ElementMenuRequests& requests, const App& app, ui::Ui& ui);

// Carries the requests out: delete, reorder, copy to scene, the clipboard
// action, focusing the window, then the page interaction.
void apply_element_menu_requests(App& app, const ElementMenuRequests& requests);

} // namespace zevo::canvas
