/*
 * Builds the application and gives the rest of the program access to its state. App::make fills in
 * the system parts the caller left out, loads the settings, then starts the workers in an order
 * where each later one uses what the earlier ones made: cameras, shared frame, weather, stream
 * slot, publisher, hotkeys and, if the settings ask for it, the virtual camera. All of this lives
 * in one State object, which the methods below read and change. Several of them call a replaceable
 * function from AppParts when it is set and the platform's own otherwise, so tests can run an App
 * without the real system.
 */
#include "zevo-app/app/app.hpp"

#include "zevo-app/app/app_state.hpp"
#include "zevo-app/app/app_stream_slot.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/media/sound.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/shell/crash.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/shell/installed_fonts.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-core/log.hpp"
#include "zevo-platform/paths.hpp"
#include "zevo-platform/x11.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace zevo {

// Only the parts that make() insists on are filled here. Those left empty, such as now or
// file_dialog, are tested where they are used, and the fallback is chosen there.
AppParts AppParts::real() {
    AppParts parts;
    parts.cameras = capture::system_backend();
    parts.list_displays = [] { return screen::list_displays(); };
    parts.list_windows = [] { return window_capture::list_windows(); };
    // The install check lives with the program's entry, which plugs it in;
    // on its own the App sees no backend.
    parts.backend_registered = [] { return false; };
    // The lambda forwards both arguments unchanged; budget_ms is in milliseconds, and make()
    // passes 1800 at start.
    parts.start_camera = [](const std::string& name, std::uint64_t budget_ms) {
        return publisher::start_virtual_camera(name, budget_ms);
    };
    parts.mic_muted = [] { return record_audio::mic_muted(); };
    parts.set_mic_muted = [](bool muted) { return record_audio::set_mic_muted(muted); };
    return parts;
}

// The constructor and destructor are defined here because unique_ptr needs the complete State to
// create and delete it, and the header only declares that type.
App::App() : state_(std::make_unique<State>()) {}
App::~App() = default;

std::unique_ptr<App> App::make() {
    return make(AppParts::real());
}

namespace {

// Picks the first status text by how loading went. A migrated or unreadable file comes first,
// since the user must learn where the original was kept; only an ordinary load goes on to say
// whether the virtual camera is installed. The two messages with values are translated here
// because their placeholders are filled at once.
std::string start_status(const LoadStatus& outcome, bool backend_installed) {
    if (const auto* migrated = std::get_if<load_status::Migrated>(&outcome))
        return i18n::fill(i18n::tr("Settings upgraded from version {} to the new layer model. Your original "
                                   "was kept at {}."),
                          {std::to_string(migrated->from_version), migrated->backup});
    if (const auto* unreadable = std::get_if<load_status::Unreadable>(&outcome))
        return i18n::fill(
            i18n::tr("Settings could not be read ({}). Your original was kept at {} and defaults "
                     "are in use — see Profiles, then Backups, to restore."),
            {unreadable->error, unreadable->backup});
    // Fixed texts stay English here; the toast translates them when drawn.
    return std::string(
        backend_installed
            ? i18n::key("Virtual camera is installed. Press Go Live to publish it.")
            : i18n::key("Not installed yet — the steps beside the preview walk you through it."));
}

} // namespace

