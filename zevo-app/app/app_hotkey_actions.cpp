// Carrying out global hotkey presses and storing a newly captured chord.
#include "zevo-app/app/app_commands.hpp"

#include <fmt/format.h>

namespace zevo {

// Turns global key presses into calls on the App and writes a newly captured combination into the
// config. hotkey_pass polls the hotkeys object and hands the actions to run_hotkey one at a time,
// in the order received. apply_chord works only while s.rebind_target is set, and it ends the
// capture by clearing that target.
void app_commands::run_hotkey(App& app, App::State& s, const HotkeyAction& action) {
    namespace ha = hotkey_action;
    auto& shared = *s.publisher->shared();
    std::visit(
        [&]<typename A>(const A& a) {
            if constexpr (std::is_same_v<A, ha::Freeze>) {
                // flip returns the value from before the change, so true here means the video has
                // just been resumed.
                const bool was_frozen = flip(shared.frozen);
                s.status = was_frozen ? "Video resumed." : "Video frozen.";
            } else if constexpr (std::is_same_v<A, ha::Blank>) {
                app.toggle_blank();
            } else if constexpr (std::is_same_v<A, ha::Mute>) {
                app.toggle_mic_mute();
            } else if constexpr (std::is_same_v<A, ha::Countdown>) {
                // One key serves both ways: the shared running flag decides whether this press
                // stops or starts the countdown.
                if (shared.countdown_running.load())
                    app.stop_countdown();
                else
                    app.start_countdown();
            } else if constexpr (std::is_same_v<A, ha::LowerThird>) {
                app.fire_scene_lower_third();
            } else if constexpr (std::is_same_v<A, ha::Scene>) {
                app.switch_scene(a.index, "hotkey");
            }
        },
        action);
}

void app_commands::hotkey_pass(App& app, App::State& s) {
    // This list stays in place only when there is no hotkeys object; otherwise the one read at the
    // end replaces it.
    if (s.parts.hotkey_failures)
        s.hotkey_failures = s.parts.hotkey_failures();
    if (!s.hotkeys)
        return;
    for (const HotkeyAction& action : s.hotkeys->poll())
        run_hotkey(app, s, action);
    s.hotkey_failures = s.hotkeys->failures();
}

void app_commands::apply_chord(App& app, App::State& s, const ChordPoll& poll) {
    if (!s.rebind_target || poll.kind == ChordPoll::Kind::Nothing)
        return;
    if (poll.kind == ChordPoll::Kind::Cancel) {
        app.cancel_rebind();
        return;
    }
    const Hotkey& chord = poll.chord;
    Hotkeys& keys = s.config.hotkeys;
    switch (s.rebind_target->kind) {
    case RebindKind::Freeze:
        keys.freeze = chord;
        break;
    case RebindKind::Blank:
        keys.blank = chord;
        break;
    case RebindKind::Mute:
        keys.mute = chord;
        break;
    case RebindKind::Countdown:
        keys.countdown = chord;
        break;
    case RebindKind::LowerThird:
        keys.lower_third = chord;
        break;
    case RebindKind::Scene:
        if (s.rebind_target->scene < s.config.profiles.size())
            s.config.profiles[s.rebind_target->scene].hotkey = chord;
        break;
    }
    // The capture ends before the bindings are registered again. begin_rebind sent an empty set,
    // so without reregister_hotkeys no hotkey would come back.
    s.rebind_target.reset();
    app.save_config();
    app.reregister_hotkeys();
    s.status = fmt::format("Bound to {}.", chord.label());
}

} // namespace zevo
