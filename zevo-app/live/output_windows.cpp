/*
 * Declares and draws the windows beside the main one: the switcher, the monitor popped out of it,
 * the preview, and the Interact window for a web page layer. For the first three, each pass turns
 * the configuration and the panel flags into a list of windows, takes one output picture for all
 * of them and runs the same body in each. Closing a window changes only the setting or flag behind
 * it, and the next pass then no longer declares it. The Interact window goes its own way, from a
 * layer id to a page key, to the running worker, to a frame that shows the page and sends it
 * input.
 */
#include "zevo-app/live/output_windows.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/canvas/edit_shortcuts.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/source_workers.hpp"
#include "zevo-app/live/shortcuts.hpp"
#include "zevo-app/live/switcher.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui/window_drag.hpp"
#include "zevo-app/ui5/interact_frame.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/text.hpp"
#include "zevo-platform/capture_exclusion.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zevo::live {

namespace {

constexpr float scene_row = 44;
// What the switcher needs besides its scene rows, with and without the picture inside; the
// difference, 141, is the room for the monitor.
constexpr float switcher_rest_with_monitor = 471;
constexpr float switcher_rest = 330;
constexpr float switcher_max_height = 980;
constexpr float switcher_width = 240;
constexpr ui::Vec2 switcher_min{200, 330};
constexpr ui::Vec2 monitor_size{320, 180};
constexpr ui::Vec2 monitor_min{120, 68};
constexpr ui::Vec2 preview_size{480, 270};
constexpr ui::Vec2 preview_min{160, 90};
constexpr ui::Vec2 interact_min{320, 260};
// Added to the page's height for the hint strip above it.
constexpr float interact_hint_room = 34;
// The preview shows the output about as often as the output changes.
constexpr double preview_repaint_seconds = 0.033;
constexpr ui::Color32 page_fill{20, 20, 20, 255};
constexpr ui::Color32 not_running_text{180, 180, 180, 255};
const ui::FontId body_font{"proportional", 14};

// The switcher leaves room for the picture only if the setting asks for it and it is not in its
// own window.
bool monitor_inside(const AppConfig& config, const PanelState& flags) {
    return config.switcher_show_monitor && !flags.monitor_popped_out;
}

ui::ViewportSetup setup_of(const WindowDesc& desc) {
    ui::ViewportSetup setup;
    setup.title = std::string(desc.title);
    setup.first_size = desc.first_size;
    setup.min_size = desc.min_size;
    setup.on_top = desc.on_top;
    return setup;
}

// Keeps the window out of screen captures through the handle its host made
// for it. A body drawn inside another window (no window of its own could be
// opened) has nothing to keep out: that would hide the window it is drawn
// in, so it stays unexcluded and is tried again next frame.
bool exclude(ui::Ctx& window, std::string_view id) {
    if (window.viewport().id != id)
        return false;
    if (!platform::exclude_from_capture(window.window().native_handle()))
        return false;
    // Set only after the platform call has succeeded; on a failure the false result makes
    // output_body try again.
    window.window().set_capture_excluded(true);
    return true;
}

// A window's own close button, for the three output windows.
void on_close(App& app, OutputWindow window) {
    // Clears what keeps the window declared; the body still draws in this pass. Closing the
    // switcher leaves monitor_popped_out as it is, so a popped-out monitor goes with the switcher
    // and comes back with it.
    switch (window) {
    case OutputWindow::Switcher:
        app.config_mut().switcher_open = false;
        app.save_config();
        return;
    case OutputWindow::Monitor:
        // The picture goes back inside the switcher; nothing is saved.
        app.panels().monitor_popped_out = false;
        return;
    case OutputWindow::Preview:
        app.config_mut().ui.preview_open = false;
        app.save_config();
        return;
    }
}

// Returns a reference so that output_body can store the result straight into the panel state.
bool& excluded_flag(PanelState& flags, OutputWindow window) {
    switch (window) {
    case OutputWindow::Switcher:
        return flags.switcher_excluded;
    case OutputWindow::Monitor:
        return flags.monitor_excluded;
    case OutputWindow::Preview:
        break;
    }
    return flags.preview_excluded;
}

ui::PanelStyle panel_style(const ui::Ctx& window, float margin = 0) {
    ui::PanelStyle style;
    style.fill = window.style().panel_fill;
    style.margin = margin;
    return style;
}

ui::PanelStyle filled(ui::Color32 fill) {
    ui::PanelStyle style;
    style.fill = fill;
    return style;
}

// The output picture the windows of one pass share: taken from the slot
// once, so that they all show the same one and it is uploaded once.
using Picture = std::shared_ptr<const RgbaImage>;

void switcher_contents(App& app, ui::Ctx& window, ui::Ctx& main, const Picture& picture) {
    ui::PanelStyle top = panel_style(window);
    top.separator = ui::Stroke{1, window.style().noninteractive.outline};
    ui::fitted_top_panel(window, "switcher-controls", top, [&](ui::Ui& ui) {
        ui::FrameStyle margins;
        margins.margins(8, 6);
        ui.frame(margins, [&](ui::Ui& column) { switcher::live_controls(app, column); });
    });
    // Drawn after the top panel, so the scene buttons get the height that the fitted controls
    // leave over.
    ui::central_panel(window, "switcher-scenes", panel_style(window, 8),
                      [&](ui::Ui& ui) { switcher::switcher_scene_buttons(app, ui, main, picture); });
}

void monitor_contents(App& app, ui::Ctx& window, const Picture& picture) {
    ui::central_panel(window, "monitor", filled(ui::black), [&](ui::Ui& ui) {
        const ui::Vec2 room = ui.available_size();
        // Passes on the whole room, where the preview window first works out a 16:9 rectangle and
        // centres it.
        switcher::show_preview_picture(app, ui, room.x, room.y, picture);
    });
}

void preview_contents(App& app, ui::Ctx& window, const Picture& picture) {
    ui::central_panel(window, "preview", filled(ui::black), [&](ui::Ui& ui) {
        // First, under everything: a drag anywhere on the window moves it.
        ui::drag_window(ui, "preview");
        const ui::Rect room = ui.available_rect();
        const PictureFit fit = fit_16_9(room.size());
        const ui::Rect at =
            ui::Rect::from_min_size(room.min + ui::Vec2{fit.left, fit.top}, {fit.width, fit.height});
        ui.child_at(at, ui::Layout::top_down(), [&](ui::Ui& area) {
            switcher::show_preview_picture(app, area, fit.width, fit.height, picture);
        });
    });
    // Asks for the next frame itself, so the picture keeps moving without any input to the window.
    window.request_repaint_after(preview_repaint_seconds);
}

// One output window's frame, in the order every one of them keeps: its
// close button, the keys of this window, the capture exclusion, the
// contents.
void output_body(App& app, ui::Ctx& window, ui::Ctx& main, const WindowDesc& desc, const Picture& picture,
                 bool close) {
    if (close)
        on_close(app, desc.window);
    canvas::handle_edit_shortcuts(app, window);
    shortcuts::handle_window_keys(app, window, main);
    // Tried in each pass until it succeeds, then left alone. declare_output_windows clears the
    // flag once the window is gone, so a reopened window is excluded anew.
    if (bool& excluded = excluded_flag(app.panels(), desc.window); !excluded)
        excluded = exclude(window, desc.id);
    switch (desc.window) {
    case OutputWindow::Switcher:
        switcher_contents(app, window, main, picture);
        return;
    case OutputWindow::Monitor:
        monitor_contents(app, window, picture);
        return;
    case OutputWindow::Preview:
        preview_contents(app, window, picture);
        return;
    }
}

void interact_contents(ui::Ctx& window, ui5::PageLink* page, const cdp::WebKey& key) {
    ui::fitted_top_panel(window, "interact-hint", panel_style(window), [&](ui::Ui& ui) {
        ui::FrameStyle margins;
        margins.margins(8, 2);
        ui.frame(margins, [&](ui::Ui& column) {
            ui::label(column,
                      i18n::tr("Click and type as if this were a browser tab. Close this window when you "
                               "are done."),
                      contrast::readable_text_colour(column.style()), true);
        });
    });
    ui::central_panel(window, "interact-page", filled(page_fill), [&](ui::Ui& ui) {
        // No running page is a normal state: the window stays open with a message and shows the
        // page once a worker for the key is found.
        if (page != nullptr) {
            ui5::interact_frame(ui, *page, key);
            return;
        }
        ui.painter().text(ui.max_rect().center(), ui::Align2::center_center(),
                          std::string(i18n::tr("This page is not running right now.")), body_font,
                          not_running_text);
    });
}

// A running worker as a page, held for as long as the link is.
class HeldWorker final : public ui5::PageLink {
public:
    explicit HeldWorker(std::shared_ptr<cdp::WebWorker> worker) : worker_(std::move(worker)) {}
    SharedImage latest() const override { return worker_->latest(); }
    void send(cdp::WebInput input) override { worker_->send(std::move(input)); }

private:
    std::shared_ptr<cdp::WebWorker> worker_;
};

} // namespace

