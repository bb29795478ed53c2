// The application object: owns the settings, every worker the program runs
// and the state of the interface. The window layer calls update() once per
// frame and on_exit() once when the window closes; everything else reaches
// the system through App's commands on the UI thread.
#pragma once

#include "zevo-app/app/chord_poll.hpp"
#include "zevo-app/app/confirm.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/window_capture.hpp"
#include "zevo-app/remote/server.hpp"
#include "zevo-app/shell/hotkeys.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/hotkey.hpp"
#include "zevo-platform/file_dialog.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo {

struct AppConfig;
struct Profile;
class CameraFrameSlot;
class Publisher;
class StreamSlot;
class VirtualCamera;
struct CanvasEditing;
struct OutputDevice;
namespace capture {
class CameraBackend;
}
namespace cdp {
struct WebKey;
class WebWorker;
} // namespace cdp
namespace backend {
enum class BackendState;
}
namespace support {
struct SupportState;
}
namespace weather {
struct PlaceSearchState;
}
namespace update {
struct UpdateState;
}

// What the window layer hands to one update pass.
struct UpdateInputs {
    // The window asked to close in this frame.
    bool close_requested = false;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // While a hotkey capture runs: what this frame's key presses decided.
    ChordPoll chord{};
};

// The hotkey waiting for a new chord.
enum class RebindKind { Freeze, Blank, Mute, Countdown, LowerThird, Scene };
struct RebindTarget {
    RebindKind kind = RebindKind::Freeze;
    std::size_t scene = 0; // for Scene
};

// What the App takes from the system; tests replace parts of it.
struct AppParts {
    std::shared_ptr<capture::CameraBackend> cameras; // null: the system's cameras
    // The pickers' display and window lists; null: the system's.
    std::function<std::vector<screen::DisplayInfo>()> list_displays;
    std::function<std::vector<window_capture::WindowInfo>()> list_windows;
    // The worker behind each web page the scenes show; null: a headless
    // browser of the system's.
    std::function<std::shared_ptr<cdp::WebWorker>(const cdp::WebKey&)> start_web_page;
    // Whether the camera backend is registered on this machine.
    std::function<bool()> backend_registered;
    // Creates the virtual camera under a name within a retry budget.
    std::function<Result<VirtualCamera>(const std::string& name, std::uint64_t budget_ms)> start_camera;
    std::function<Result<bool>()> mic_muted;
    std::function<Result<void>(bool)> set_mic_muted;
    // Where recordings go; empty: the Videos folder.
    std::function<std::string()> recording_folder;
    remote::ServerLimits remote_limits;
    // How long on_exit waits for the camera thread.
    std::chrono::milliseconds camera_stop_wait{1500};
    // Start the exit watchdog (tests that run on_exit in-process turn it off).
    bool exit_watchdog = true;
    // The newest crash file of the camera library not yet seen by the user;
    // unset: none.
    std::function<std::optional<std::string>()> unseen_dll_crash;
    // Takes every binding list meant for the hotkey thread, in order (the
    // one of the start first); set, no hotkey thread runs. Unset: the real
    // thread.
    std::function<void(std::vector<HotkeyBinding>)> hotkey_bindings;
    // The stand-in thread's report of its latest registration pass, read on
    // every pass; unset: no failures.
    std::function<std::vector<hotkeys::Failure>()> hotkey_failures;
    // Brings the main window to the front; unset: nothing happens.
    std::function<void()> activate_window;
    // Shows the desktop's file dialog; unset: zevo-file-chooser.
    std::function<platform::FileDialogAnswer(const platform::FileDialogRequest&)> file_dialog;
    // The App's clock; unset: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now;
    // Whether the installed camera library is this build's; unset: Unknown.
    std::function<backend::BackendState()> backend_state;
    // The camera library files backend_state compares; the App works the
    // state out again only after one of them changed. Unset: none, so the
    // state is worked out once.
    std::function<std::vector<std::filesystem::path>()> backend_libraries;
    // Starts the program again with administrator rights and `argument`
    // ("--install", "--uninstall") without waiting for it; unset: an error.
    std::function<Result<void>(std::string_view argument)> run_elevated;
    // Hands a file or an address to the desktop's program for it; unset:
    // app_paths::open_with_shell.
    std::function<Result<void>(std::string_view target)> open_with_shell;
    // Brings another program's window, named by title and program as a
    // window source names it, to the front: true when it was found and the
    // window manager took the request. Unset: the desktop's windows.
    std::function<bool(const std::string& title, const std::string& exe)> focus_window;
    // The folder of the program file; unset: the running program's.
    std::function<std::optional<std::filesystem::path>()> program_dir;
    // Where a failed install leaves its error text; unset: nowhere, so no
    // install is ever reported as failed.
    std::function<std::filesystem::path()> install_error_path;
    // The audio outputs break music can play on; unset: the system's
    // (music::list_output_devices).
    std::function<std::vector<OutputDevice>()> list_output_devices;

