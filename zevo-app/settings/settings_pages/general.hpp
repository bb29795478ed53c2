// The sections of the settings' General page and its Updates card: the
// interface mode and language, the colour theme and the two comfort
// switches, the recordings folder and the two start-up switches, the way
// back into the setup guide, and the update check with its installer.
// Every control acts at once; none of them pushes an undo step or
// publishes the scene.
#pragma once

#include "zevo-app/net/update.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::settings_pages {

// ---- Interface -----------------------------------------------------------

// The "Mode" row while `suggested` (the frame's copy of the setting) is
// true, then the "Language" row.
void interface_page(bool suggested, App& app, ui::Ui& ui);
// Starter or Expert, through App::set_ui_mode.
void mode_switch(ui::Ui& ui, App& app);
// The language drop-down in a content column `column_width` wide and its
// popup "lang-pop"; a pick applies at once (see choose_language).
void language_dropdown(ui::Ui& ui, App& app, float column_width);
// The interface speaks `code` from this instant on, the code is stored and
// the settings saved; the current language included.
void choose_language(App& app, std::string_view code);

// ---- Comfort -------------------------------------------------------------

// The segments of the "Appearance" row: 0 Dark, 1 Light, 2 System. Only
// the exact texts "light" and "system" pick the last two.
std::uint8_t theme_choice(std::string_view theme);
// The text a pick stores: "dark", "light" or "system".
std::string_view theme_text(std::uint8_t choice);

// "Appearance", "Show advanced controls" and "Show help instantly".
void appearance_page(App& app, ui::Ui& ui);
void theme_switch(ui::Ui& ui, App& app);

// ---- Recordings & start-up -----------------------------------------------

// The file row's title: the folder's last component as it stands, or the
// translated "Videos" without a folder.
std::string recordings_folder_title(const std::optional<std::filesystem::path>& folder);

// "Recordings folder", "Start when you sign in" and "Go live when it opens".
void recordings_startup_page(App& app, ui::Ui& ui);
// The folder the recorder writes to and "Open", which hands it to the
// desktop without waiting.
void recordings_folder_row(ui::Ui& ui, App& app);

// ---- Setup ---------------------------------------------------------------

// "Setup guide" and "Setup steps".
void setup_guide_page(App& app, ui::Ui& ui);
// Opens the tour at its first page over the Scene page; saves nothing.
void run_setup_guide_button(ui::Ui& ui, App& app);
// Shows the setup steps again: the flag cleared, saved and told.
void show_setup_steps_button(ui::Ui& ui, App& app);

// ---- Updates -------------------------------------------------------------

// What the card shows under its two rows for one copy of the update
// state. Texts are translated; error texts and progress lines as they come.
struct UpdatesView {
    enum class Answer : std::uint8_t { None, UpToDate, Offer, Failed };
    Answer answer = Answer::None;
    // The offer's title and its manifest's notes (maybe empty), or the
    // failure line ("Could not check:", a space and the error).
    std::string title;
    std::string text;
    // The installer's newest line, when it wrote any.
    std::optional<std::string> progress;
    bool operator==(const UpdatesView&) const = default;
};
UpdatesView updates_view(const update::UpdateStatus& status, const std::vector<std::string>& progress);

// The version row with "Check now", the start-up check's switch, the
// latest answer (with "Download and install…" for an offer) and the
// installer's last line.
void updates_card(std::string_view version, App& app, ui::Ui& ui);
// "Check now" at the right end of the row's content column: `state` is
// replaced by a fresh check of `server_url`, whether the start-up check is
// on or off.
void check_now_button(ui::Ui& ui, std::string_view server_url, update::UpdateState& state);

} // namespace zevo::settings_pages
