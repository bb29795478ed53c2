// The bodies of the settings page "Camera & sound": the camera backend's
// state and its install, uninstall and refresh buttons; the name other
// apps list the camera as; which sound a recording takes; the background
// removal's tuning; and how many scenes off screen keep their web pages
// loaded. Every change reaches the running engine and the settings file in
// the frame it is made, and none pushes an undo step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zevo {
class App;
struct Profile;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::settings_pages {

// ---- Camera backend ----------------------------------------------------------

// The state row and the registration row. `installed` is whether the
// camera is registered, `stale` whether the registered copy is another
// build's.
void camera_backend_page(bool installed, bool stale, App& app, ui::Ui& ui);
// "Up to date" in the success look, or "Needs reinstall" / "Not installed"
// in the warning colour, at the right end of the room.
void backend_status_badge(bool installed, bool stale, ui::Ui& ui);
// "Uninstall", "Refresh" and "Install" (or "Reinstall"), rightmost first.
void uninstall_row(App& app, bool installed, ui::Ui& ui);
// What Uninstall does: starts the uninstall whatever comes of it, takes
// the camera down when it is live and says so in the status line; the
// outcome follows there by itself (App::follow_install).
void uninstall_backend(App& app);

// ---- Camera name and recording sound -------------------------------------------

// The camera-name row and, while the camera is live under another name,
// the note that a new start is needed.
void camera_name_page(App& app, ui::Ui& ui);
// The "device-name" field over `name`, `width` wide; true when the text
// changed or Enter ended the edit, so the caller saves.
bool device_name_field(float width, std::string& name, ui::Ui& ui);
// The microphone and desktop sound toggles, the separate-tracks toggle
// while both are on, and the hints under them; one save when any changed.
void recording_audio_page(App& app, ui::Ui& ui);

// ---- Background removal and web pages ------------------------------------------

// Tracking, sensitivity and edge trim, each handed to the engine and saved.
void background_removal_card(App& app, ui::Ui& ui);
// The sensitivity slider over `threshold` (0.30 to 0.85, two decimals);
// true on a change.
bool threshold_slider(ui::Ui& ui, float& threshold);
// The "edge-trim" stepper over `trim` (1 to 5 px); true on a change.
bool edge_trim_stepper(ui::Ui& ui, std::uint32_t& trim);
// The warm-scene stepper and the hint of `running` browsers out of `total`
// distinct pages.
void web_pages_card(App& app, std::size_t running, std::size_t total, ui::Ui& ui);
// The "web-cache" stepper over `scenes` (0 to 20); true on a change.
bool web_cache_stepper(ui::Ui& ui, std::uint32_t& scenes);

// A stepper's value as a whole number, below 0 counting as 0.
std::uint32_t whole_count(double value);
// An edge trim from a stepper's value: whole, and never below 1.
std::uint32_t edge_trim_from(double value);
// "{} headless browser(s) running right now." and, while fewer run than
// there are pages, how many more will start later; translated, then filled.
std::string web_pages_hint(std::size_t running, std::size_t total);
// The web pages over the layers of every scene that would run a browser,
// one page per address, size and transparency.
std::size_t distinct_web_pages(const std::vector<Profile>& scenes);
// The number of browsers the engine's current scene runs.
std::size_t running_web_pages(App& app);

} // namespace zevo::settings_pages
