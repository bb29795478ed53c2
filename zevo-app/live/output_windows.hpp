// The presenter's output windows and the window for working a web page by
// hand. The Switcher (live controls over the scene buttons), the "Zevox
// Monitor" (the live picture popped out of the switcher) and the "Zevo
// Studio Preview" (the outgoing picture, letterboxed) are native windows of
// their own, always on top, kept out of screen captures and answering the
// same keys as the main window; "Interact" shows a web-page element of the
// scene and passes clicks and typing to its page.
//
// The main window's per-frame pass calls `show_output_windows` and, later
// in the pass, `show_interact_window`, with its own context; a window the
// pass does not show in a frame is closed by the window host. The rest is
// the pure part: which windows exist with which sizes, the letterbox and
// the lookups of the Interact target. UI thread only.
#pragma once

#include "zevo-app/capture/web.hpp"
#include "zevo-app/ui/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
struct AppConfig;
struct PanelState;
struct Profile;
} // namespace zevo
namespace zevo::ui {
class Ctx;
}
namespace zevo::ui5 {
class PageLink;
}

namespace zevo::live {

enum class OutputWindow { Switcher, Monitor, Preview };

// One output window as a pass declares it.
struct WindowDesc {
    OutputWindow window = OutputWindow::Switcher;
    // The fixed viewport id: one native window per kind, kept from pass to
    // pass.
    std::string_view id;
    // Not translated.
    std::string_view title;
    // Given only when the window opens (the host applies a size it was given
    // before only once).
    std::optional<ui::Vec2> first_size;
    ui::Vec2 min_size;
    bool on_top = true;
};

inline constexpr std::string_view switcher_id = "switcher";
inline constexpr std::string_view monitor_id = "monitor";
inline constexpr std::string_view preview_id = "preview";
inline constexpr std::string_view interact_id = "interact";

// The switcher's first height: 44 points a scene over the rest of the
// window (taller while the monitor's picture sits inside it), at most 980.
float switcher_height(std::size_t scenes, bool monitor_inside);

// The windows open in this pass, in the order they are shown: the switcher,
// the monitor (only beside an open switcher) and the preview. Marks the
// switcher and the monitor sized when it gives their first sizes (the
// preview's is given until the window is kept out of captures), and clears
// the flags of every window not declared, so that its next opening is
// sized and excluded afresh.
std::vector<WindowDesc> declare_output_windows(const AppConfig& config, PanelState& flags,
                                               std::size_t scene_count);

// The largest 16:9 picture in `available`, centred: its size and the gaps
// before it on the left and above.
struct PictureFit {
    float width = 0;
    float height = 0;
    float left = 0;
    float top = 0;
    bool operator==(const PictureFit&) const = default;
};
PictureFit fit_16_9(ui::Vec2 available);

// What the Interact target names in the scene.
struct InteractLookup {
    enum class Kind {
        NoLayer,    // no layer with that id: nothing shown, the target kept
        NotWebPage, // another kind of layer: the target forgotten
        NoAddress,  // a web page without an address: nothing shown
        Page,       // the page `key` names
    };
    Kind kind = Kind::NoLayer;
    cdp::WebKey key{};
};
InteractLookup interact_lookup(const Profile& scene, std::uint64_t layer);

// "Interact — " and the page's address; the first word translated.
std::string interact_title(std::string_view address);
// Half the page in each direction, and room for the hint above it.
ui::Vec2 interact_size(const cdp::WebKey& key);

// The three output windows for this pass, from a frame of the main window
// (`main`, whose window "Full app" and the switcher key act on).
void show_output_windows(App& app, ui::Ctx& main);

// Finds the running page of a key; null when none runs for it.
using PageFinder = std::function<std::shared_ptr<ui5::PageLink>(const cdp::WebKey& key)>;
// The page of the scene on air's workers (`Publisher::scene_runtime`).
std::shared_ptr<ui5::PageLink> running_page(const App& app, const cdp::WebKey& key);

// The Interact window for `App.interact_layer`, if it names a page of the
// scene on air. The page is held for this pass only. Closing the window
// forgets the target.
void show_interact_window(App& app, ui::Ctx& main);
void show_interact_window(App& app, ui::Ctx& main, const PageFinder& find_page);

} // namespace zevo::live
