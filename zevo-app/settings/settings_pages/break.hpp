// The Break page: the "Break screen" section (the break's length as a ready
// choice or exact minutes and seconds), the "More break options" card (what
// sits behind the countdown, the microphone, the break music and the audio
// devices) and the "Blank screen" card. The cards edit the active scene in
// place and only raise requests; the page carries them out once every Break
// card has drawn: the file dialogs, the device list, and one publish (which
// saves) for every change of the frame. None of it pushes an undo step.
#pragma once

#include "zevo-app/settings/catalogue.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo {
class App;
struct AppConfig;
struct OutputDevice;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::settings_pages {

// What the Break cards asked for in one frame.
struct BreakRequests {
    bool changed = false;
    bool blank_picture = false;
    bool countdown_picture = false;
    bool blank_music = false;
    bool countdown_music = false;
    bool refresh_devices = false;

    bool operator==(const BreakRequests&) const = default;
};

// What a Break card draws from and writes to.
struct BreakCardInputs {
    AppConfig& config;
    std::span<const OutputDevice> devices;
    // "Show advanced controls": the music rows' fades.
    bool show_fades = false;
    BreakRequests& requests;
};

// ---- Break length ------------------------------------------------------------

// The ready lengths, in seconds.
inline constexpr std::array<std::uint32_t, 4> break_presets{120, 300, 600, 900};

// The first ready length equal to `seconds`; none when it is none of them.
std::optional<std::size_t> break_preset_of(std::uint32_t seconds);
// "2 min", "5 min", … with "min" translated.
std::vector<std::string> break_preset_labels();

// What the two steppers show for a length: its minutes (at most 599) and
// its seconds.
struct LengthFields {
    double minutes = 0;
    double seconds = 0;
};
LengthFields length_fields(std::uint32_t seconds);

// The length after the minutes stepper changed to `minutes`: what the
// stepper shows, and the seconds kept.
std::uint32_t length_after_minutes(std::uint32_t seconds, double minutes);
// The length after the seconds stepper changed to `value`: the minutes
// kept as stored, even past what the stepper can show, so a hand-edited
// long break keeps its hours.
std::uint32_t length_after_seconds(std::uint32_t seconds, double value);

// The "Default length" and "Exact length" rows on the active scene's
// countdown; `changed` is set by any edit, a click on the highlighted
// length included.
void break_length_page(AppConfig& config, bool& changed, ui::Ui& ui);

// ---- Backgrounds -------------------------------------------------------------

// The countdown's "Background" segment: 0 "Same as Blank", 1 "Colour",
// 2 "Image". Picking "Same as Blank" keeps the countdown's own backdrop
// as it was, so choosing it again later brings it back.
std::uint8_t countdown_background(const CountdownBehaviour& countdown);
void set_countdown_background(CountdownBehaviour& countdown, std::uint8_t value);

// The blank screen's: 0 "Colour", 1 "Image"; the picture and the colour
// are both kept whichever is shown.
std::uint8_t blank_background(const BlankSettings& blank);
void set_blank_background(BlankSettings& blank, std::uint8_t value);

// ---- Cards -------------------------------------------------------------------

void countdown_options_card(ui::Ui& ui, const BreakCardInputs& in);
void blank_screen_card(ui::Ui& ui, const BreakCardInputs& in);

// ---- On the App --------------------------------------------------------------

// Draws the Break body `body` (the section or one of the two cards) on the
// App's settings and devices, adding its requests to the frame's.
void break_body(App& app, ui::Ui& ui, settings::ElementBody body);
// Carries out the frame's Break requests, if any, and forgets them: the
// pickers (a cancel changes nothing), the device list read again, and one
// publish for all changes.
void carry_out_break_requests(App& app, ui::Ui& ui);

} // namespace zevo::settings_pages
