// The switcher's two columns and the live picture. The scene column holds
// the LIVE / OFF AIR badge with "Full app", the two options, the live
// picture while the monitor is docked and one large button per scene; the
// control column holds large buttons for annotation, freeze, mute, the
// countdown, blank, recording and the name card. The live picture is the
// one function the switcher, preview and monitor windows draw it with.
// Everything runs on the UI thread, once per frame of the window drawing it.
#pragma once

#include "zevo-app/net/guide.hpp"
#include "zevo-app/shell/openers.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace zevo {
class App;
struct RgbaImage;
} // namespace zevo
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::switcher {

// The scene column. `main` is the main window's context: "Full app" brings
// that window back. The docked monitor shows `picture` when given (the
// windows of one pass draw the one picture taken for it), else the newest.
void switcher_scene_buttons(App& app, ui::Ui& ui, ui::Ctx& main);
void switcher_scene_buttons(App& app, ui::Ui& ui, ui::Ctx& main,
                            const std::shared_ptr<const RgbaImage>& picture);

// The control column. "Draw..." hands the drawing page's address to
// `opener`; a failure to open it is not reported.
void live_controls(App& app, ui::Ui& ui, const help_doc::Opener& opener = app_paths::open_with_shell);

// The newest output picture at 16:9, as large as fits in `max_width` x
// `max_height`; a dark placeholder until the first picture. The picture
// goes to the shared texture "preview" once, however many windows draw it.
void show_preview_image(App& app, ui::Ui& ui, float max_width, float max_height);
// The same with the picture already taken from the slot; null before the
// first one.
void show_preview_picture(App& app, ui::Ui& ui, float max_width, float max_height,
                          const std::shared_ptr<const RgbaImage>& picture);

// The rows of the scene column.
void live_badge(App& app, ui::Ui& ui, ui::Ctx& main);
void show_keys_toggle(App& app, ui::Ui& ui);
void monitor_toggle(App& app, ui::Ui& ui);
// One large button per scene; the index of the scene clicked in this frame
// (the later of two clicks).
std::optional<std::size_t> switcher_body(const App& app, ui::Ui& ui);

// The rows of the control column.
void annotate_buttons(App& app, ui::Ui& ui, const help_doc::Opener& opener);
void freeze_mute_buttons(App& app, ui::Ui& ui);
void countdown_blank_buttons(App& app, ui::Ui& ui);

// The switcher window's own buttons: the monitor's pop-out (it flips
// `popped_out`) and "Full app", which asks `main`'s window to leave the
// minimised state and then to take the focus.
void monitor_pop_out_button(bool& popped_out, ui::Ui& ui);
void full_app_button(ui::Ctx& main, ui::Ui& ui);

// A recording's time: minutes and seconds, each at least two digits, the
// minutes counting on past 59 ("75:03"); nothing below zero.
std::string clock_text(std::chrono::seconds elapsed);
// How the Record button names itself: "Recording mm:ss" while recording
// (minutes keep counting past 59; 00:00 while the time is not known),
// else "Record"; the words translated.
std::string recording_label(bool recording, std::optional<std::chrono::seconds> elapsed);
// The Record button's hover text: what it saves, " — " and the sound the
// recording takes.
std::string record_tip(bool microphone, bool desktop);

} // namespace zevo::switcher
