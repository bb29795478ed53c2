// The surfaces zevo-ui-shot can show: the real program, or one piece of the
// interface in the gallery. Each entry lives in a file of its own under
// surfaces/ and is listed in one table.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/host.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo {
class App;
struct AppParts;
struct RgbaImage;
} // namespace zevo

namespace zevo::ui {
class Ctx;
}

namespace zevo::ui_shot {

// What a run was asked to show it in: the look and the language.
struct Look {
    std::optional<std::string> theme{};
    std::optional<std::string> language{};
};

// A surface being shown: one frame of the main window at a time, and its
// end (the program saves what it saves at exit).
class Session {
public:
    virtual ~Session() = default;
    virtual void frame(ui::Ctx& ctx) = 0;
    virtual void finish() {}
};

struct Surface {
    std::string_view name;
    ui::Vec2 default_size;
    // Runs on the settings folder: --settings, --theme and --lang go
    // through its config.json before it starts.
    bool uses_settings = false;
    ui::MainWindowSetup (*window)() = nullptr;
    std::unique_ptr<Session> (*start)(ui::Ctx& ctx, const Look& look) = nullptr;
};

// Every surface, in the order --list prints them.
std::span<const Surface> surfaces();
const Surface* find_surface(std::string_view name);

// The entries, one a file.
extern const Surface app_surface;
extern const Surface kit_ui_surface;
extern const Surface kit_shell_surface;
extern const Surface kit_ui5_surface;
extern const Surface kit_ui2_surface;
extern const Surface kit_ui5b_surface;
extern const Surface field_timezone_surface;
extern const Surface panel_stage_surface;
extern const Surface panel_sources_surface;
extern const Surface panel_strip_items_surface;
extern const Surface card_name_cards_surface;
extern const Surface card_scene_source_surface;
extern const Surface window_support_surface;
extern const Surface panel_notices_surface;
extern const Surface panel_layers_surface;
extern const Surface panel_border_card_surface;
extern const Surface panel_strip_surface;
extern const Surface card_transition_surface;
extern const Surface window_stream_surface;
extern const Surface window_switcher_surface;
extern const Surface window_remote_surface;
extern const Surface panel_remote_page_surface;
extern const Surface window_rename_surface;
extern const Surface window_new_scene_surface;
extern const Surface panel_sets_menu_surface;
extern const Surface card_general_surface;
extern const Surface window_tour_surface;
extern const Surface window_source_picker_surface;
extern const Surface window_icon_grid_surface;
extern const Surface panel_presets_surface;
extern const Surface panel_title_bar_surface;
extern const Surface window_sets_surface;
extern const Surface window_settings_surface;
extern const Surface window_rebind_surface;
extern const Surface panel_palette_surface;
extern const Surface window_tools_surface;
extern const Surface panel_rail_surface;
extern const Surface panel_inspector_surface;
extern const Surface window_outputs_surface;
extern const Surface dialog_stop_publishing_surface;
extern const Surface dialog_reinstall_surface;
extern const Surface dialog_delete_scene_surface;
extern const Surface dialog_delete_element_surface;
extern const Surface dialog_quit_surface;
extern const Surface dialog_update_ready_surface;
extern const Surface dialog_update_required_surface;
extern const Surface dialog_update_progress_surface;
extern const Surface window_template_surface;

// What every gallery entry shares: the program's fonts and style, the look
// asked for, frozen blinks, the language.
void prepare_gallery(ui::Ctx& ctx, const Look& look);
// The gallery's window: titled as the program, with a system frame.
ui::MainWindowSetup gallery_window();
// For the entries that draw a piece of the program (panel:, card:,
// window:, dialog:): an App made as the program makes it, on the App
// tests' fake outside parts, on the settings folder the run prepared
// (uses_settings), saving as the program does; its language is the
// settings' or the one asked for.
std::unique_ptr<App> gallery_app(ui::Ctx& ctx, const Look& look);
// The same, with the fakes changed first (display lists, clocks, ...).
std::unique_ptr<App> gallery_app(ui::Ctx& ctx, const Look& look,
                                 const std::function<void(AppParts&)>& adjust);
// A made-up output picture for the windows that show the live picture:
// colour bars over a dark-to-light ramp, told apart from the placeholder at
// a glance (the compositor's own picture of an empty scene is black).
std::shared_ptr<const RgbaImage> test_card_picture();
// The App's opener part keeping the last target it was handed in `opened`
// instead of opening it, for a surface to show.
void record_openings(AppParts& parts, std::shared_ptr<std::string> opened);
// The main window behind a window: the theme `mode` applied, and the App's
// status line with what the window handed to the desktop's opener
// ("Opened: …", when anything), in a central panel with the id `id`.
void status_backdrop(ui::Ctx& ctx, std::string_view id, int mode, const App& app, const std::string& opened);

} // namespace zevo::ui_shot