    static AppParts real();
};

class App {
public:
    using Clock = std::chrono::steady_clock;

    // Loads the settings and starts the workers. A frame file that cannot
    // be opened ends the program.
    static std::unique_ptr<App> make();
    static std::unique_ptr<App> make(AppParts parts);

    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // The non-drawing steps of one frame, in the order the main window's
    // pass runs them; the pass calls each step at its own place.
    void update(const UpdateInputs& in);
    // A pass begins: the backend state may be worked out again, the outcome
    // of a running install is looked for, the last pass's close answer goes,
    // and the camera runs or rests by what the scene and the last pass
    // showed.
    void begin_pass();
    // The close guard: a close while live, recording or streaming is held
    // back once (the Quit confirmation opens); a second close within 5 s of a held
    // one passes. wants_close() answers.
    void guard_close(bool close_requested, Clock::time_point now);
    // Every action the hotkey thread queued; every queued remote command
    // and the state the remote serves; a running hotkey capture's answer
    // for this frame; the drawing page's requests.
    void run_hotkey_actions();
    void run_remote_commands();
    void apply_chord(const ChordPoll& chord);
    void run_drawing_page();
    // A recording the render thread had to end is told on the status line.
    void report_recording_stop();
    // A picture refused or a deck that failed to load for the scene on air
    // is told on the status line once, when its file has been read.
    void report_file_errors();
    // At most every 2 s: the settings are hashed and written when the hash
    // differs from the one of the last save.
    void check_unsaved_changes(Clock::time_point now);
    // A new status text becomes the toast, unless it is empty or begins
    // with "Switched to", "Moved" or "New scene".
    void status_to_toast(Clock::time_point now);
    // Clears a toast shown for more than 4.5 s; the toast still shown, with
    // the instant it was set.
    const std::optional<std::pair<std::string, Clock::time_point>>& expire_toast(Clock::time_point now);
    // True when the close request of the last pass may go ahead.
    bool wants_close() const;
    // The user confirmed quitting in the Quit dialog: every later close
    // request passes.
    void set_quit_confirmed();

    // Finishes settings, recording, stream, virtual camera, remote,
    // hotkeys and camera in that order.
    void on_exit();

    const AppConfig& config() const;
    // For editors: the settings to change; push_undo first, then publish.
    AppConfig& config_mut();
    void push_undo(std::string_view label);
    // An undo step back to `before`, a copy the caller took before a change
    // that could still fail. With `key` (what was edited), only pushes of
    // the same label and key merge into one step.
    void push_undo(std::string_view label, const AppConfig& before,
                   std::optional<std::string> key = std::nullopt);

    // Scene and output commands.
    // How a scene goes to air: as an edit (only a changed main source or
    // changed split-screen slots blend in) or with the scene's transition.
    enum class Handover { Edit, Transition };
    // Hands the active scene, the libraries and the render settings of the
    // settings to the publisher, whose next tick draws with all of them,
    // then saves the settings.
    void publish_scene(Handover how = Handover::Edit);
    void push_annotation_overlay();
    void switch_scene(std::size_t index, std::string_view reason = {});
    void go_live();
    void stop_live();
    void toggle_blank();
    void start_countdown();
    void stop_countdown();
    std::optional<std::chrono::milliseconds> recording_elapsed() const;
    void toggle_recording();
    void fire_scene_lower_third();
    void show_lower_third(std::uint64_t id);
    void toggle_mic_mute();
    void reregister_hotkeys();
    void sync_annotate_control();

    // Saving, undo and messages.
    void save_config();
    // At start: a settings folder that cannot take the settings is told
    // now (status line, standard error, log) rather than at the first save.
    void check_settings_folder();
    void undo();
    void redo();
    // Whether undo() and redo() have a step to take.
    bool can_undo() const;
    bool can_redo() const;
    std::size_t undo_count() const;
    std::size_t redo_count() const;
    // Replaces the settings with an earlier copy, keeping the current
    // interface preferences (UiPrefs).
    void restore_snapshot(AppConfig snapshot);
    // Replaces the settings with those of the program's earlier major
    // version (config::original_config_path), converted, after a backup of
    // the current ones and behind one undo step "import-v1"; the status
    // line tells how many scenes and sources came, or why the file could
    // not be read (then nothing changes).
    void import_original_settings();
    void toast(std::string text);
    void set_dialog_error(std::string text);
    void set_dialog_done(std::string text);
    void clear_dialog_feedback();
    // Kind 2 is a layer (by id), kind 3 the border; others have none.
    std::optional<bool> item_visibility(int kind, std::uint64_t id) const;
    void set_item_visibility(int kind, std::uint64_t id, bool on);
    void dismiss_dll_crash();
    void set_status(std::string text);