std::unique_ptr<App> App::make(AppParts parts) {
    // Each missing part is filled on its own, so a caller may replace just one, for example
    // list_displays, and still get the system's cameras. After these checks the seven parts can be
    // called without a test.
    AppParts defaults = AppParts::real();
    if (!parts.cameras)
        parts.cameras = defaults.cameras;
    if (!parts.list_displays)
        parts.list_displays = defaults.list_displays;
    if (!parts.list_windows)
        parts.list_windows = defaults.list_windows;
    if (!parts.backend_registered)
        parts.backend_registered = defaults.backend_registered;
    if (!parts.start_camera)
        parts.start_camera = defaults.start_camera;
    if (!parts.mic_muted)
        parts.mic_muted = defaults.mic_muted;
    if (!parts.set_mic_muted)
        parts.set_mic_muted = defaults.set_mic_muted;

    // The constructor is private, which std::make_unique cannot reach, so the object is created
    // with new and owned at once. An exception further down then still destroys it.
    std::unique_ptr<App> app(new App());
    State& s = *app->state_;
    // From here on parts has been moved from; everything below must read s.parts.
    s.parts = std::move(parts);

    auto [config, outcome] = AppConfig::load();
    s.config = std::move(config);
    // The chosen language holds from here, so that the texts composed at
    // start (which carry names and paths) are written in it.
    i18n::LANGUAGE.store(i18n::language_index(s.config.language));
    const Profile& active = s.config.active_profile_ref();
    // The tour opens by itself only on an empty setup that never saw it.
    s.panels.tour_step =
        (!s.config.ui.tour_done && s.config.sources.sources.empty() && !active.source_id) ? 0 : 6;
    // The backup comes before the write-back of a migrated file. If it fails, that is only logged
    // and the start goes on.
    if (auto backup = config::backup_config(s.config); !backup)
        log::write("config", "the settings backup could not be written: " + backup.error());
    // A migrated file is written back at once; a failure shows like any other save.
    if (std::holds_alternative<load_status::Migrated>(outcome))
        app->save_config();

    s.cameras = capture::list_cameras(*s.parts.cameras);
    // Started by the first scene or page that shows the camera.
    s.camera = std::make_unique<capture::CameraWorker>(s.parts.cameras, s.cameras,
                                                       s.config.source_camera_index, s.reaper);

    // The shared frame is the channel the publisher writes its output to, so there is no useful
    // way to run without it. Both failures throw rather than leave a half-started App.
    auto path = shared_frame::frame_path();
    if (!path)
        throw std::runtime_error("failed to create shared frame channel: " + path.error());
    auto frame = SharedFrame::open(*path);
    if (!frame)
        throw std::runtime_error("failed to create shared frame channel: " + frame.error().message);
    s.shared_frame = *frame;

    // The weather state is shared with the publisher below. The active profile's layers are
    // registered before the publisher starts.
    auto weather = std::make_shared<const weather::WeatherState>(weather::spawn_thread());
    weather::track_layers(*weather, s.config.active_profile_ref().layers);
    PublisherParts publisher_parts = PublisherParts::real();
    // A replacement for the web page worker has to be set before publisher_parts is moved into
    // Publisher::start; unset, the default from PublisherParts::real() stays.
    if (s.parts.start_web_page)
        publisher_parts.workers.web = s.parts.start_web_page;
    // The slot is plugged into publisher_parts, so this too must come before the move below. The
    // App keeps its own handle to the slot, which stream_slot() returns.
    s.stream = app_stream::plug_new_slot(publisher_parts, s.reaper);
    // Needs the camera worker and the shared frame from above. The publisher gets the active
    // profile, sources, lower thirds and render settings as they stand now; later edits reach it
    // through publish_scene.
    s.publisher = Publisher::start(s.camera->frame(), s.shared_frame, s.config.active_profile_ref(),
                                   s.config.sources, s.config.lower_thirds, RenderSettings::from(s.config),
                                   weather, std::move(publisher_parts));
    // Runs only now that both the camera worker and the publisher exist.
    s.follow_camera_demand();

    if (s.parts.hotkey_bindings)
        s.send_bindings(s.config.hotkey_bindings());
    else
        s.hotkeys.emplace(hotkeys::HotkeyThread::spawn(s.config.hotkey_bindings()));
    s.backend_installed = s.parts.backend_registered();
    s.backend_cache = backend::StateCache(s.parts.backend_state, s.parts.backend_libraries);
    s.status = start_status(outcome, s.backend_installed);

    // "Go live when it opens": once the camera went out, every start sends
    // it again. The log and the status line say so, so that it never comes
    // as a surprise.
    if (s.config.camera_running && s.backend_installed) {
        // Reached only when the camera was running in the saved settings and the backend is
        // registered. A failure is logged and shown, but the App still opens, simply not live.
        auto camera = s.parts.start_camera(s.config.device_name, 1800);
        if (camera) {
            log::write("camera",
                       fmt::format("published as \"{}\" at start (Go live when it opens)", camera->name()));
            s.status = i18n::tr_fill("\"{}\" is live again, as set in Settings › General. Pick it in "
                                     "Zoom/Meet/Teams; leave this app running.",
                                     camera->name());
            s.virtual_camera.emplace(std::move(*camera));
            // The start time is stored before the live flag, so a thread that sees live as true
            // also finds the time of this start and not an older one.
            s.publisher->shared()->live_since_ms.store(s.publisher->now_ms());
            s.publisher->shared()->live.store(true);
        } else {
            log::write("camera", "failed to go live at start: " + camera.error());
            s.status = i18n::tr_fill("Could not restart the camera: {}", camera.error());
        }
    }

    if (s.config.check_updates)
        s.update_state = update::spawn_check(s.config.server_url);
    // A report is marked as offered as soon as the support window is set to open with it, so the
    // next start does not bring the same one up again.
    if (auto report = crash::find_unoffered_report()) {
        s.support.crash_report = report->second;
        s.support.message = std::string(i18n::tr(
            "Zevo Studio closed unexpectedly last time. The details are attached below; press Send to share "
            "them with us, or close this."));
        s.support.window_open = true;
        crash::mark_offered(report->first);
    }
    // Follows the same setting as the update check above: with check_updates off, neither of the
    // two contacts the server at start.
    if (s.config.check_updates)
        support::spawn_probe(s.support, s.config.server_url);

    s.installed_fonts = installed_fonts::read();
    app->refresh_output_devices();
    // The query can fail; a failure counts as not muted.
    auto muted = s.parts.mic_muted();
    s.mic_muted = muted && *muted;
    // Only the displays are listed here. The window list is filled by refresh_source_lists, which
    // waits until more than 2 s have passed since the time noted on the next line.
    s.displays = s.parts.list_displays();
    s.lists_refreshed = app->now();
    if (s.parts.unseen_dll_crash)
        s.pending_dll_crash = s.parts.unseen_dll_crash();
    s.last_change_check = app->now();
    return app;
}