float switcher_height(std::size_t scenes, bool monitor_inside) {
    const float rest = monitor_inside ? switcher_rest_with_monitor : switcher_rest;
    // Three scenes need 44 * 3 + 471 = 603 with the picture inside and 462 without; twenty scenes
    // without it would need 1210 and are held at 980.
    return std::min(scene_row * static_cast<float>(scenes) + rest, switcher_max_height);
}

// Besides listing the windows, this updates the flags, so it is meant to run once per pass: a
// second call would find the sized flags set and lose the first size.
std::vector<WindowDesc> declare_output_windows(const AppConfig& config, PanelState& flags,
                                               std::size_t scene_count) {
    std::vector<WindowDesc> out;
    bool monitor_declared = false;
    if (!config.switcher_open) {
        // Forgotten while closed, so the next opening is sized for the scenes it then has and is
        // kept out of captures again.
        flags.switcher_sized = false;
        flags.switcher_excluded = false;
    } else {
        WindowDesc switcher{OutputWindow::Switcher, switcher_id, "Switcher", std::nullopt, switcher_min};
        if (!flags.switcher_sized) {
            switcher.first_size =
                ui::Vec2{switcher_width, switcher_height(scene_count, monitor_inside(config, flags))};
            flags.switcher_sized = true;
        }
        out.push_back(switcher);
        // Nested in the open switcher on purpose of the rule that a monitor exists only beside it:
        // closing the switcher drops both.
        if (config.switcher_show_monitor && flags.monitor_popped_out) {
            WindowDesc monitor{OutputWindow::Monitor, monitor_id, "Zevox Monitor", std::nullopt, monitor_min};
            if (!flags.monitor_sized) {
                monitor.first_size = monitor_size;
                flags.monitor_sized = true;
            }
            out.push_back(monitor);
            monitor_declared = true;
        }
    }
    // Covers all the ways to have no monitor window: the switcher closed, the setting off, or the
    // picture back inside.
    if (!monitor_declared) {
        flags.monitor_sized = false;
        flags.monitor_excluded = false;
    }
    if (!config.ui.preview_open) {
        flags.preview_excluded = false;
    } else {
        WindowDesc preview{OutputWindow::Preview, preview_id, "Zevo Studio Preview", std::nullopt,
                           preview_min};
        // The preview has no sized flag; preview_excluded stands in for it, so the first size is
        // passed until output_body has excluded the window.
        if (!flags.preview_excluded)
            preview.first_size = preview_size;
        out.push_back(preview);
    }
    return out;
}

