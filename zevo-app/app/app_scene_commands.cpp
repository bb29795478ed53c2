// Commands that change what goes out: the scene on air, going live, blank
// and countdown screens, name cards, the microphone and the drawing overlay.
#include "zevo-app/app/app_commands.hpp"
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <thread>

namespace zevo {

namespace {

// Looks up each source id the scene uses in the library and stops at the first camera. An id with
// no library entry is skipped rather than treated as an error.
bool scene_uses_camera(const Profile& scene, const SourceLibrary& library) {
    for (const std::uint64_t id : scene.used_source_ids())
        if (const NamedSource* entry = SourceLibrary::find(library.sources, id);
            entry && std::holds_alternative<CameraSource>(entry->source))
            return true;
    return false;
}

} // namespace

void App::State::follow_camera_demand() {
    // The interface flags are tested first, so the scene's sources are walked only when neither
    // flag is set. Without a worker there is nothing to tell.
    if (camera)
        camera->set_wanted(camera_picture_shown || camera_picture_was_shown ||
                           scene_uses_camera(config.active_profile_ref(), config.sources));
}

void App::show_camera_picture() {
    state_->camera_picture_shown = true;
}

void App::show_drawing_page() {
    state_->drawing_page_shown = true;
}

void App::State::follow_drawing_page(App& app) {
    // This is the same condition push_annotation_overlay stores in overlay_page_running, so after
    // one hand-over the two agree and later calls do nothing. Change both together, or the
    // hand-over would repeat on every call.
    const bool wanted = config.annotate_on || drawing_page_was_shown;
    if (wanted != overlay_page_running) {
        // Handed over as an edit, not saved: only the pages that run change.
        app.push_annotation_overlay();
        publisher->set_scene(config.active_profile_ref(), config.sources, config.lower_thirds,
                             RenderSettings::from(config), false);
    }
}

bool App::camera_wanted() const {
    return state_->camera && state_->camera->wanted();
}

// The one path by which a changed configuration reaches the publisher, the camera worker and the
// disk. Callers finish editing the config first; they need no save of their own afterwards, since
// a save ends the sequence.
void App::publish_scene(Handover how) {
    State& s = *state_;
    push_annotation_overlay();
    if (const auto& weather = s.publisher->shared()->weather)
        weather::track_layers(*weather, s.config.active_profile_ref().layers);
    s.publisher->set_scene(s.config.active_profile_ref(), s.config.sources, s.config.lower_thirds,
                           RenderSettings::from(s.config), how == Handover::Transition);
    // A scene or library change can add or remove the last camera source, so the demand is worked
    // out again from the new config.
    s.follow_camera_demand();
    save_config();
}

// Fills two shared fields: the list of overlay pages to run, and the overlay of the picture
// itself. With the card open but annotate_on false, the page is in the list while
// annotation_overlay stays empty.
void App::push_annotation_overlay() {
    State& s = *state_;
    auto& shared = *s.publisher->shared();
    std::optional<cdp::WebKey> overlay;
    // The page (a whole browser) runs while the overlay is on, and while the
    // drawing page's card is open, so that switching it on there shows ink
    // at once; a room that merely exists starts nothing.
    s.overlay_page_running = s.config.annotate_on || s.drawing_page_was_shown;
    if (s.overlay_page_running) {
        const std::string room = s.config.ensure_sketchpad_room();
        overlay = cdp::WebKey{source::sketchpad_clear_view_url(s.config.sketchpad_base_url, room), 1920, 1080,
                              true};
    }
    {
        // The inner block releases this lock before the next one is taken, so the two are never
        // held together here and no lock order arises between them.
        std::lock_guard lock(shared.overlay_pages_lock);
        shared.overlay_pages.clear();
        if (overlay)
            shared.overlay_pages.push_back(*overlay);
    }
    std::lock_guard lock(shared.annotation_overlay_lock);
    shared.annotation_overlay = s.config.annotate_on ? overlay : std::nullopt;
}

void App::switch_scene(std::size_t index, std::string_view reason) {
    State& s = *state_;
    log::write("scene", fmt::format("switch {} -> {} ({})", s.config.active_profile, index, reason));
    // Logged above even when refused. With three scenes, index 3 is out of range and ignored;
    // choosing the scene already on air is ignored too, so it causes no transition.
    if (index >= s.config.profiles.size() || index == s.config.active_profile)
        return;
    s.config.active_profile = index;
    s.editing.clear_for_scene_switch();
    std::string_view said = app_commands::switched_text;
    // Drawings belong to the scene being left. The flag has to be off before publish_scene, which
    // reads it when it decides whether the new scene gets the overlay.
    if (s.config.annotate_on) {
        control::clear_drawing_pages(s.config.sketchpad_base_url, s.config.sketchpad_room);
        s.config.annotate_on = false;
        save_config();
        said = app_commands::switched_annotations_off_text;
    }
    publish_scene(Handover::Transition);
    s.status = i18n::tr_fill(said, s.config.active_profile_ref().name);
}

void App::select_camera(std::uint32_t index) {
    State& s = *state_;
    if (index == s.config.source_camera_index)
        return;
    s.config.source_camera_index = index;
    // The capture thread opens the new device on its next round; nothing
    // is published again.
    if (s.camera)
        s.camera->select(index);
    save_config();
}

void App::set_ui_mode(bool expert) {
    State& s = *state_;
    // Compares parsed modes rather than the stored text, so asking for the mode already in force
    // neither saves nor moves mode_switched_at.
    if ((config::ui_mode(s.config.ui.mode) == UiMode::Expert) == expert)
        return;
    s.config.ui.mode = std::string(config::ui_mode_text(expert ? UiMode::Expert : UiMode::Starter));
    s.mode_switched_at = now();
    save_config();
}

std::optional<App::Clock::time_point> App::mode_switched_at() const {
    return state_->mode_switched_at;
}

// Checks that the shared frame is not being written by someone else, starts the virtual camera,
// and only then marks the app live. Each refusal returns before any live state is changed.
void App::go_live() {
    State& s = *state_;
    // Five looks, each followed by a 30 ms pause, so a successful start takes at least 150 ms on
    // the calling thread.
    for (int i = 0; i < 5; ++i) {
        const FrameHeader header = s.shared_frame->header();
        const std::uint64_t in_file =
            (header.magic == frame_magic && header.ready != 0) ? header.frame_number : 0;
        const std::uint64_t ours = s.publisher->frames();
        // Subtracts the smaller from the larger because the counters are unsigned and would wrap
        // below zero. A file at 1200 against our 40 gives 1160 and is refused; 10 against 12 gives
        // 2, within the slack for two counters read at slightly different moments.
        const std::uint64_t difference = in_file > ours ? in_file - ours : ours - in_file;
        if (difference > 3) {
            s.status =
                std::string(i18n::tr("Another copy of Zevo Studio is already publishing the camera — stop "
                                     "it there first, then press Go Live here."));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    auto camera = s.parts.start_camera(s.config.device_name, 400);
    if (!camera) {
        log::write("camera", "failed to go live: " + camera.error());
        s.status = camera.error();
        return;
    }
    log::write("camera", fmt::format("published as \"{}\"", camera->name()));
    s.status =
        i18n::tr_fill("\"{}\" is live. Pick it in Zoom/Meet/Teams; leave this app running.", camera->name());
    s.virtual_camera.reset();
    s.virtual_camera.emplace(std::move(*camera));
    // The start time is stored before the flag, so a thread that sees live as true also finds the
    // time that goes with it.
    s.publisher->shared()->live_since_ms.store(s.publisher->now_ms());
    s.publisher->shared()->live.store(true);
    s.config.camera_running = true;
    save_config();
}

void App::stop_live() {
    State& s = *state_;
    if (!s.virtual_camera)
        return;
    log::write("camera", "stopped by user");
    s.virtual_camera.reset();
    s.publisher->shared()->live.store(false);
    s.status = std::string(i18n::tr("Camera stopped."));
}

namespace {

// Starts the screen's music when it is on and has a file; the error text.
std::optional<std::string> start_music(MusicPlayer& player, const MusicSettings& music) {
    // An empty result means either that playback started or that there was nothing to play;
    // callers treat only a returned text as a failure.
    if (!music.enabled || !music.path)
        return std::nullopt;
    auto started = music::start_playback(player, *music.path, music.device, music.volume, music.fade_in_ms,
                                         music.loop_music);
    if (!started)
        return started.error();
    return std::nullopt;
}

} // namespace

void App::toggle_blank() {
    State& s = *state_;
    // flip returns the value before the change, so true here means the blank screen has just been
    // taken away and the branch below undoes its side effects.
    const bool was_blanked = flip(s.publisher->shared()->blanked);
    const Profile& scene = s.config.active_profile_ref();
    const BlankSettings blank = scene.blank;
    if (was_blanked) {
        if (blank.music.enabled)
            music::stop_playback(*s.music, blank.music.fade_out_ms);
        if (blank.unmute_on_stop && s.mic_muted)
            s.set_mic(false);
        s.status = i18n::key("Live.");
        return;
    }
    if (scene.mute_with_blank)
        s.set_mic(true);
    // The screen is already blanked at this point, so a music failure changes only the status text
    // and does not bring the picture back.
    if (auto error = start_music(*s.music, blank.music)) {
        s.status = i18n::tr_fill("Music: {}", *error);
        return;
    }
    s.status = i18n::key("Blanked.");
}

void App::start_countdown() {
    State& s = *state_;
    const CountdownBehaviour countdown = s.config.active_profile_ref().countdown;
    auto& shared = *s.publisher->shared();
    // Widened to 64 bits before multiplying, so a long duration cannot wrap in a narrower type. At
    // 10000 ms, a 300 second countdown ends at 310000. The end is stored before the running flag
    // so that a reader of the flag finds it set.
    shared.countdown_end_ms.store(s.publisher->now_ms() + std::uint64_t{countdown.duration_secs} * 1000);
    shared.countdown_running.store(true);
    shared.blanked.store(true);
    if (countdown.mute_mic)
        s.set_mic(true);
    // As with blanking, a music error leaves the countdown running.
    if (auto error = start_music(*s.music, countdown.music)) {
        s.status = i18n::tr_fill("Music: {}", *error);
        return;
    }
    s.status = i18n::key("Countdown started.");
}

void App::stop_countdown() {
    State& s = *state_;
    const CountdownBehaviour countdown = s.config.active_profile_ref().countdown;
    auto& shared = *s.publisher->shared();
    // Plain stores rather than flip, so a repeated call cannot turn the blank screen back on.
    shared.countdown_running.store(false);
    shared.blanked.store(false);
    music::stop_playback(*s.music, countdown.music.fade_out_ms);
    if (countdown.unmute_on_stop && s.mic_muted)
        s.set_mic(false);
    s.status = i18n::key("Countdown stopped — back to live.");
}

// Unlike show_lower_third, which ignores a missing or empty card silently, this reports each case
// in the status.
void App::fire_scene_lower_third() {
    State& s = *state_;
    const auto* card =
        LowerThirdLibrary::find(s.config.lower_thirds.cards, s.config.active_profile_ref().lower_third_id);
    if (!card) {
        s.status =
            i18n::key("This scene has no name card chosen — pick or make one in Settings › Name cards.");
        return;
    }
    if (!card->card.is_showable()) {
        s.status = i18n::tr_fill("“{}” has no text yet — add some in Settings › Name cards.", card->name);
        return;
    }
    s.publisher->show_lower_third(card->card);
    s.status = i18n::tr_fill("Name card: “{}”.", card->name);
}

void App::show_lower_third(std::uint64_t id) {
    State& s = *state_;
    const auto* card = LowerThirdLibrary::find(s.config.lower_thirds.cards, id);
    if (!card || !card->card.is_showable())
        return;
    s.publisher->show_lower_third(card->card);
    log::write("lowerthird", fmt::format("showing card {}", id));
    s.status = i18n::tr_fill("Name card: “{}”.", card->name);
}

void App::toggle_mic_mute() {
    State& s = *state_;
    // Asks for the actual state instead of using the cached mic_muted, which may be out of date if
    // the microphone was muted elsewhere. If the cache says open but the answer is muted, this
    // unmutes.
    auto muted = s.parts.mic_muted();
    if (!muted) {
        s.status = muted.error();
        return;
    }
    auto changed = s.parts.set_mic_muted(!*muted);
    if (!changed) {
        s.status = changed.error();
        return;
    }
    // The cache follows only after the change succeeded. set_mic would keep it too, but returns
    // just a bool and loses the error text shown above.
    s.mic_muted = !*muted;
    s.status = s.mic_muted ? i18n::key("Microphone muted.") : i18n::key("Microphone unmuted.");
}

void App::reregister_hotkeys() {
    state_->send_bindings(state_->config.hotkey_bindings());
}

// Brings the control in line with the setting and can be called repeatedly: one that already
// exists is kept, and switching the setting off destroys it.
void App::sync_annotate_control() {
    State& s = *state_;
    if (!s.config.web_annotation_control) {
        s.annotate_control.reset();
        return;
    }
    if (s.annotate_control)
        return;
    const std::string room = s.config.ensure_sketchpad_room();
    s.annotate_control.emplace(
        control::spawn_annotate_control(s.config.sketchpad_base_url, room, s.config.annotate_on));
}

} // namespace zevo
