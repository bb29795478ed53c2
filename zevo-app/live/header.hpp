// The main window's own title bar, which stands in for the system caption
// the window does not have: the band that moves the window and toggles
// maximise on a double click, and the pieces its two halves place (the Go
// live button, the Preview toggle, the window buttons, Settings, Help, the
// Starter | Expert switch and the "Not saved" badge), with the fade that
// Expert-only controls everywhere draw with after a switch to Expert.
// Everything runs on the UI thread, once per frame; window requests go to
// the toolkit's window layer, which carries them out after the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::theme {
struct Theme;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::header {

// The live face's accessible name: the translated "Live", a space and the
// time on air as HH:MM:SS ("Live 01:02:05").
std::string live_label(std::uint64_t seconds);

// The Go live button's width for the three faces' words (as shown, so
// translated): the largest of "Go live" + 42, "LIVE" (with its letter
// spacing) + the time + 50, "Stop" + the time + 50, and 148, the time
// measured on "00:00:00". One width for every face, so the button never
// changes width when its face changes.
float go_live_width(std::string_view go_live, std::string_view live, std::string_view stop);

// The live dot's alpha for a pulse strength: 255 times it, cut to a whole
// number and kept within 0 to 255.
std::uint8_t live_dot_alpha(float pulse);

// How far Expert-only controls have faded in: 1 without a switch time, out
// of Expert mode or with reduced motion; else the seconds since the switch
// over 0.35, at least 0.05, and 1 from 0.35 s on.
float reveal_progress(std::optional<double> seconds_since_switch, bool expert, bool reduce_motion);

// The body of the title-bar panel: its bottom rule across the side margins,
// the band "header-drag" beneath the row (a double click asks for the other
// maximised state; a drag moves the window, restoring a maximised one
// first), and the row of both halves on top of it.
void drag_area(const theme::Theme& theme, ui::Ctx& ctx, App& app, ui::Ui& ui);

// The outlined "Go live" pill, the red "LIVE" pill with the pulsing dot and
// the time on air, and, while that is hovered or focused, "Stop" with the
// time. A click while live asks for the stop confirmation; while not live
// it goes live, or, without the camera backend, opens the settings on
// Setup.
void go_live_button(App& app, ui::Ui& ui);

// The Preview pill; a click shows or hides the preview window and saves.
void preview_toggle(App& app, ui::Ui& ui);

// Close, maximise or restore, and minimise, from the right edge inwards.
// Close only asks: the close guard of the update pass decides.
void window_buttons(App& app, ui::Ui& ui, bool maximised);
// One 46 x 48 window button; true when clicked.
bool window_button(const theme::Theme& theme, ui::Ui& ui, std::string_view icon, std::string_view tooltip,
                   bool danger);

// The gear button, which opens and closes the settings window.
void settings_button(App& app, ui::Ui& ui);
// The Help button with its menu; the entry chosen is carried out after the
// menu is drawn.
void help_menu(App& app, ui::Ui& ui);
// The Starter | Expert switch.
void mode_switch(App& app, ui::Ui& ui);
// The amber badge shown while the settings could not be saved.
void not_saved_warning(App& app, ui::Ui& ui);

// The opacity of Expert-only controls in this frame (reveal_progress on the
// App's clock); asks for another frame while the fade runs.
float mode_reveal_progress(const App& app, ui::Ctx& ctx);

} // namespace zevo::header