PictureFit fit_16_9(ui::Vec2 available) {
    const float from_height = available.y * 16.0f / 9.0f;
    // The largest 16:9 picture that fits: 480 x 400 gives 480 x 270 with 65 above, and 400 x 180
    // gives 320 x 180 with 40 to the left. A width that is not a number sets no limit: the height
    // alone decides and the left margin is 0.
    const float width = std::isnan(available.x) ? from_height : std::min(from_height, available.x);
    const float height = width * 9.0f / 16.0f;
    const float left = std::isnan(available.x) ? 0.0f : std::max(0.0f, (available.x - width) / 2);
    // Rounding can make the height a hair larger than the room, so the margin is kept from going
    // below 0.
    return {width, height, left, std::max(0.0f, (available.y - height) / 2)};
}

InteractLookup interact_lookup(const Profile& scene, std::uint64_t layer) {
    const auto found = std::ranges::find(scene.layers, layer, &Layer::id);
    if (found == scene.layers.end())
        return {InteractLookup::Kind::NoLayer};
    const auto* page = std::get_if<WebLayer>(&found->kind);
    if (page == nullptr)
        return {InteractLookup::Kind::NotWebPage};
    // The trimmed text serves only this test for a blank address; the key below is built from the
    // address as stored.
    if (text::trim(page->url).empty())
        return {InteractLookup::Kind::NoAddress};
    // Built from the address, orientation and transparency, since running_page finds the worker by
    // this key; a key made from other values would find no page.
    return {InteractLookup::Kind::Page, screen::web_key(page->url, page->orientation, page->transparent)};
}

