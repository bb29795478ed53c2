/*
 * Draws the rows of the General settings anew in each frame and acts on a click while the row is
 * being drawn. A setting is read from app.config() into a local value, handed to a widget, and
 * written back through config_mut() when the widget reports a change; save_config() comes after
 * the write, so the file gets the new value. Three things take another way: the mode goes through
 * App::set_ui_mode, the sign-in start lives in the autostart entry, and the setup guide button
 * changes App's panel state. Nothing is kept here between frames.
 */
#include "zevo-app/settings/settings_pages/general.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/guide_support_card.hpp"
#include "zevo-app/settings/settings_pages/metrics.hpp"
#include "zevo-app/settings/wizard/tour_state.hpp"
#include "zevo-app/shell/autostart.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/tagged_row.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/settings_pieces.hpp"
#include "zevo-core/config/app_config.hpp"

#include <array>

namespace zevo::settings_pages {

namespace {

// The caps of the rows' content columns.
constexpr float mode_cap = 300;
constexpr float language_cap = 340;
constexpr float setup_cap = 170;

// A switch row bound to a setting: a flip stores the value and saves.
void saved_toggle(ui::Ui& ui, App& app, std::string_view label, std::string_view help,
                  bool AppConfig::*field) {
    // The widget gets a local copy, so the config stays untouched until a change is reported.
    bool value = app.config().*field;
    // The label and help arrive as untranslated keys and are looked up here in each frame. Callers
    // pass i18n::key, not i18n::tr, or the text would be looked up twice.
    if (!ui2_widgets::toggle_row(ui, i18n::tr(label), i18n::tr(help), value).changed)
        return;
    app.config_mut().*field = value;
    app.save_config();
}

} // namespace

// ---- Interface -----------------------------------------------------------

void interface_page(bool suggested, App& app, ui::Ui& ui) {
    if (suggested)
        mode_switch(ui, app);
    // The drop-down needs its width as a number, so the column is worked out before the row is
    // drawn. It must use the same cap as the card_row call below, or the menu and its column would
    // differ in width.
    const float column = ui2_widgets::card_row_columns(ui.available_size().x, language_cap).control_w;
    ui2_widgets::card_row(ui, i18n::tr("Language"),
                          i18n::tr("Menus, buttons and the Guide. Applies straight away."), language_cap,
                          [&](ui::Ui& cell) { language_dropdown(cell, app, column); });
}

void mode_switch(ui::Ui& ui, App& app) {
    // tagged_row takes no cap argument, so the cap reaches it through this scoped marker. It has
    // to stay a named local: an unnamed temporary would end with this statement, before the row is
    // drawn.
    const ui5::MarkerScope<float> cap(ui2_widgets::CONTROL_COLUMN_CAP, mode_cap);
    ui2_widgets::tagged_row(
        ui, i18n::tr("Mode"), i18n::tr("Suggested"), ui2_widgets::field_label_width,
        [&](ui::Ui& cell) {
            const std::array options = {
                ui2_widgets::SegmentOption{0, i18n::tr("Starter")},
                ui2_widgets::SegmentOption{1, i18n::tr("Expert")},
            };
            // A stored mode that does not read as Expert shows Starter, so the value is 0 or 1 and
            // always matches a segment.
            std::uint8_t value = config::ui_mode(app.config().ui.mode) == UiMode::Expert ? 1 : 0;
            // The mode in force changes and saves nothing (App::set_ui_mode).
            if (ui2_widgets::segmented_click(cell, value, options))
                app.set_ui_mode(value == 1);
        },
        i18n::tr("Starter shows the essentials. Expert adds every control in its usual place — nothing "
                 "moves."));
}

void language_dropdown(ui::Ui& ui, App& app, float column_width) {
    // The menu is told the current language by index but hands back a code; choose_language turns
    // that code into an index again.
    ui5::language_menu(ui, column_width, i18n::LANGUAGE.load(),
                       [&app](std::string_view code) { choose_language(app, code); });
}

void choose_language(App& app, std::string_view code) {
    // The running index changes first, so text translated later in this same frame is already in
    // the new language. The settings keep the code, not the index.
    i18n::LANGUAGE.store(i18n::language_index(code));
    app.config_mut().language = std::string(code);
    app.save_config();
}

// ---- Comfort -------------------------------------------------------------

std::uint8_t theme_choice(std::string_view theme) {
    // The segment number is the enum's own value, so UiTheme must keep Dark 0, Light 1 and System
    // 2 to match the options in theme_switch.
    return static_cast<std::uint8_t>(config::ui_theme(theme));
}

std::string_view theme_text(std::uint8_t choice) {
    // There is no default case: a number that matches no theme, say 7, passes through the switch
    // and gives "dark" as well.
    switch (static_cast<UiTheme>(choice)) {
    case UiTheme::Light:
        return "light";
    case UiTheme::System:
        return "system";
    case UiTheme::Dark:
        break;
    }
    return "dark";
}

void appearance_page(App& app, ui::Ui& ui) {
    ui2_widgets::card_row(ui, i18n::tr("Appearance"), "", std::nullopt,
                          [&](ui::Ui& cell) { theme_switch(cell, app); });
    saved_toggle(ui, app, i18n::key("Show advanced controls"),
                 i18n::key("Off keeps the settings to what most people need. On adds the fine detail: "
                           "per-bar colours, slat counts, match tolerances, offsets."),
                 &AppConfig::advanced);
    saved_toggle(ui, app, i18n::key("Show help instantly"),
                 i18n::key("Every control explains itself when you point at it. This removes the short "
                           "pause before that help appears."),
                 &AppConfig::explain);
}

void theme_switch(ui::Ui& ui, App& app) {
    const std::array options = {
        ui2_widgets::SegmentOption{0, i18n::tr("Dark")},
        ui2_widgets::SegmentOption{1, i18n::tr("Light")},
        ui2_widgets::SegmentOption{2, i18n::tr("System")},
    };
    std::uint8_t value = theme_choice(app.config().ui.theme);
    // Every pick writes its text, the one shown included: "Light" on disk
    // shows Dark, and picking Dark then stores "dark".
    if (!ui2_widgets::segmented_click(ui, value, options))
        return;
    app.config_mut().ui.theme = std::string(theme_text(value));
    app.save_config();
}

// ---- Recordings & start-up -----------------------------------------------

std::string recordings_folder_title(const std::optional<std::filesystem::path>& folder) {
    if (!folder)
        return std::string(i18n::tr("Videos"));
    // "/home/a/Videos/" ends in an empty component: the one before counts.
    const std::filesystem::path plain = folder->has_filename() ? *folder : folder->parent_path();
    // "/home/a/Videos/" has become "/home/a/Videos" and gives "Videos". The root "/" has no last
    // component even after parent_path, so its whole text is the title instead of an empty one.
    return plain.has_filename() ? plain.filename().string() : plain.string();
}

void recordings_startup_page(App& app, ui::Ui& ui) {
    ui2_widgets::card_row(ui, i18n::tr("Recordings folder"),
                          i18n::tr("Each recording is a dated MP4 in here"), std::nullopt,
                          [&](ui::Ui& cell) { recordings_folder_row(cell, app); });
    // The entry file is asked for in every frame: a file check, so an entry
    // removed behind the program's back shows off at once.
    bool autostart_on = autostart::query();
    // The entry itself is the state, so there is no config field to write or save. Should the
    // change not take hold, the next frame's query shows the switch as it really is.
    if (ui2_widgets::toggle_row(
            ui, i18n::tr("Start when you sign in"),
            i18n::tr("Launches Zevo Studio when you sign in, so the camera is ready before your first call"),
            autostart_on)
            .changed)
        autostart::set(autostart_on);
    // The flip stores the flag and no more; neither turning it on nor off touches the camera at
    // that moment.
    saved_toggle(ui, app, i18n::key("Go live when it opens"),
                 i18n::key("Starts the camera straight away, as it was when the app last closed"),
                 &AppConfig::camera_running);
}

void recordings_folder_row(ui::Ui& ui, App& app) {
    const std::optional<std::filesystem::path> folder = app.recording_folder();
    const std::string title = recordings_folder_title(folder);
    const std::string note = folder ? folder->string() : std::string();
    // The row is called before the folder is tested, so it is drawn without a folder too and a
    // click then does nothing. Past this line the folder is set and can be dereferenced.
    if (!ui5::file_pick_row(ui, "folder", title, note, i18n::tr("Open")) || !folder)
        return;
    // A folder that is missing or will not open is the desktop's to report.
    (void)app.open_with_shell(folder->string());
}

// ---- Setup ---------------------------------------------------------------

void setup_guide_page(App& app, ui::Ui& ui) {
    ui2_widgets::card_row(ui, i18n::tr("Setup guide"),
                          i18n::tr("Walks through choosing a camera, a look, a name, and going live"),
                          setup_cap, [&](ui::Ui& cell) { run_setup_guide_button(cell, app); });
    ui2_widgets::card_row(ui, i18n::tr("Setup steps"), i18n::tr("Un-hides the checklist in the welcome tour"),
                          setup_cap, [&](ui::Ui& cell) { show_setup_steps_button(cell, app); });
}

void run_setup_guide_button(ui::Ui& ui, App& app) {
    at_right_end(ui, [&](ui::Ui& end) {
        if (!ui5::button(end, i18n::tr("Run the setup guide"), ui5::ButtonKind::Secondary, button_height)
                 .clicked)
            return;
        // The panel state holds the tour step as a plain byte, hence the cast. The page is
        // switched along with it, so the tour does not open over General.
        app.panels().tour_step = static_cast<std::uint8_t>(wizard::TourStep::Welcome);
        app.panels().settings_page = SettingsPage::Scene;
    });
}

void show_setup_steps_button(ui::Ui& ui, App& app) {
    at_right_end(ui, [&](ui::Ui& end) {
        if (!ui5::button(end, i18n::tr("Show them again"), ui5::ButtonKind::Secondary, button_height).clicked)
            return;
        app.config_mut().setup_dismissed = false;
        app.save_config();
        // The message is translated at the click and handed over as finished text, so a later
        // change of language does not translate it again.
        app.set_status(std::string(i18n::tr("Setup steps are back in the welcome tour.")));
    });
}

} // namespace zevo::settings_pages