bool App::wants_close() const {
    return state_->close_allowed;
}
void App::set_quit_confirmed() {
    state_->quit_confirmed = true;
}

const AppConfig& App::config() const {
    return state_->config;
}
AppConfig& App::config_mut() {
    return state_->config;
}
// Records the settings as they are at this moment, so call it before changing them through
// config_mut(); called afterwards, the step would lead back to the changed state.
void App::push_undo(std::string_view label) {
    state_->undo.push(label, state_->config, now());
}
// For a change that can fail: the caller copies the settings first and pushes that copy only once
// the change has worked, so a failed attempt leaves no empty undo step.
void App::push_undo(std::string_view label, const AppConfig& before, std::optional<std::string> key) {
    state_->undo.push(label, before, now(), std::move(key));
}

// Code that measures waits against the App's state should read this clock and not the steady clock
// directly, or a test that sets parts.now would mix two time lines.
App::Clock::time_point App::now() const {
    return state_->parts.now ? state_->parts.now() : Clock::now();
}
// Returns the function without calling it, so the caller decides when and on which thread the
// dialog runs.
std::function<platform::FileDialogAnswer(const platform::FileDialogRequest&)> App::file_dialog() const {
    if (state_->parts.file_dialog)
        return state_->parts.file_dialog;
    return platform::show_file_dialog;
}

Result<void> App::open_with_shell(std::string_view target) const {
    return state_->parts.open_with_shell ? state_->parts.open_with_shell(target)
                                         : app_paths::open_with_shell(target);
}

// Without a replacement, the window is looked up by title and program, then activated over an X
// connection opened just for this call. A window that is not found, or a display that cannot be
// opened, gives false.
bool App::focus_window(const std::string& title, const std::string& exe) const {
    if (state_->parts.focus_window)
        return state_->parts.focus_window(title, exe);
    const std::optional<window_capture::FoundWindow> found = window_capture::find_window(title, exe);
    if (!found)
        return false;
    const platform::x11::DisplayPtr display = platform::x11::open_display();
    return display && platform::x11::activate_window(display.get(), found->window);
}