std::string interact_title(std::string_view address) {
    return std::string(i18n::tr("Interact")) + " \u2014 " + std::string(address);
}

// Half the page's size plus the hint strip: a 1920 x 1080 page opens at 960 x 574.
ui::Vec2 interact_size(const cdp::WebKey& key) {
    return {static_cast<float>(key.width) / 2, static_cast<float>(key.height) / 2 + interact_hint_room};
}

void show_output_windows(App& app, ui::Ctx& main) {
    // Called even when nothing is open, because this is also where the flags of closed windows are
    // reset.
    const std::vector<WindowDesc> windows =
        declare_output_windows(app.config(), app.panels(), app.config().profiles.size());
    if (windows.empty())
        return;
    // Only the handle is taken under the slot's lock: the render thread
    // replaces the picture whole and never changes one handed out.
    const Picture picture = app.publisher().preview()->read();
    // The body holds the locals by reference, so it has to run inside show_viewport, before this
    // function returns.
    for (const WindowDesc& desc : windows)
        ui::show_viewport(main, desc.id, setup_of(desc), [&](ui::Ctx& window, bool close) {
            output_body(app, window, main, desc, picture, close);
        });
}

// Null when no scene runs or none of its workers has this key. The scene handle is let go on
// return; the link then keeps the worker alive by itself.
std::shared_ptr<ui5::PageLink> running_page(const App& app, const cdp::WebKey& key) {
    const SharedScene scene = app.publisher().scene_runtime();
    if (!scene)
        return nullptr;
    std::shared_ptr<cdp::WebWorker> worker = scene->workers.find_web(key);
    if (!worker)
        return nullptr;
    return std::make_shared<HeldWorker>(std::move(worker));
}

void show_interact_window(App& app, ui::Ctx& main) {
    show_interact_window(app, main, [&app](const cdp::WebKey& key) { return running_page(app, key); });
}

void show_interact_window(App& app, ui::Ctx& main, const PageFinder& find_page) {
    // A reference into the panel state: resetting it is what closes the window for good.
    std::optional<std::uint64_t>& target = app.panels().interact_layer;
    if (!target)
        return;
    const InteractLookup found = interact_lookup(app.config().active_profile_ref(), *target);
    switch (found.kind) {
    // The target is kept, so the window is merely not shown for now and returns once the active
    // scene has the layer again or the address is filled in.
    case InteractLookup::Kind::NoLayer:
    case InteractLookup::Kind::NoAddress:
        return;
    // The layer exists but is of another kind, so the request is dropped.
    case InteractLookup::Kind::NotWebPage:
        target.reset();
        return;
    case InteractLookup::Kind::Page:
        break;
    }
    // Held for this pass only: a page the scene lets go of ends with it.
    std::shared_ptr<ui5::PageLink> page = find_page(found.key);
    ui::ViewportSetup setup;
    setup.title = interact_title(found.key.url);
    setup.first_size = interact_size(found.key);
    setup.min_size = interact_min;
    bool open = true;
    ui::show_viewport(main, interact_id, setup, [&](ui::Ctx& window, bool close) {
        // Only noted here. The contents are drawn one last time and the target is cleared after
        // the viewport is done.
        if (close)
            open = false;
        interact_contents(window, page.get(), found.key);
    });
    if (!open)
        target.reset();
}

} // namespace zevo::live
