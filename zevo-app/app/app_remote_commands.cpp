// The remote-control server, hotkey rebinding, the drawing overlay switch,
// and carrying out what the remote and the drawing room queued.
#include "zevo-app/app/app_commands.hpp"
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/app/set_switch.hpp"
#include "zevo-app/app/stream_control.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/shell/new_file.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-app/stream/session.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/pictures.hpp"
#include "zevo-core/text.hpp"
#include "zevo-platform/paths.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace zevo {

// Connects outside control to the App. The remote server queues commands; remote_pass takes them,
// has run_remote carry them out one by one, and then publishes a snapshot of the resulting state.
// annotate_pass does similar work for overlay requests from the sketchpad website. Both act on
// s.config and the publisher's shared state, and they do nothing while their server or control
// object is absent. The App methods here start and stop that server, begin and cancel a hotkey
// capture, and switch the overlay.
void App::start_remote() {
    State& s = *state_;
    // The token is made once and saved straight away, so later starts use the same one instead of
    // a new one.
    if (s.config.annotate_token.empty()) {
        s.config.annotate_token = remote::new_token();
        save_config();
    }
    auto server = remote::start_server(s.config.remote_port, s.publisher->preview(), s.config.annotate_token,
                                       s.parts.remote_limits);
    // On failure s.remote is left as it was, and the message names the configured port because
    // there is no server to ask.
    if (!server) {
        s.status = i18n::fill(i18n::tr("Could not start the remote on port {}: {}. Try another port."),
                              {std::to_string(s.config.remote_port), server.error()});
        return;
    }
    // A name made only of spaces counts as empty after the trim and falls back to the default
    // instance name.
    std::string label(text::trim(s.config.instance_name));
    if (label.empty())
        label = remote::instance_name();
    (*server)->set_instance_name(label);
    const std::string room = s.config.ensure_sketchpad_room();
    (*server)->set_annotate_url(source::sketchpad_annotate_url(s.config.sketchpad_base_url, room));
    (*server)->set_sketchpad_url(source::sketchpad_room_url(s.config.sketchpad_base_url, room));
    s.status = i18n::tr_fill("Remote ready on port {}.", std::to_string((*server)->port()));
    // This comes last because the move empties the local pointer, which the lines above still use
    // for the names, the URLs and the port.
    s.remote = std::move(*server);
}

// May be null. The state keeps ownership, so the pointer must not be held across stop_remote,
// which destroys the server.
remote::RemoteServer* App::remote_server() {
    return state_->remote.get();
}

void App::stop_remote() {
    State& s = *state_;
    if (!s.remote)
        return;
    s.remote->stop();
    s.remote.reset();
}

// The choice is saved before the server is touched, so it stays on even when the start fails. In
// that case s.remote is still empty, and calling this again with true makes another attempt. With
// a server already running, true changes nothing but the config.
void App::set_remote_enabled(bool on) {
    state_->config.remote_enabled = on;
    save_config();
    if (on && !state_->remote)
        start_remote();
    else if (!on)
        stop_remote();
}

void App::open_in_stream_deck(std::string_view file_name) {
    const std::optional<std::filesystem::path> file = app_paths::stream_deck_file(program_dir(), file_name);
    // With no matching file found, the web page opens instead and no toast is shown.
    if (!file) {
        open_stream_deck_page();
        return;
    }
    // What the shell makes of the file is its own business: the toast says
    // only that it was handed over.
    (void)open_with_shell(file->string());
    toast(std::string(i18n::tr("Opening in Stream Deck…")));
}

void App::open_stream_deck_page() {
    const std::string page = app_paths::streamdeck_page_url(state_->config.server_url);
    (void)open_with_shell(page);
}

void App::begin_rebind(RebindTarget target) {
    State& s = *state_;
    s.rebind_target = target;
    // The empty set takes the current hotkeys out of action during the capture. cancel_rebind and
    // apply_chord both put them back through reregister_hotkeys, so any new way of ending a
    // capture must do so too.
    s.send_bindings({});
    s.status = "Press a combination including Ctrl, Alt or Shift — or Esc to cancel.";
}

void App::cancel_rebind() {
    State& s = *state_;
    s.rebind_target.reset();
    reregister_hotkeys();
    s.status = "Rebinding cancelled.";
}