    // Remote, rebind and the drawing overlay.
    void start_remote();
    // Keeps the remote's setting (saved at once), then starts the server
    // when it is on and none runs, or stops a running one when it is off.
    void set_remote_enabled(bool on);
    // Films the camera at `index` of the cameras found at start: the
    // setting (saved) and the camera worker's device change together. The
    // camera already chosen changes and saves nothing.
    void select_camera(std::uint32_t index);
    // Starter or Expert: the mode already in force changes and saves
    // nothing; another one is stored ("expert" or "starter"), the instant
    // of the switch noted (Expert-only controls fade in from it) and the
    // settings saved. No undo step.
    void set_ui_mode(bool expert);
    // When the mode last changed in this run; none before the first switch.
    std::optional<Clock::time_point> mode_switched_at() const;
    void begin_rebind(RebindTarget target);
    void cancel_rebind();
    void set_annotation_overlay(bool on);
    // Reads the display and window lists again when more than 2 s have
    // passed since the last time.
    void refresh_source_lists();
    void refresh_source_lists(Clock::time_point now);

    // The Remote Control window's side of the remote: the running server
    // (null while it is off), stopping and dropping it (remote.json goes
    // when it still holds this server's token), and the Stream Deck files:
    // a bundle of the "streamdeck" folder beside the program handed to the
    // shell with the toast "Opening in Stream Deck…", or the Stream Deck
    // page of the web service when the bundle or the folder is missing.
    remote::RemoteServer* remote_server();
    void stop_remote();
    void open_in_stream_deck(std::string_view file_name);
    void open_stream_deck_page();

    // The App's clock (AppParts::now), which the undo merge, toasts and the
    // update pass's waits read.
    Clock::time_point now() const;
    // The file dialog the pickers of file_dialogs show.
    std::function<platform::FileDialogAnswer(const platform::FileDialogRequest&)> file_dialog() const;
    // Hands a file, a folder or an address to the desktop's program for it
    // (AppParts::open_with_shell) and returns at once.
    Result<void> open_with_shell(std::string_view target) const;
    // Brings a captured window to the front (AppParts::focus_window).
    bool focus_window(const std::string& title, const std::string& exe) const;
    // The folder of the program file (AppParts::program_dir), when known.
    std::optional<std::filesystem::path> program_dir() const;

    // The confirmation the update pass shows; a new request replaces an
    // open one.
    void request_confirm(ConfirmKind kind, std::size_t scene = 0);
    const std::optional<PendingConfirm>& pending_confirm() const;
    void clear_confirm();

    // One queued remote command or hotkey press, as the update pass runs
    // them; the state document the remote serves.
    void run_remote_command(const RemoteCommand& command);
    void run_hotkey_action(const HotkeyAction& action);
    RemoteSnapshot remote_snapshot();
    // The state document's scenes for `scenes`, the part of the scene list
    // that starts at index `first`: each one's name, the label of the key
    // that switches to it (none without one) and whether its index is
    // `active`.
    static std::vector<RemoteSceneEntry> remote_scene_entries(const AppConfig& config,
                                                              std::span<const Profile> scenes,
                                                              std::size_t first, std::uint64_t active);

