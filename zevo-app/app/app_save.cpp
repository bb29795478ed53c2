// Saving the settings, undo and redo, and the message channels.
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/shell/i18n.hpp"

#include "zevo-core/config/file.hpp"
#include "zevo-core/config/migrate.hpp"
#include "zevo-core/config/text_file.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/settings_folder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zevo {

namespace {

void report_save_failure(App::State& s, const std::string& error) {
    s.status = i18n::tr_fill("Could not save settings: {}", error);
    s.save_error = error;
    if (s.save_failure_told)
        return;
    s.save_failure_told = true;
    const std::string english = "Could not save settings: " + error;
    std::fprintf(stderr, "%s\n", english.c_str());
    log::write("config", english);
}

} // namespace

void App::save_config() {
    State& s = *state_;
    auto saved = s.config.save();
    if (!saved) {
        report_save_failure(s, saved.error());
        return;
    }
    s.save_error.reset();
    // What was written is what the change check compares against; a failed
    // save keeps the old hash, so the check tries again.
    s.saved_hash = settings_hash(s.config);
}

void App::check_settings_folder() {
    if (auto writable = config::settings_folder_writable(); !writable)
        report_save_failure(*state_, writable.error());
}

void App::undo() {
    State& s = *state_;
    auto snapshot = s.undo.undo(s.config);
    if (!snapshot) {
        s.status = i18n::key("Nothing to undo.");
        return;
    }
    restore_snapshot(std::move(*snapshot));
    s.status = i18n::key("Undone.");
}

void App::redo() {
    State& s = *state_;
    auto snapshot = s.undo.redo(s.config);
    if (!snapshot) {
        s.status = i18n::key("Nothing to redo.");
        return;
    }
    restore_snapshot(std::move(*snapshot));
    s.status = i18n::key("Redone.");
}

bool App::can_undo() const {
    return state_->undo.undo_count() > 0;
}

bool App::can_redo() const {
    return state_->undo.redo_count() > 0;
}

std::size_t App::undo_count() const {
    return state_->undo.undo_count();
}

std::size_t App::redo_count() const {
    return state_->undo.redo_count();
}

void App::restore_snapshot(AppConfig snapshot) {
    State& s = *state_;
    // Interface preferences take no undo steps: the inspector's place and
    // sections, the mode and the rest stay as they are now.
    snapshot.ui = std::move(s.config.ui);
    s.config = std::move(snapshot);
    const std::size_t count = s.config.profiles.size();
    s.config.active_profile = std::min<std::uint64_t>(s.config.active_profile, count == 0 ? 0 : count - 1);
    s.editing.clear_for_restore();
    // The card being edited may be gone from the restored library.
    s.selected_lower_third.reset();
    // The camera thread holds its own copy of the chosen camera.
    if (s.camera)
        s.camera->select(s.config.source_camera_index);
    publish_scene();
    reregister_hotkeys();
}

void App::import_original_settings() {
    State& s = *state_;
    const Result<std::string> text = config::read_text_file(config::original_config_path());
    if (!text) {
        s.status = i18n::tr_fill("Could not read the original settings: {}", text.error());
        return;
    }
    // The import replaces parked sets, stream destinations and hotkeys too,
    // behind an undo step that lasts only while the program runs: a backup
    // on disk keeps them beyond that. Without one the import still goes on.
    if (const auto backup = config::backup_config(s.config); !backup)
        log::write("config", "no backup before the import of the original settings: " + backup.error());
    push_undo("import-v1");
    s.config = config::migrate_text(*text);
    const std::size_t count = s.config.profiles.size();
    s.config.active_profile = std::min<std::uint64_t>(s.config.active_profile, count == 0 ? 0 : count - 1);
    s.editing.clear_for_restore();
    s.editing.selected_source.reset();
    s.selected_lower_third.reset();
    // The camera thread holds its own copy of the chosen camera.
    if (s.camera)
        s.camera->select(s.config.source_camera_index);
    publish_scene();
    reregister_hotkeys();
    const std::size_t sources = s.config.sources.sources.size();
    // One whole sentence per singular and plural, for languages that word
    // them apart.
    const std::string_view imported =
        count == 1
            ? (sources == 1 ? i18n::tr("Imported {} scene and {} source from the original app. Its own "
                                       "settings were not touched.")
                            : i18n::tr("Imported {} scene and {} sources from the original app. Its own "
                                       "settings were not touched."))
            : (sources == 1 ? i18n::tr("Imported {} scenes and {} source from the original app. Its own "
                                       "settings were not touched.")
                            : i18n::tr("Imported {} scenes and {} sources from the original app. Its own "
                                       "settings were not touched."));
    s.status = i18n::fill(imported, {std::to_string(count), std::to_string(sources)});
}

void App::toast(std::string text) {
    state_->toast.emplace(std::move(text), now());
}

void App::set_dialog_error(std::string text) {
    state_->dialog_feedback = DialogFeedback{true, std::move(text)};
}
void App::set_dialog_done(std::string text) {
    state_->dialog_feedback = DialogFeedback{false, std::move(text)};
}
void App::clear_dialog_feedback() {
    state_->dialog_feedback.reset();
}

namespace {
constexpr int item_layer = 2;
constexpr int item_border = 3;
} // namespace

std::optional<bool> App::item_visibility(int kind, std::uint64_t id) const {
    const Profile& scene = state_->config.active_profile_ref();
    if (kind == item_layer) {
        for (const Layer& layer : scene.layers)
            if (layer.id == id)
                return layer.enabled;
        return std::nullopt;
    }
    if (kind == item_border)
        return scene.border.enabled;
    return std::nullopt;
}

void App::set_item_visibility(int kind, std::uint64_t id, bool on) {
    State& s = *state_;
    s.undo.push("show-hide", s.config);
    Profile& scene = s.config.active_profile_mut();
    if (kind == item_layer) {
        for (Layer& layer : scene.layers)
            if (layer.id == id) {
                layer.enabled = on;
                break;
            }
    } else if (kind == item_border) {
        scene.border.enabled = on;
    }
    publish_scene();
}

void App::dismiss_dll_crash() {
    State& s = *state_;
    auto file = std::exchange(s.pending_dll_crash, std::nullopt);
    if (!file)
        return;
    std::filesystem::path path(*file);
    std::filesystem::path seen = path;
    seen.replace_extension("txt.seen");
    std::error_code ignored;
    std::filesystem::rename(path, seen, ignored);
}

namespace ui {
std::string count_noun(std::uint64_t n, std::string_view singular, std::string_view plural) {
    return fmt::format("{} {}", n, n == 1 ? singular : plural);
}
} // namespace ui

} // namespace zevo
