// Carrying out global hotkey presses and capturing a new chord for a hotkey.
#include "zevo-app/app/app_commands.hpp"

#include <fmt/format.h>

namespace zevo {

void app_commands::run_hotkey(App& app, App::State& s, const HotkeyAction& action) {
    namespace ha = hotkey_action;
    auto& shared = *s.publisher->shared();
    std::visit(
        [&]<typename A>(const A& a) {
            if constexpr (std::is_same_v<A, ha::Freeze>) {
                const bool was_frozen = flip(shared.frozen);
                s.status = was_frozen ? "Video resumed." : "Video frozen.";
            } else if constexpr (std::is_same_v<A, ha::Blank>) {
                app.toggle_blank();
            } else if constexpr (std::is_same_v<A, ha::Mute>) {
                app.toggle_mic_mute();
            } else if constexpr (std::is_same_v<A, ha::Countdown>) {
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
    for (const HotkeyAction& action : s.hotkeys->poll())
        run_hotkey(app, s, action);
}

void app_commands::capture_chord(App& app, App::State& s, const UpdateInputs& in) {
    if (!s.rebind_target)
        return;
    if (in.escape_pressed) {
        app.cancel_rebind();
        return;
    }
    std::optional<Hotkey> chord;
    for (const KeyPress& key : in.key_presses) {
        chord = hotkeys::vk_from_key(key.key, key.modifiers);
        if (chord)
            break;
    }
    if (!chord)
        return;
    Hotkeys& keys = s.config.hotkeys;
    switch (s.rebind_target->kind) {
    case RebindKind::Freeze:
        keys.freeze = *chord;
        break;
    case RebindKind::Blank:
        keys.blank = *chord;
        break;
    case RebindKind::Mute:
        keys.mute = *chord;
        break;
    case RebindKind::Countdown:
        keys.countdown = *chord;
        break;
    case RebindKind::LowerThird:
        keys.lower_third = *chord;
        break;
    case RebindKind::Scene:
        if (s.rebind_target->scene < s.config.profiles.size())
            s.config.profiles[s.rebind_target->scene].hotkey = *chord;
        break;
    }
    s.rebind_target.reset();
    app.save_config();
    app.reregister_hotkeys();
    s.status = fmt::format("Bound to {}.", chord->label());
}

} // namespace zevo