    // State the panels read.
    const std::string& status() const;
    std::optional<std::string> toast_text() const;
    const std::optional<std::string>& save_error() const;
    struct DialogFeedback {
        bool error = false;
        std::string text;
    };
    const std::optional<DialogFeedback>& dialog_feedback() const;
    bool live() const;
    // The name the live camera was published under; none while not live.
    std::optional<std::string> live_camera_name() const;
    bool mic_muted() const;
    int tour_step() const;
    bool backend_installed() const;
    std::optional<RebindTarget> rebind_target() const;
    // The chords the hotkey thread could not register in its latest pass,
    // as drained on the last update pass; empty when all went through.
    const std::vector<hotkeys::Failure>& hotkey_failures() const;
    std::optional<std::uint16_t> remote_port() const;
    // The running remote server's session token, which addresses its
    // drawing page; none while the remote is off.
    std::optional<std::string> remote_token() const;
    Publisher& publisher();
    const std::optional<std::string>& pending_dll_crash() const;
    // (lower-case name, file) of every installed font, sorted by name.
    const std::vector<std::pair<std::string, std::string>>& installed_fonts() const;
    const std::vector<screen::DisplayInfo>& displays() const;
    const std::vector<window_capture::WindowInfo>& windows() const;
    // The canvas's selection, drag and element clipboard.
    CanvasEditing& editing();
    const CanvasEditing& editing() const;
    // The slot of the running stream's session, which the publisher feeds.
    StreamSlot& stream_slot();
    // The streaming window: shown, and the last reason a stream failed to
    // start or ended by itself.
    bool stream_window_open() const;
    void set_stream_window_open(bool open);
    const std::optional<std::string>& stream_error() const;
    void set_stream_error(std::optional<std::string> text);
    // The camera library's install state (AppParts::backend_state), worked
    // out at most once a frame and only when a library file changed.
    backend::BackendState backend_state() const;
    // AppParts::run_elevated: the install or uninstall of the camera
    // backend, which returns at once.
    Result<void> run_elevated(std::string_view argument) const;
    // Asks AppParts::backend_registered again (after an install) and keeps
    // the answer as backend_installed(); the answer.
    bool recheck_backend();
    // Starts the install of the camera backend without waiting; the status
    // line says it is installing, or why it could not start. From then on
    // every pass looks for the outcome (follow_install).
    void request_install();
    // Starts the uninstall the same way; the camera goes off air at once,
    // even when the uninstall cannot start.
    void request_uninstall();
    // Follows an install (or uninstall) whose process was started: the
    // status line says it runs, and every pass looks for its outcome.
    void watch_install(bool installing);
    // While an install or uninstall started here runs: as soon as the
    // registration shows the outcome (for an install: registered, with a
    // library that is not another build's), it is kept as
    // backend_installed() and told on the status line; a new text in the
    // install's error file is told as the failure. After install_wait the
    // watch ends as Refresh would.
    void follow_install();
    // An install or uninstall is being watched.
    bool install_running() const;
    // After an install: asks for the registration again; registered, the
    // install's error file goes and the status line says so, else it
    // holds "Install failed: " and the file's text, or "Still not
    // installed.".
    void finish_install();
    // What the last failed install wrote, trimmed; none when there is no
    // such file, it cannot be read or it holds only white space.
    std::optional<std::string> install_error() const;
    // What the preview notices read: the publisher's errors and snapshot,
    // and the camera worker's last error text.
    const Publisher& publisher() const;
    std::optional<std::string> camera_error() const;
    // The camera worker's slot of its newest picture.
    std::shared_ptr<const CameraFrameSlot> camera_frame() const;
    // The interface shows the camera's own picture in this pass (the tour's
    // camera step): the camera runs for it until a pass that does not.
    void show_camera_picture();
    // Whether the camera worker runs now.
    bool camera_wanted() const;
    // The drawing page's card is open in this pass: its overlay page runs
    // for it until a pass that does not show it.
    void show_drawing_page();

    // What the scene editors have selected or opened: the source library
    // card shown under the Source card, and the name card being edited.
    bool sources_open() const;
    void set_sources_open(bool open);
    std::optional<std::uint64_t> selected_lower_third() const;
    void set_selected_lower_third(std::optional<std::uint64_t> id);

    // The stage in a window of its own, and the shared texture of the
    // preview picture (its number; none before the first picture).
    bool canvas_floating() const;
    void set_canvas_floating(bool floating);
    std::optional<std::uint64_t> preview_texture() const;
    void set_preview_texture(std::optional<std::uint64_t> texture);
    // The property inspector in its own "Parameters" window, and whether
    // that window has had its starting size since it popped out (cleared
    // with the flag).
    bool parameters_floating() const;
    void set_parameters_floating(bool floating);
    bool parameters_sized() const;
    void set_parameters_sized(bool sized);
    // The weather layer's place search: its query, the search under way,
    // the places found and the message, kept across frames.
    weather::PlaceSearchState& place_search();

    // The support window's state; what the diagnostics report reads of
    // the cameras found at start and of the output.
    support::SupportState& support();
    const support::SupportState& support() const;
    std::vector<std::string> camera_names() const;
    float output_fps() const;
    std::optional<std::string> blur_error() const;
    std::optional<std::string> ocr_error() const;

    // What the main window's panels and windows keep between frames.
    PanelState& panels();
    const PanelState& panels() const;

    // The update check's answer and the installer's progress; Check now
    // replaces it with a fresh check.
    update::UpdateState& update_state();
    const update::UpdateState& update_state() const;
    // The folder recordings go to (AppParts::recording_folder, else the
    // user's Videos folder); none when neither names one.
    std::optional<std::filesystem::path> recording_folder() const;

    // The audio outputs break music can play on, as listed at start or at
    // the last refresh_output_devices(), which lists them again (replacing
    // the old entries; nothing is saved).
    const std::vector<OutputDevice>& output_devices() const;
    void refresh_output_devices();

    struct State;

private:
    App();
    std::unique_ptr<State> state_;
};

namespace ui {
// "1 scene", "0 scenes".
std::string count_noun(std::uint64_t n, std::string_view singular, std::string_view plural);
} // namespace ui

} // namespace zevo