// The reason for a failed lookup is dropped; callers only learn that the folder is unknown.
std::optional<std::filesystem::path> App::program_dir() const {
    if (state_->parts.program_dir)
        return state_->parts.program_dir();
    auto found = platform::program_dir();
    return found ? std::optional(*found) : std::nullopt;
}

// There is room for one confirmation only, so a second request overwrites the first. The scene
// index matters only to kinds that concern a scene.
void App::request_confirm(ConfirmKind kind, std::size_t scene) {
    state_->pending_confirm = PendingConfirm{kind, scene};
}
const std::optional<PendingConfirm>& App::pending_confirm() const {
    return state_->pending_confirm;
}
void App::clear_confirm() {
    state_->pending_confirm.reset();
}

const std::string& App::status() const {
    return state_->status;
}
std::optional<std::string> App::toast_text() const {
    if (!state_->toast)
        return std::nullopt;
    return state_->toast->first;
}
const std::optional<std::string>& App::save_error() const {
    return state_->save_error;
}
const std::optional<App::DialogFeedback>& App::dialog_feedback() const {
    return state_->dialog_feedback;
}
// Being live means holding the virtual camera object itself, so this cannot disagree with
// live_camera_name().
bool App::live() const {
    return state_->virtual_camera.has_value();
}
std::optional<std::string> App::live_camera_name() const {
    if (!state_->virtual_camera)
        return std::nullopt;
    return state_->virtual_camera->name();
}
bool App::mic_muted() const {
    return state_->mic_muted;
}
int App::tour_step() const {
    return state_->panels.tour_step;
}
bool App::backend_installed() const {
    return state_->backend_installed;
}
bool App::sources_open() const {
    return state_->sources_open;
}
void App::set_sources_open(bool open) {
    state_->sources_open = open;
}
std::optional<std::uint64_t> App::selected_lower_third() const {
    return state_->selected_lower_third;
}
void App::set_selected_lower_third(std::optional<std::uint64_t> id) {
    state_->selected_lower_third = id;
}

bool App::canvas_floating() const {
    return state_->canvas_floating;
}
void App::set_canvas_floating(bool floating) {
    state_->canvas_floating = floating;
}
bool App::parameters_floating() const {
    return state_->parameters_floating;
}
// Docking the window also forgets that it was sized, so that it gets its starting size again the
// next time it pops out.
void App::set_parameters_floating(bool floating) {
    state_->parameters_floating = floating;
    if (!floating)
        state_->parameters_sized = false;
}
bool App::parameters_sized() const {
    return state_->parameters_sized;
}
// The flag can only be set while the window floats. For example, set_parameters_sized(true) on a
// docked inspector stores false.
void App::set_parameters_sized(bool sized) {
    state_->parameters_sized = sized && state_->parameters_floating;
}
weather::PlaceSearchState& App::place_search() {
    return state_->place_search;
}
PanelState& App::panels() {
    return state_->panels;
}
const PanelState& App::panels() const {
    return state_->panels;
}

std::optional<std::uint64_t> App::preview_texture() const {
    return state_->preview_texture;
}
void App::set_preview_texture(std::optional<std::uint64_t> texture) {
    state_->preview_texture = texture;
}
std::optional<RebindTarget> App::rebind_target() const {
    return state_->rebind_target;
}

const std::vector<hotkeys::Failure>& App::hotkey_failures() const {
    return state_->hotkey_failures;
}
// The port and the token exist only while a server runs, so both are none once it is stopped.
std::optional<std::uint16_t> App::remote_port() const {
    if (!state_->remote)
        return std::nullopt;
    return state_->remote->port();
}
std::optional<std::string> App::remote_token() const {
    if (!state_->remote)
        return std::nullopt;
    return state_->remote->token();
}
// make() sets the publisher before it returns the App, so the pointer is valid for callers that
// got their App from there.
Publisher& App::publisher() {
    return *state_->publisher;
}
const Publisher& App::publisher() const {
    return *state_->publisher;
}
std::optional<std::string> App::camera_error() const {
    return state_->camera ? state_->camera->error() : std::nullopt;
}
std::shared_ptr<const CameraFrameSlot> App::camera_frame() const {
    if (!state_->camera)
        return nullptr;
    return state_->camera->frame();
}
void App::set_status(std::string text) {
    state_->status = std::move(text);
}
CanvasEditing& App::editing() {
    return state_->editing;
}
const CanvasEditing& App::editing() const {
    return state_->editing;
}

