// The steps of the per-frame pass that do not draw: the close guard, queued
// hotkey and remote work, the drawing room's requests, the 2-second check
// for unsaved changes and the status line's toasts.
#include "zevo-app/app/app_commands.hpp"
#include "zevo-app/app/app_stream_slot.hpp"
#include "zevo-app/app/stream_control.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/text.hpp"

#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zevo {

namespace {

// Whether `text` is `pattern` with its one "{}" filled in.
bool fills(std::string_view text, std::string_view pattern) {
    const std::size_t hole = pattern.find("{}");
    if (hole == std::string_view::npos)
        return text == pattern;
    const std::string_view head = pattern.substr(0, hole), tail = pattern.substr(hole + 2);
    // The length test keeps head and tail from sharing characters: for the pattern "ab{}ba", the
    // text "aba" has the right start and end but 3 characters where 4 are needed, so it does not
    // match. An empty filling matches.
    return text.size() >= head.size() + tail.size() && text.starts_with(head) && text.ends_with(tail);
}

// Statuses matched here stay in the status line but raise no toast; status_to_toast passes them in
// already trimmed.
bool starts_with_quiet_prefix(std::string_view text) {
    // A scene switch is written in the chosen language, so it is known by
    // its translated pattern.
    if (fills(text, i18n::tr(app_commands::switched_text)) ||
        fills(text, i18n::tr(app_commands::switched_annotations_off_text)))
        return true;
    return text.starts_with("Switched to") || text.starts_with("Moved") || text.starts_with("New scene");
}

} // namespace

void App::run_remote_command(const RemoteCommand& command) {
    app_commands::run_remote(*this, *state_, command);
}
void App::run_hotkey_action(const HotkeyAction& action) {
    app_commands::run_hotkey(*this, *state_, action);
}
RemoteSnapshot App::remote_snapshot() {
    return app_commands::snapshot(*this, *state_);
}

// The order matters: begin_pass clears close_allowed before guard_close may set it, and the two
// report steps write their status before status_to_toast, so their message can become a toast in
// the same pass.
void App::update(const UpdateInputs& in) {
    begin_pass();
    guard_close(in.close_requested, in.now);
    run_hotkey_actions();
    run_remote_commands();
    apply_chord(in.chord);
    run_drawing_page();
    report_recording_stop();
    report_file_errors();
    check_unsaved_changes(in.now);
    status_to_toast(in.now);
    expire_toast(in.now);
    // A stream whose every destination has ended stops here and says why.
    stream_ui::check_stream_end(*this);
}

void App::begin_pass() {
    State& s = *state_;
    // Goes before follow_install, which may ask backend_state: without the new frame, the cache
    // could answer with the last pass's result.
    s.backend_cache.next_frame();
    s.close_allowed = false;
    // The last pass's flag moves to the "was shown" field and the flag itself starts again at
    // false, so it must be set anew in each pass.
    s.camera_picture_was_shown = std::exchange(s.camera_picture_shown, false);
    s.follow_camera_demand();
    s.drawing_page_was_shown = std::exchange(s.drawing_page_shown, false);
    s.follow_drawing_page(*this);
    follow_install();
}

// A close passes at once when quitting was confirmed or there is no virtual camera, recording or
// stream to lose. Otherwise the first request opens the Quit question, and another less than 5
// seconds later is let through: asked at 0 s, a request at 3 s closes, while one at 6 s would ask
// again.
void App::guard_close(bool close_requested, Clock::time_point now) {
    State& s = *state_;
    if (!close_requested)
        return;
    bool needs_confirmation = false;
    if (!s.quit_confirmed) {
        auto& shared = *s.publisher->shared();
        bool recording = false;
        {
            std::lock_guard lock(shared.recorder_lock);
            recording = shared.recorder != nullptr;
        }
        needs_confirmation = s.virtual_camera.has_value() || recording || app_stream::active(*s.stream);
    }
    if (needs_confirmation &&
        (!s.last_close_request || now - *s.last_close_request >= std::chrono::seconds(5))) {
        s.last_close_request = now;
        s.pending_confirm = PendingConfirm{ConfirmKind::Quit, 0};
    } else {
        s.close_allowed = true;
    }
}

void App::run_hotkey_actions() {
    app_commands::hotkey_pass(*this, *state_);
}

void App::run_remote_commands() {
    app_commands::remote_pass(*this, *state_);
}

void App::apply_chord(const ChordPoll& chord) {
    app_commands::apply_chord(*this, *state_, chord);
}

void App::run_drawing_page() {
    app_commands::annotate_pass(*this, *state_);
}

void App::report_recording_stop() {
    auto& shared = *state_->publisher->shared();
    std::optional<std::string> notice;
    {
        std::lock_guard lock(shared.record_notice_lock);
        // Taking the notice out under the lock means it is reported once; the status text is built
        // after the lock is released.
        notice = std::exchange(shared.record_notice, std::nullopt);
    }
    if (notice)
        state_->status = i18n::tr_fill("Recording stopped: {}", *notice);
}

void App::report_file_errors() {
    const SharedScene scene = state_->publisher->scene_runtime();
    if (!scene)
        return;
    const std::vector<screen::LoadError> errors = scene->workers.new_load_errors();
    for (const screen::LoadError& error : errors)
        log::write("scene", "could not show " + error.path + ": " + error.error);
    // Every error goes to the log, but the status holds one message, so only the first file is
    // named there, without its folder.
    if (!errors.empty())
        state_->status = i18n::fill(
            i18n::tr("Could not show {}: {}"),
            {std::filesystem::path(errors.front().path).filename().string(), errors.front().error});
}

void App::check_unsaved_changes(Clock::time_point now) {
    State& s = *state_;
    if (now - s.last_change_check < std::chrono::seconds(2))
        return;
    s.last_change_check = now;
    // save_config keeps the hash of what it wrote, so a change already
    // saved is not written a second time here.
    if (settings_hash(s.config) != s.saved_hash)
        save_config();
}

void App::status_to_toast(Clock::time_point now) {
    State& s = *state_;
    if (s.status == s.status_seen)
        return;
    // Marked as seen before the filter, so a blank or quiet status is examined once. The same text
    // set again raises no second toast unless another status was seen in between.
    s.status_seen = s.status;
    const std::string_view trimmed = text::trim(s.status);
    if (!trimmed.empty() && !starts_with_quiet_prefix(trimmed))
        s.toast.emplace(std::string(trimmed), now);
}

const std::optional<std::pair<std::string, App::Clock::time_point>>&
App::expire_toast(Clock::time_point now) {
    State& s = *state_;
    // A toast raised at 10.0 s is still returned at 14.5 s and dropped by the first pass after
    // that.
    if (s.toast && now - s.toast->second > std::chrono::milliseconds(4500))
        s.toast.reset();
    return s.toast;
}

} // namespace zevo