// Besides setting the switch, this deletes the layers named exactly "Annotations" from all scenes,
// not just the active one. The overlay is governed by annotate_on alone and needs no layer of its
// own. The new state reaches the picture through publish_scene at the end.
void App::set_annotation_overlay(bool on) {
    State& s = *state_;
    bool removed = false;
    for (Profile& scene : s.config.profiles) {
        const auto before = scene.layers.size();
        std::erase_if(scene.layers, [](const Layer& layer) { return layer.name == "Annotations"; });
        removed = removed || scene.layers.size() != before;
    }
    if (removed)
        save_config();
    s.config.annotate_on = on;
    // Called for its effect only: the room has to exist before the scene is published.
    s.config.ensure_sketchpad_room();
    log::write("annotate", fmt::format("overlay {}", on ? "on" : "off"));
    publish_scene();
}

namespace {

// Compares names without regard to outer spaces or ASCII case, so " Logo " matches "logo". Other
// bytes are compared as they are, so accented letters must match exactly.
bool same_layer_name(std::string_view a, std::string_view b) {
    a = text::trim(a);
    b = text::trim(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The rows of the streaming window for the remote: a destination that failed
// and is trying again shows as "retrying" with the reason.
std::vector<RemoteStreamDestination> remote_destinations(const std::vector<DestinationStatus>& rows) {
    // The texts are picked by the variant's index, so their order must follow the alternatives of
    // DestinationState. The assert catches a changed number of alternatives but not a changed
    // order.
    static constexpr const char* states[] = {"connecting", "live", "retrying", "refused", "stopped"};
    static_assert(std::size(states) == std::variant_size_v<DestinationState>);
    std::vector<RemoteStreamDestination> out;
    for (const DestinationStatus& row : rows) {
        RemoteStreamDestination d{row.name, states[row.state.index()], std::nullopt};
        if (const auto* r = std::get_if<destination::Retrying>(&row.state))
            d.error = r->text;
        else if (const auto* f = std::get_if<destination::Refused>(&row.state))
            d.error = f->text;
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace

void app_commands::save_still(App& app, App::State& s) {
    const SharedImage picture = s.publisher->preview()->read();
    // The preview may have no picture yet, or one without any pixels; neither can be written as a
    // PNG.
    if (!picture || picture->width == 0 || picture->height == 0) {
        s.status = std::string(i18n::tr("Nothing to save yet — the picture is empty."));
        return;
    }
    const std::filesystem::path folder = platform::pictures_dir() / "Zevo Studio";
    std::error_code ignored;
    // A folder that already exists is no error here. Other errors are dropped, since the write
    // below decides whether the still was saved.
    std::filesystem::create_directories(folder, ignored);
    // std::time returns -1 when the clock cannot be read; the lower bound keeps a minus sign out
    // of the file name.
    const auto seconds = std::max<std::time_t>(std::time(nullptr), 0);
    const std::filesystem::path file = reserve_new_file(folder, fmt::format("Still-{}", seconds), "png");
    if (!pictures::write_png(file, *picture)) {
        std::filesystem::remove(file, ignored); // the name reserved for it, still empty
        s.status = i18n::tr_fill("Could not save the still: could not write {}", file.string());
        return;
    }
    log::write("snapshot", "saved " + file.string());
    app.toast(i18n::tr_fill("Still saved to {}", file.string()));
}

void app_commands::run_remote(App& app, App::State& s, const RemoteCommand& command) {
    namespace rc = remote_command;
    auto& shared = *s.publisher->shared();
    // Both values are taken before the command runs. Branches that switch the set first must read
    // s.config again instead of using these.
    const std::size_t count = s.config.profiles.size();
    const std::size_t current = s.config.active_profile;
    std::visit(
        [&]<typename C>(const C& c) {
            if constexpr (std::is_same_v<C, rc::Scene>) {
                // An index beyond the list, or the scene already showing, is ignored without a
                // status message.
                if (c.index >= count || c.index == current)
                    return;
                app.switch_scene(c.index, "remote");
                app.reregister_hotkeys();
                s.status =
                    fmt::format("Switched to “{}” from the remote.", s.config.active_profile_ref().name);
            } else if constexpr (std::is_same_v<C, rc::Freeze>) {
                flip(shared.frozen);
            } else if constexpr (std::is_same_v<C, rc::Blank>) {
                app.toggle_blank();
            } else if constexpr (std::is_same_v<C, rc::Mute>) {
                app.toggle_mic_mute();
            } else if constexpr (std::is_same_v<C, rc::Countdown>) {
                if (shared.countdown_running.load())
                    app.stop_countdown();
                else
                    app.start_countdown();
            } else if constexpr (std::is_same_v<C, rc::LowerThird>) {
                app.fire_scene_lower_third();
            } else if constexpr (std::is_same_v<C, rc::Record>) {
                app.toggle_recording();
            } else if constexpr (std::is_same_v<C, rc::Next>) {
                // Wraps round at the end: with 3 scenes and current 2, (2 + 1) % 3 gives 0. The
                // test for an empty list prevents a division by zero.
                if (count > 0)
                    app.switch_scene((current + 1) % count, "remote");
            } else if constexpr (std::is_same_v<C, rc::Prev>) {
                // Adding count first keeps the unsigned value from dropping below zero: with 3
                // scenes and current 0, (3 + 0 - 1) % 3 gives 2.
                if (count > 0)
                    app.switch_scene((count + current - 1) % count, "remote");
            } else if constexpr (std::is_same_v<C, rc::Live>) {
                // Live and StopLive are one-way commands, not a toggle, so sending the same one
                // twice does no harm.
                if (!s.virtual_camera)
                    app.go_live();
            } else if constexpr (std::is_same_v<C, rc::StopLive>) {
                if (s.virtual_camera) {
                    log::write("camera", "stopped by remote");
                    app.stop_live();
                }
            } else if constexpr (std::is_same_v<C, rc::LowerThirdHide>) {
                s.publisher->hide_lower_third();
            } else if constexpr (std::is_same_v<C, rc::CountdownFor>) {
                if (shared.countdown_running.load())
                    app.stop_countdown();
                // start_countdown takes no length, so the wanted one is lent to the active scene
                // for the call and the scene's own is put back. With 300 configured and 60 asked
                // for, the start sees 60 and the config ends at 300 again. This relies on the
                // length being read before start_countdown returns.
                const std::uint32_t kept = s.config.active_profile_mut().countdown.duration_secs;
                s.config.active_profile_mut().countdown.duration_secs = c.seconds;
                app.start_countdown();
                s.config.active_profile_mut().countdown.duration_secs = kept;
            } else if constexpr (std::is_same_v<C, rc::Annotate>) {
                app.set_annotation_overlay(!s.config.annotate_on);
            } else if constexpr (std::is_same_v<C, rc::Flip>) {
                s.config.flip_output = !s.config.flip_output;
                app.publish_scene();
            } else if constexpr (std::is_same_v<C, rc::Stream>) {
                stream_ui::toggle_streaming(app);
            } else if constexpr (std::is_same_v<C, rc::Set>) {
                sets_ui::switch_set(app, c.name);
            } else if constexpr (std::is_same_v<C, rc::SetScene>) {
                sets_ui::switch_set(app, c.name);
                // The index belongs to the set just switched to, so it is checked against the
                // profiles as they are now, not against count and current.
                if (c.index < s.config.profiles.size() && c.index != s.config.active_profile) {
                    app.switch_scene(c.index, "remote");
                    app.reregister_hotkeys();
                }
            } else if constexpr (std::is_same_v<C, rc::NextSet> || std::is_same_v<C, rc::PrevSet>) {
                const auto names = SceneSets::ordered_names(s.config);
                const std::size_t n = names.size();
                if (n < 2)
                    return;
                const auto found = std::find(names.begin(), names.end(), SceneSets::active_name(s.config));
                // If the active name is not in the list, counting starts from position 0. With 3
                // sets and position 0, NextSet goes to 1 and PrevSet to (0 + 3 - 1) % 3 = 2.
                const std::size_t position =
                    found == names.end() ? 0 : static_cast<std::size_t>(found - names.begin());
                const std::size_t target =
                    std::is_same_v<C, rc::NextSet> ? (position + 1) % n : (position + n - 1) % n;
                sets_ui::switch_set(app, names[target]);
            } else if constexpr (std::is_same_v<C, rc::Layer>) {
                for (Layer& layer : s.config.active_profile_mut().layers) {
                    if (!same_layer_name(layer.name, c.name))
                        continue;
                    // An explicit on or off is applied as given; without one the layer is toggled.
                    // Only the first layer with a matching name changes, and the return skips the
                    // "No layer" status below.
                    layer.enabled = c.on ? *c.on : !layer.enabled;
                    app.publish_scene();
                    return;
                }
                s.status = i18n::tr_fill("No layer called “{}” in this scene.", c.name);
            } else if constexpr (std::is_same_v<C, rc::Preview>) {
                s.config.ui.preview_open = !s.config.ui.preview_open;
                app.save_config();
            } else if constexpr (std::is_same_v<C, rc::Snapshot>) {
                save_still(app, s);
            } else if constexpr (std::is_same_v<C, rc::Show>) {
                if (s.parts.activate_window)
                    s.parts.activate_window();
            }
        },
        command);
}

// Lists a run of scenes that may be part of a longer list. first is the position of the run's
// first scene, so with first 4 the second entry has index 5. Hotkey labels and the active mark go
// by that full index, not by the place within the run.
std::vector<RemoteSceneEntry> App::remote_scene_entries(const AppConfig& config,
                                                        std::span<const Profile> scenes, std::size_t first,
                                                        std::uint64_t active) {
    std::vector<RemoteSceneEntry> entries;
    entries.reserve(scenes.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::size_t index = first + i;
        entries.push_back({scenes[i].name, config.scene_hotkey_label(index), index == active});
    }
    return entries;
}

RemoteSnapshot app_commands::snapshot(App& app, App::State& s) {
    RemoteSnapshot out;
    auto& shared = *s.publisher->shared();
    const AppConfig& config = s.config;
    out.scenes = App::remote_scene_entries(config, config.profiles, 0, config.active_profile);
    out.live = s.virtual_camera.has_value();
    out.fps = s.publisher->output_fps();
    out.frozen = shared.frozen.load();
    out.blanked = shared.blanked.load();
    out.counting = shared.countdown_running.load();
    out.muted = s.mic_muted;
    const std::uint64_t now = s.publisher->now_ms();
    const std::uint64_t end = shared.countdown_end_ms.load();
    // The end time may already have passed, and the unsigned subtraction would then wrap to a huge
    // number, so it counts as 0.
    const std::uint64_t remaining = end > now ? end - now : 0;
    // Rounds up to whole seconds, so the count reaches 0 only when the time is really over: 1500
    // ms gives 2, 1000 gives 1, and 1 still gives 1.
    out.countdown = remaining / 1000 + (remaining % 1000 != 0 ? 1 : 0);
    if (auto elapsed = app.recording_elapsed()) {
        out.recording = true;
        // Elapsed time is rounded down, unlike the countdown: 2999 ms gives 2.
        out.record = static_cast<std::uint64_t>(elapsed->count() / 1000);
    }
    // The live time is filled in only when the virtual camera exists and the shared live flag is
    // set; otherwise live_secs keeps its default.
    if (out.live && shared.live.load()) {
        const std::uint64_t since = shared.live_since_ms.load();
        out.live_secs = now > since ? (now - since) / 1000 : 0;
    }
    out.scene = config.active_profile;
    out.annotate = config.annotate_on;
    out.flip = config.flip_output;
    out.streaming = stream_ui::is_streaming(app);
    if (auto elapsed = stream_ui::streaming_elapsed(app))
        out.stream_secs = static_cast<std::uint64_t>(elapsed->count());
    if (auto rows = stream_ui::stream_destinations(app))
        out.stream_destinations = remote_destinations(*rows);
    const std::string active = SceneSets::active_name(config);
    for (const std::string& name : SceneSets::ordered_names(config))
        out.sets.push_back(RemoteSetEntry{name, SceneSets::scene_names_of(config, name), name == active});
    out.preview = config.ui.preview_open;
    for (const Layer& layer : config.active_profile_ref().layers)
        out.layers.push_back({layer.name, layer.enabled});
    return out;
}

void app_commands::remote_pass(App& app, App::State& s) {
    if (!s.remote)
        return;
    for (const RemoteCommand& command : s.remote->take_commands())
        run_remote(app, s, command);
    // Tested again because the commands just run call into the App, which owns the server and can
    // drop it. The snapshot is taken after them so that the remote sees their effect in the same
    // pass.
    if (s.remote)
        s.remote->publish_state(snapshot(app, s));
}

void app_commands::annotate_pass(App& app, App::State& s) {
    if (!s.annotate_control)
        return;
    // Reports the state as it stands before this pass's requests; a switch made below is reported
    // on the next pass.
    s.annotate_control->set_overlay_on(s.config.annotate_on);
    const std::vector<bool> requests = control::take_annotate_requests(*s.annotate_control);
    if (requests.empty())
        return;
    // Only the newest request counts. With the overlay on, the requests off and then on end where
    // they began, so nothing is switched and no toast appears.
    const bool on = requests.back();
    if (on == s.config.annotate_on)
        return;
    log::write("annotate", fmt::format("switched {} from the sketchpad website", on ? "on" : "off"));
    app.set_annotation_overlay(on);
    app.toast(std::string(on ? i18n::tr("Annotation switched on from the sketchpad website.")
                             : i18n::tr("Annotation switched off from the sketchpad website.")));
}

} // namespace zevo