void App::refresh_source_lists() {
    refresh_source_lists(now());
}
// May be called every frame: the lists are read again only when strictly more than 2 s have
// passed. After a read at 10.0 s, a call at 12.0 s does nothing and one at 12.1 s reads both.
// References from displays() and windows() see their contents replaced then, so don't keep
// pointers to entries across a refresh.
void App::refresh_source_lists(Clock::time_point now) {
    State& s = *state_;
    if (now - s.lists_refreshed > std::chrono::seconds(2)) {
        s.displays = s.parts.list_displays();
        s.windows = s.parts.list_windows();
        s.lists_refreshed = now;
    }
}
const std::vector<std::pair<std::string, std::string>>& App::installed_fonts() const {
    return state_->installed_fonts;
}
const std::vector<OutputDevice>& App::output_devices() const {
    return state_->audio_outputs;
}
// Also called by make(). The whole list is replaced, so pointers to old entries do not outlive the
// call.
void App::refresh_output_devices() {
    State& s = *state_;
    s.audio_outputs =
        s.parts.list_output_devices ? s.parts.list_output_devices() : music::list_output_devices();
}
const std::vector<screen::DisplayInfo>& App::displays() const {
    return state_->displays;
}
const std::vector<window_capture::WindowInfo>& App::windows() const {
    return state_->windows;
}
const std::optional<std::string>& App::pending_dll_crash() const {
    return state_->pending_dll_crash;
}

// The support window's state and what the diagnostics report reads.
support::SupportState& App::support() {
    return state_->support;
}
const support::SupportState& App::support() const {
    return state_->support;
}
update::UpdateState& App::update_state() {
    return state_->update_state;
}
const update::UpdateState& App::update_state() const {
    return state_->update_state;
}
// A replacement that returns an empty text gives none; it does not fall back to the Videos folder,
// which is used only when no replacement is set.
std::optional<std::filesystem::path> App::recording_folder() const {
    const std::filesystem::path folder = state_->parts.recording_folder
                                             ? std::filesystem::path(state_->parts.recording_folder())
                                             : platform::videos_dir();
    if (folder.empty())
        return std::nullopt;
    return folder;
}
// Names follow the order of the camera list read at start, the same list the camera worker was
// built with.
std::vector<std::string> App::camera_names() const {
    std::vector<std::string> names;
    for (const auto& camera : state_->cameras)
        names.push_back(camera.name);
    return names;
}
float App::output_fps() const {
    return state_->publisher->output_fps();
}
std::optional<std::string> App::blur_error() const {
    return state_->publisher->blur_error();
}
std::optional<std::string> App::ocr_error() const {
    return state_->publisher->ocr_error();
}

// The streaming window's slot and window fields.
StreamSlot& App::stream_slot() {
    return *state_->stream;
}
bool App::stream_window_open() const {
    return state_->stream_window_open;
}
void App::set_stream_window_open(bool open) {
    // Every opening, whoever opens it (the Stream tool, a failed start, a
    // stream that ended by itself), reloads the key fields from the settings
    // and masks them again.
    if (open && !state_->stream_window_open)
        state_->panels.stream_keys_loaded = false;
    // Assigned last because the check above needs the old value: only a change from closed to open
    // resets the key fields, so calling this with true on an open window leaves them alone.
    state_->stream_window_open = open;
}
const std::optional<std::string>& App::stream_error() const {
    return state_->stream_error;
}
void App::set_stream_error(std::optional<std::string> text) {
    state_->stream_error = std::move(text);
}

} // namespace zevo
