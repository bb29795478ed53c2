// The settings window: a fixed 1080 x 760 panel over a backdrop on the main
// window, with a header, a sidebar (the search, the categories the
// interface mode allows and a note about the mode), a scrolling page body
// and a footer telling whether the last save worked. Every control saves
// its change at once, so "Done", the close button and Escape only hide it.
// The page the window shows, the search text and the hint left by a chosen
// result live in the App's panel state and survive closing it.
#pragma once

#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/ui/id.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::settings {

// The sidebar's categories, in its order; four of them only in Expert mode.
enum class SettingsCategory : std::uint8_t { Scene, Break, NameCards, CameraSound, Shortcuts, General };
inline constexpr std::size_t CATEGORY_COUNT = 6;

// The category that shows `page`: Quick Start, Presets, Remote Control and
// Help are all under General.
SettingsCategory category_of(SettingsPage page);
// The page stored when the sidebar chooses `category` (General stores Help).
SettingsPage first_page_of(SettingsCategory category);
// Break, Name cards, Camera & sound and Shortcuts.
bool is_expert_only(SettingsCategory category);
// The English name of the category ("Camera & sound") and of a page
// ("Name cards"), for translating where shown.
std::string_view category_name(SettingsCategory category);
std::string_view page_name(SettingsPage page);

// The id the window's own widgets start from: "settings-close" and
// "nav-switch-expert" are under it.
ui::Id window_id();

// What the host hands the window for one frame.
struct SettingsWindowInputs {
    bool expert = false;
    SettingsCategory category = SettingsCategory::Scene;
    // The opacity of the Expert-only rows (they fade in after a switch).
    float reveal = 1.0f;
};

// What the window asked for in the frame.
struct SettingsWindowOutput {
    bool close = false;
    std::optional<SettingsCategory> chosen{};
};

// The window's contents, 1080 x 760 from the top left of `ui`: header,
// sidebar, body and footer. Ctrl+F shows the search and focuses its field.
SettingsWindowOutput settings_window(ui::Ui& ui, App& app, const SettingsWindowInputs& in);

// The body of the current category at the body's content width: the page
// header, in the compact style with 8 points between items, the kit's
// settings-layout marker set for the page and cleared after it.
void page_body_host(ui::Ui& ui, App& app, SettingsCategory category);

// The page header: the title (with the active scene's name on Scene), the
// category's description and, while a search result left one, the hint
// "Look under “section”" with "Got it", which clears it.
void page_header(App& app, ui::Ui& ui, SettingsCategory category);

// Once a frame while the window is open: an Expert-only page in Starter
// mode falls back to Scene with a toast (not one a button opened the window
// on, `open_page`), then the backdrop (whose clicks do
// nothing), the window centred on the main window, the category the
// sidebar chose (which clears the hint) and the close. Escape closes it
// through the toolkit's Escape order, so a key capture, a focused field
// that takes the press, a popup or a window above takes it first; not
// while a confirmation waits.
void show(App& app, ui::Ctx& ctx);

} // namespace zevo::settings
