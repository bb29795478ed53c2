// The steps of the per-frame pass that do not draw: the close guard, queued
// hotkey and remote work, the drawing room's requests, the 2-second check
// for unsaved changes and the status line's toasts.
#include "zevo-app/app/app_commands.hpp"
#include "zevo-app/app/app_stream_slot.hpp"
#include "zevo-app/app/stream_control.hpp"
#include "zevo-base/json/hash.hpp"
#include "zevo-core/text.hpp"

#include <mutex>
#include <optional>
#include <utility>

namespace zevo {

namespace {

bool starts_with_quiet_prefix(std::string_view text) {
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

void App::update(const UpdateInputs& in) {
    State& s = *state_;
    s.backend_cache.next_frame();
    s.close_allowed = false;
    if (in.close_requested) {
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
            (!s.last_close_request || in.now - *s.last_close_request >= std::chrono::seconds(5))) {
            s.last_close_request = in.now;
            s.quit_dialog_open = true;
        } else {
            s.close_allowed = true;
        }
    }

    app_commands::hotkey_pass(*this, s);
    app_commands::remote_pass(*this, s);
    app_commands::apply_chord(*this, s, in.chord);
    app_commands::annotate_pass(*this, s);

    // A recording the render thread had to end (a write failed, say the
    // disk is full) is told on the status line.
    {
        auto& shared = *s.publisher->shared();
        std::optional<std::string> notice;
        {
            std::lock_guard lock(shared.record_notice_lock);
            notice = std::exchange(shared.record_notice, std::nullopt);
        }
        if (notice)
            s.status = "Recording stopped: " + *notice;
    }

    if (in.now - s.last_change_check >= std::chrono::seconds(2)) {
        s.last_change_check = in.now;
        std::string bytes;
        bytes.reserve(128);
        s.config.serialize_compact(bytes);
        const std::uint64_t hash = json::settings_hash(bytes);
        // A failed save keeps the old hash, so the next check tries again
        // instead of losing the change until the next edit.
        if (hash != s.saved_hash) {
            save_config();
            if (!s.save_error)
                s.saved_hash = hash;
        }
    }

    if (s.status != s.status_seen) {
        s.status_seen = s.status;
        const std::string_view trimmed = text::trim(s.status);
        if (!trimmed.empty() && !starts_with_quiet_prefix(trimmed))
            s.toast.emplace(std::string(trimmed), in.now);
    }
    if (s.toast && in.now - s.toast->second > std::chrono::milliseconds(4500))
        s.toast.reset();

    // A stream whose every destination has ended stops here and says why.
    stream_ui::check_stream_end(*this);
}

} // namespace zevo
