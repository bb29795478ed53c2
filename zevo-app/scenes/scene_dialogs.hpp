// The scene windows the strip's menu and its New scene button open, and
// the commands behind them: duplicating a scene, the Rename scene window,
// and the New scene window with its six starting looks, the copy of the
// active scene and, for a blank set, the import of the earlier edition's
// settings. Each window's host draws it over a dimmed backdrop while its
// App fields say so and carries the choice out after drawing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zevo {
class App;
}

namespace zevo::theme {
struct Theme;
}

namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::scene_dialogs {

// A full copy of scene `index` (its own key and tab colour included) under
// a name no other scene has, appended and made active without a
// transition; one undo step brings the scene list and the earlier active
// scene back. An index past the scene list does nothing.
void duplicate_scene(App& app, std::size_t index);

// Rename scene

// Gives scene `index` the trimmed `text` as its name. Empty, unchanged or a
// scene that is gone: nothing at all. Otherwise a name another scene has
// becomes "{} (2)", "{} (3)", … (exact comparison), and one undo step
// "rename-scene" brings the old name back.
void rename_scene(App& app, std::size_t index, std::string_view text);

// The window's body, `width` wide: the title, the name field (which takes
// the keyboard focus and submits on Enter) and, from the right, "Rename"
// and "Cancel".
void rename_window(ui::Ui& ui, float width, const theme::Theme& theme, std::string& text, bool& submit,
                   bool& cancel);

// While app.panels().rename_scene_text is present, once per frame: the
// window over a backdrop; Escape or "Cancel" closes it, "Rename" or Enter
// renames (submit wins over cancel). A scene that is gone closes it.
void show_rename(App& app, ui::Ctx& ctx);

// New scene

// The sentinel of app.panels().new_scene_look: no look chosen.
inline constexpr std::uint8_t no_look = 6;

// Adds the scene of starting look `look` (0 to 5) with its sources and
// name card, makes it active with nothing selected, hands it over, and
// registers the keys; one undo step "new-scene". The status line reads
// "Made “{}”." or, with an empty split box, asks to fill the boxes.
void add_scene_from_template(App& app, std::uint8_t look);

// What "Add scene" does: a copy of the active scene when chosen (not in a
// blank set), else the chosen look; a blank set then keeps only the new
// scene, active. The thumbnails are emptied either way.
void add_new_scene(App& app, bool blank);

// Opens the New scene window once per run, by itself, while the tour is
// hidden and the set in use is blank. The update pass calls it each frame.
void offer_new_scene(App& app);

// The window's body, 860 wide: header ("New scene", or "Start “{set}”" for
// a blank set), the looks, the copy card and the footer's buttons. The
// header's close and "Cancel" or "Start empty" set `close`, "Add scene"
// `add`, the import button `import`.
void new_scene_window(ui::Ui& ui, const theme::Theme& theme, bool blank, const std::string& set_name,
                      bool& close, App& app, bool& add, bool& import);

// The middle of the window: the introduction, the two rows of starting
// looks and, when the set is not blank, the copy card.
void preset_row(ui::Ui& ui, bool blank, const std::string& set_name, const theme::Theme& theme, App& app);

// "Copy this scene", with the active scene's thumbnail when it has one;
// nothing for a blank set. A click chooses the copy and keeps the look.
void copy_scene_card(ui::Ui& ui, bool blank, App& app, float card_width);

// The footer, from the right: "Add scene", then "Cancel" ("Start empty"
// for a blank set) and, for a blank set whose earlier edition's settings
// file exists, the import.
void add_scene_dialog(ui::Ui& ui, bool& add, bool blank, bool& close, bool& import);

// While app.panels().new_scene_open is set, once per frame: the window
// over a backdrop, then Escape (closes and adds nothing), Add, Import or
// close, in that order; each closes the window.
void show_new_scene(App& app, ui::Ctx& ctx);

} // namespace zevo::scene_dialogs
