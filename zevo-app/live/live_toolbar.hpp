// The live toolbar: the column of tiles in the rail. From the top, the
// categories of things to add to the stage, the live controls (freeze,
// blank, record; in Expert mode also stream, mute, name card and countdown)
// and, in Expert mode, the pop-out switcher and Remote Control. Each tile
// shows its state, carries a hover card and tells the accessibility tree
// what it is; a click is carried out at once, before the next tile is
// drawn. The toolbar keeps nothing of its own. UI thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::live_toolbar {

// The Record tile's time: "mm:ss", the minutes counting on past 59.
std::string record_timer(std::chrono::seconds elapsed);
// The Stream tile's time: "m:ss" below an hour, "h:mm:ss" from one.
std::string stream_timer(std::chrono::seconds elapsed);
// The Countdown tile's time: the seconds left (already rounded up) as
// "%M:%S", the minutes within the hour.
std::string countdown_timer(std::uint64_t remaining_secs);

// The whole toolbar in `ui`, tiles 44 points high, 38 when compact. The
// Switcher tile minimises the main window, whose context `main` is; the
// one-argument form is for the main window's own rail.
void show(App& app, ui::Ui& ui, bool compact);
void show(App& app, ui::Ui& ui, bool compact, ui::Ctx& main);

} // namespace zevo::live_toolbar
