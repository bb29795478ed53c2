// What the Scene sets window's actions do to the App: the set operations of
// the settings, the file dialogs, saving, undo steps and the result line.
#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/presets_ui.hpp"
#include "zevo-app/scenes/sets_ui.hpp"
#include "zevo-app/scenes/sets_window.hpp"
#include "zevo-app/scenes/strip.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/presets.hpp"
#include "zevo-core/config/scene_sets.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>

namespace zevo::sets_ui {

namespace {

std::string scenes(std::size_t n) {
    return ui::count_noun(n, "scene", "scenes");
}
std::string sources(std::size_t n) {
    return ui::count_noun(n, "source", "sources");
}

// Carries out each kind of action; one App, one action.
struct Carrier {
    App& app;

    PanelState& panels() const { return app.panels(); }
    // A dialog that cannot be shown, or a name that cannot be used, is told
    // in the window.
    file_dialogs::StatusSetter dialog_error() const {
        return [this](std::string text) { app.set_dialog_error(std::move(text)); };
    }

    void operator()(const action::Switch& a) const {
        switch_set_if_other(app, a.name);
        app.clear_dialog_feedback();
    }

    // No undo step: the order of the list is the user's view of it.
    void operator()(const action::Move& a) const {
        SceneSets::reorder(app.config_mut(), a.from, a.to);
        app.save_config();
    }

    void operator()(const action::StartRename& a) const {
        panels().sets_delete_pending.reset();
        panels().sets_renaming = PanelState::SetRename{a.name, a.name};
    }

    void operator()(const action::CommitRename&) const {
        std::optional<PanelState::SetRename> renaming = std::exchange(panels().sets_renaming, std::nullopt);
        if (!renaming)
            return;
        const Result<std::string> renamed =
            SceneSets::rename_set(app.config_mut(), renaming->set, renaming->text);
        if (!renamed) {
            // The field stays open with the text as typed, to be put right.
            panels().sets_renaming = std::move(renaming);
            app.set_dialog_error(renamed.error());
            return;
        }
        app.save_config();
        app.set_dialog_done(i18n::tr_fill("Renamed to “{}”.", *renamed));
    }

    void operator()(const action::CancelRename&) const { panels().sets_renaming.reset(); }

    void operator()(const action::Duplicate& a) const {
        const Result<std::string> copy = SceneSets::duplicate_set(app.config_mut(), a.name);
        if (!copy) {
            app.set_dialog_error(copy.error());
            return;
        }
        app.save_config();
        app.set_dialog_done(i18n::tr_fill("Made “{}”.", *copy));
    }

    void operator()(const action::Export& a) const {
        const Result<Preset> set = SceneSets::set_contents(app.config(), a.name);
        if (!set) {
            app.set_dialog_error(set.error());
            return;
        }
        if (!presets_ui::export_to_picked_file(app, *set, "Scene set", dialog_error()))
            return;
        app.set_dialog_done(
            fmt::format("Exported “{}”: {}, {}, {}.", a.name, scenes(set->scenes.size()),
                        sources(set->sources.sources.size()),
                        ui::count_noun(set->lower_thirds.cards.size(), "name card", "name cards")));
    }

    void operator()(const action::AskDelete& a) const {
        panels().sets_renaming.reset();
        panels().sets_delete_pending = a.name;
    }

    void operator()(const action::Delete& a) const {
        panels().sets_delete_pending.reset();
        // Taken even when the delete is then refused; a backup that fails
        // does not stop the delete, it only goes unmentioned.
        const bool backed_up = config::backup_config(app.config()).has_value();
        const bool in_use = a.name == SceneSets::active_name(app.config());
        const AppConfig before = app.config();
        if (const Result<void> deleted = SceneSets::delete_set(app.config_mut(), a.name); !deleted) {
            app.set_dialog_error(deleted.error());
            return;
        }
        if (in_use) {
            // Another set is live now: nothing selected may point into the
            // deleted one. Publishing saves.
            forget_selection(app);
            app.publish_scene();
            app.reregister_hotkeys();
        } else {
            app.save_config();
        }
        app.push_undo("delete-set", before);
        app.set_dialog_done(
            fmt::format("Deleted “{}”.{}", a.name, backed_up ? " A backup was taken first." : ""));
    }

    void operator()(const action::CancelDelete&) const { panels().sets_delete_pending.reset(); }

    void operator()(const action::Create&) const {
        if (text::trim(panels().sets_new_name).empty())
            return;
        const std::string typed = std::exchange(panels().sets_new_name, std::string());
        const std::string name = SceneSets::create_set(app.config_mut(), typed, panels().sets_copy_current);
        app.save_config();
        close_sets_window(app);
        // A new empty set is blank, so its New scene window opens.
        switch_set_if_other(app, name);
    }

    void operator()(const action::Import&) const {
        const std::optional<std::string> path =
            file_dialogs::pick_file(app.file_dialog(), "Scene set", {"json"}, std::nullopt, dialog_error());
        if (!path)
            return;
        Result<Preset> preset = presets::read_scene_file(*path);
        if (!preset) {
            app.set_dialog_error(fmt::format("Could not read that file: {}", preset.error()));
            return;
        }
        const std::size_t missing = presets::missing_files(*preset).size();
        const std::size_t source_count = preset->sources.sources.size();
        const std::string name = SceneSets::import_set(app.config_mut(), std::move(*preset));
        app.save_config();
        const std::string missing_note =
            missing == 0 ? std::string() : fmt::format(" {} of its files are not on this computer.", missing);
        app.set_dialog_done(fmt::format("Imported “{}”: {}, {}. Click its name to switch to it.{}", name,
                                        scenes(SceneSets::scene_count(app.config(), name).value_or(0)),
                                        sources(source_count), missing_note));
    }

    void operator()(const action::AddScenes&) const {
        const std::optional<std::string> path =
            file_dialogs::pick_file(app.file_dialog(), "Scenes", {"json"}, std::nullopt, dialog_error());
        if (!path)
            return;
        const bool loaded = presets_ui::load_preset(app, *path, true);
        strip::clear_thumbnails(app);
        // The load tells in the status line; a file it could not read is an
        // error here too.
        if (loaded)
            app.set_dialog_done(app.status());
        else
            app.set_dialog_error(app.status());
    }
};

} // namespace

SetsWindowFrame gather(App& app) {
    SetsWindowFrame frame;
    const AppConfig& config = app.config();
    frame.names = SceneSets::ordered_names(config);
    frame.active = SceneSets::active_name(config);
    for (const std::string& name : frame.names)
        frame.counts.push_back(SceneSets::scene_count(config, name).value_or(0));
    if (const std::optional<App::DialogFeedback>& feedback = app.dialog_feedback())
        frame.message = SetsWindowFrame::Message{!feedback->error, feedback->text};
    frame.state = &app.panels();
    return frame;
}

void carry_out(App& app, const SetsAction& action) {
    std::visit(Carrier{app}, action);
}

void close_sets_window(App& app) {
    PanelState& panels = app.panels();
    panels.sets_window_open = false;
    panels.sets_renaming.reset();
    panels.sets_delete_pending.reset();
    app.clear_dialog_feedback();
}

} // namespace zevo::sets_ui
