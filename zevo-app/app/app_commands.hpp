// The steps of the update pass that carry out queued work, shared between
// the files of the application object.
#pragma once

#include "zevo-app/app/app_state.hpp"
#include "zevo-app/remote/api.hpp"
#include "zevo-app/shell/i18n.hpp"

#include <string>
#include <string_view>

namespace zevo::app_commands {

// A scene switch's status, with the scene's name for its "{}"; it stays in
// the status line and never becomes the toast.
inline constexpr std::string_view switched_text = i18n::key("Switched to \"{}\".");
inline constexpr std::string_view switched_annotations_off_text =
    i18n::key("Switched to \"{}\". Annotations off — press Annotate to draw on this one.");

void run_remote(App& app, App::State& s, const RemoteCommand& command);
RemoteSnapshot snapshot(App& app, App::State& s);
void remote_pass(App& app, App::State& s);
void annotate_pass(App& app, App::State& s);
void save_still(App& app, App::State& s);

void run_hotkey(App& app, App::State& s, const HotkeyAction& action);
void hotkey_pass(App& app, App::State& s);
// The capture step: while a capture runs, carries out the frame's answer.
void apply_chord(App& app, App::State& s, const ChordPoll& poll);

} // namespace zevo::app_commands
