// The application object's fields, shared by the files of its command
// groups. The order of the resource-owning members is the order in which
// they are released when the App goes.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/capture/camera.hpp"
#include "zevo-app/capture/screen.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/virtual_camera.hpp"
#include "zevo-app/media/music.hpp"
#include "zevo-app/net/room_control.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/net/update.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/remote/server.hpp"
#include "zevo-app/shell/hotkeys.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-app/shell/undo.hpp"
#include "zevo-core/config/app_config.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zevo {

// Inverts a flag the render thread reads in one atomic step, so that two
// flips in one frame cancel out; the value before.
inline bool flip(std::atomic<bool>& flag) {
    bool old = flag.load();
    while (!flag.compare_exchange_weak(old, !old)) {
    }
    return old;
}

// The settings' compact JSON form hashed as the change check compares it.
inline std::uint64_t settings_hash(const AppConfig& config) {
    return config.compact_hash();
}

struct App::State {
    // First, so that they go last: the watchdog (started by on_exit) watches
    // the whole release below, and the reaper gives the threads handed to it
    // (the camera's) its bounded wait once everything else has gone.
    std::jthread exit_watchdog;
    threads::Reaper reaper;
    AppParts parts;
    AppConfig config;
    std::vector<capture::CameraEntry> cameras;
    std::unique_ptr<capture::CameraWorker> camera;
    // The streaming window's session slot, which the publisher feeds.
    std::shared_ptr<StreamSlot> stream;
    std::unique_ptr<Publisher> publisher;
    std::shared_ptr<SharedFrame> shared_frame;
    std::optional<hotkeys::HotkeyThread> hotkeys;
    std::shared_ptr<MusicPlayer> music = std::make_shared<MusicPlayer>();
    std::vector<std::pair<std::string, std::string>> installed_fonts;
    std::vector<OutputDevice> audio_outputs;
    std::vector<screen::DisplayInfo> displays;
    std::vector<window_capture::WindowInfo> windows;
    CanvasEditing editing;
    UndoStack undo;
    update::UpdateState update_state = update::UpdateState::make();
    support::SupportState support = support::SupportState::make();
    std::optional<std::string> save_error;
    // A failing save is told on standard error and in the log only once.
    bool save_failure_told = false;
    std::optional<std::string> pending_dll_crash;
    std::string status;
    std::optional<VirtualCamera> virtual_camera;
    std::unique_ptr<remote::RemoteServer> remote;
    std::optional<control::AnnotateControl> annotate_control;
    std::optional<std::pair<std::string, Clock::time_point>> toast;
    std::optional<DialogFeedback> dialog_feedback;
    // The streaming window, and the last reason a stream failed to start or
    // ended by itself, shown at its bottom.
    bool stream_window_open = false;
    std::optional<std::string> stream_error;
    // The scene editors' selections (cleared by an undo or redo restore).
    bool sources_open = false;
    std::optional<std::uint64_t> selected_lower_third;
    // The stage is in a window of its own; the number of the shared
    // texture that holds the latest preview picture (none before the first).
    bool canvas_floating = false;
    std::optional<std::uint64_t> preview_texture;
    // The inspector in its "Parameters" window, and that window sized once.
    bool parameters_floating = false;
    bool parameters_sized = false;
    // The weather layer's place search, lent to the inspector each frame.
    weather::PlaceSearchState place_search;
    PanelState panels;
    // When the Starter | Expert mode last changed.
    std::optional<Clock::time_point> mode_switched_at;

    std::string status_seen;
    Clock::time_point last_change_check = Clock::now();
    std::uint64_t saved_hash = 0;
    bool mic_muted = false;
    bool backend_installed = false;
    // The camera backend's install state, worked out at most once a frame.
    backend::StateCache backend_cache;
    // The install or uninstall started here whose outcome is still awaited.
    std::optional<backend::InstallWatch> install_watch;
    std::optional<RebindTarget> rebind_target;
    std::vector<hotkeys::Failure> hotkey_failures;
    // The confirmation dialog that is open.
    std::optional<PendingConfirm> pending_confirm;
    bool quit_confirmed = false;
    bool close_allowed = false;
    std::optional<Clock::time_point> last_close_request;
    Clock::time_point lists_refreshed = Clock::now();
    // The interface showed the camera's own picture in this pass, and in
    // the one before.
    bool camera_picture_shown = false;
    bool camera_picture_was_shown = false;
    // The same for the drawing page's card, and whether the publisher was
    // last given the drawing page's overlay page to run.
    bool drawing_page_shown = false;
    bool drawing_page_was_shown = false;
    bool overlay_page_running = false;

    // Hands the hotkey thread (or the parts' stand-in) a new binding list.
    void send_bindings(std::vector<HotkeyBinding> bindings) {
        if (parts.hotkey_bindings)
            parts.hotkey_bindings(std::move(bindings));
        else if (hotkeys)
            hotkeys->rebind(std::move(bindings));
    }

    // The camera runs while the scene on air uses it (its main picture, a
    // split box or a source layer) or the interface shows its picture (in
    // this pass or the one before); else it lets the device go and sleeps.
    void follow_camera_demand();
    // Starts or stops the drawing page's overlay page when the overlay or
    // the drawing page's card came or went since the last hand-over.
    void follow_drawing_page(App& app);

    // Mute state changes that also keep the cached state.
    bool set_mic(bool muted) {
        if (!parts.set_mic_muted(muted))
            return false;
        mic_muted = muted;
        return true;
    }
};

} // namespace zevo
