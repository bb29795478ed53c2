// The steps of the per-frame pass that do not draw: the close guard, queued
// hotkey and remote work, the drawing room's requests, the 2-second check
// for unsaved changes and the status line's toasts.
#include "zevo-app/app/app_commands.hpp"
#include "zevo-app/app/app_stream_slot.hpp"
#include "zevo-app/app/stream_ui.hpp"
#include "zevo-core/text.hpp"

#include <bit>
#include <mutex>
#include <optional>
#include <utility>

namespace zevo {

namespace {

struct SipState {
    std::uint64_t v0 = 0x736f6d6570736575ULL;
    std::uint64_t v1 = 0x646f72616e646f6dULL;
    std::uint64_t v2 = 0x6c7967656e657261ULL;
    std::uint64_t v3 = 0x7465646279746573ULL;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    void block(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

bool starts_with_quiet_prefix(std::string_view text) {
    return text.starts_with("Switched to") || text.starts_with("Moved") || text.starts_with("New scene");
}

} // namespace

std::uint64_t app_commands::settings_hash(std::string_view bytes) {
    // The keys are 0, so the initial state is the bare constants.
    SipState st;
    const std::uint64_t length = bytes.size() + 1;
    std::uint64_t word = 0;
    int filled = 0;
    auto feed = [&](unsigned char byte) {
        word |= std::uint64_t{byte} << (8 * filled);
        if (++filled == 8) {
            st.block(word);
            word = 0;
            filled = 0;
        }
    };
    for (char c : bytes)
        feed(static_cast<unsigned char>(c));
    feed(0xFF);
    st.block(word | (length << 56));
    st.v2 ^= 0xFF;
    st.round();
    st.round();
    st.round();
    return st.v0 ^ st.v1 ^ st.v2 ^ st.v3;
}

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
            needs_confirmation = s.virtual_camera.has_value() || recording || app_stream::active(shared);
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
    app_commands::capture_chord(*this, s, in);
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
        const std::uint64_t hash = app_commands::settings_hash(bytes);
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
