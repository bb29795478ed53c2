/*
 * Draws the Break settings cards on the active scene and, in a later step, does the slow or shared
 * work they asked for. A card writes plain values straight into the config and raises flags in
 * BreakRequests for anything else. break_body loads the flags left by earlier bodies, lets one
 * card add to them and stores them again as one integer in the UI memory. carry_out_break_requests
 * has to run after the bodies: it takes that integer out, opens the file pickers, rereads the
 * devices and publishes once if something changed. The length and background helpers are plain
 * conversions between stored settings and what the controls show.
 */
#include "zevo-app/settings/settings_pages/break.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/media/music.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/music_row.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/numbers.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

namespace zevo::settings_pages {

namespace {

// Together with max_seconds this makes 599 min 59 s, or 35999 seconds, the longest length the two
// steppers can show. Longer stored lengths are still legal.
constexpr double max_minutes = 599;
constexpr double max_seconds = 59;
constexpr float stepper_width = 106;
constexpr float refresh_height = 32;

// A stepper's value as a whole number of 0 or more.
std::uint64_t whole(double value) {
    // NaN and infinity are caught here because converting them to an integer is undefined;
    // negatives become 0 as well.
    if (!std::isfinite(value) || value <= 0)
        return 0;
    // Fractions are dropped, so 12.9 gives 12. The cap at the 32-bit maximum keeps the conversion
    // in range for huge values.
    return static_cast<std::uint64_t>(std::min(std::floor(value), 4294967295.0));
}

// Joins minutes and seconds into a stored length, stopping at the 32-bit maximum instead of
// wrapping round to a short break.
std::uint32_t to_length(std::uint64_t minutes, std::uint64_t seconds) {
    // The sum is done in 64 bits because it can pass 32: a stored 4294967295 s is 71582788 min 15
    // s, and raising its seconds to 59 gives 4294967339, which is then cut back to 4294967295.
    const std::uint64_t total = minutes * 60 + seconds;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

// The "Image" row of either card: the picture's name, or a placeholder,
// and "Choose…", which only asks for the dialog.
void picture_row(ui::Ui& ui, std::string_view help, const std::optional<std::string>& path, bool& choose) {
    // No path and a path without a file name both end as nullopt and show the placeholder.
    const std::optional<std::string> name =
        path ? ui2_widgets::file_name_of(std::filesystem::path(*path)) : std::nullopt;
    // The title is a view into `name`, so `name` has to stay alive until the row has been drawn.
    const std::string_view title = name ? std::string_view(*name) : i18n::tr("No image chosen");
    ui2_widgets::card_row(ui, i18n::tr("Image"), help, std::nullopt, [&](ui::Ui& cell) {
        if (ui5::file_pick_row(cell, "image", title, i18n::tr("Falls back to the colour"),
                               i18n::tr("Choose…")))
            choose = true;
    });
}

// `changed` is raised and not cleared, so one flag can be handed through several rows and keeps an
// earlier row's edit.
void colour_row(ui::Ui& ui, std::string_view id, Rgb& colour, bool& changed) {
    ui2_widgets::card_row(ui, i18n::tr("Colour"), "", std::nullopt, [&](ui::Ui& cell) {
        if (ui2_widgets::colour_row(cell, id, colour))
            changed = true;
    });
}

// The "Background" row: the option picked in this frame, when it is not
// the one already shown.
std::optional<std::uint8_t> background_row(ui::Ui& ui, std::string_view help, std::uint8_t shown,
                                           std::span<const ui2_widgets::SegmentOption> options) {
    // `shown` is this function's own copy. The segmented control writes the picked option into it,
    // and the caller applies the returned value, so the setting itself is untouched here.
    bool picked = false;
    ui2_widgets::card_row(ui, i18n::tr("Background"), help, std::nullopt,
                          [&](ui::Ui& cell) { picked = ui2_widgets::segmented(cell, shown, options); });
    return picked ? std::optional(shown) : std::nullopt;
}

void switch_row(ui::Ui& ui, std::string_view label, std::string_view help, bool& value, bool& changed) {
    if (ui2_widgets::toggle_row(ui, label, help, value).changed)
        changed = true;
}

// Edits the music settings in place. An edit goes to the shared `changed` flag, while the file
// button goes to `choose`, which the caller points at its own music flag so the later step knows
// which path to fill.
void music_rows(ui::Ui& ui, std::string_view id, MusicSettings& music, const BreakCardInputs& in,
                bool& choose) {
    const ui2_widgets::MusicRowResult result =
        ui2_widgets::music_row(ui, id, music, in.devices, in.show_fades);
    // `in` is const, but its `requests` member is a reference, so the flags behind it can still be
    // written.
    in.requests.changed |= result.changed;
    choose |= result.choose_file;
}

// The requests of a frame, kept in the settings window's memory between
// the Break bodies and the page's step after them.
ui::Id requests_id() {
    // The id hangs off the settings window's id, so the bodies and the later step reach the same
    // memory slot without passing anything between them.
    return settings::window_id().with("break-requests");
}

// One bit per flag, so the whole set fits a single integer in the UI memory. An edit plus a click
// on the countdown's music button gives 1 + 16 = 17. A new flag needs a fresh bit here and the
// same bit in unpack.
std::int64_t pack(const BreakRequests& r) {
    return (r.changed ? 1 : 0) | (r.blank_picture ? 2 : 0) | (r.countdown_picture ? 4 : 0) |
           (r.blank_music ? 8 : 0) | (r.countdown_music ? 16 : 0) | (r.refresh_devices ? 32 : 0);
}

// The inverse of pack. Bits outside the six are ignored, and 0 gives a request set with nothing
// raised.
BreakRequests unpack(std::int64_t bits) {
    return {.changed = (bits & 1) != 0,
            .blank_picture = (bits & 2) != 0,
            .countdown_picture = (bits & 4) != 0,
            .blank_music = (bits & 8) != 0,
            .countdown_music = (bits & 16) != 0,
            .refresh_devices = (bits & 32) != 0};
}

// Opens a picker and stores a chosen path; a cancel or an error keeps the
// setting. The active scene is taken again after the modal dialog.
template <class Pick, class Field> void pick_into(App& app, Pick pick, Field field, bool& changed) {
    const auto status = [&app](std::string text) { app.set_status(std::move(text)); };
    std::optional<std::string> path = pick(app.file_dialog(), std::nullopt, status);
    if (!path)
        return;
    // The profile is looked up at this point, not before the dialog, because a reference taken
    // earlier might no longer be the active scene's once the modal dialog returns.
    field(app.config_mut().active_profile_mut()) = std::move(*path);
    changed = true;
}

} // namespace

// Only exact matches count: 300 gives index 1, while 301 gives none and leaves no pill
// highlighted.
std::optional<std::size_t> break_preset_of(std::uint32_t seconds) {
    const auto* found = std::find(break_presets.begin(), break_presets.end(), seconds);
    if (found == break_presets.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - break_presets.begin());
}

std::vector<std::string> break_preset_labels() {
    std::vector<std::string> labels;
    const std::string_view unit = i18n::tr("min");
    // Whole minutes are enough because the presets are multiples of 60. The labels keep the
    // presets' order, which lets a picked label index serve as a preset index.
    for (const std::uint32_t preset : break_presets)
        labels.push_back(std::to_string(preset / 60) + " " + std::string(unit));
    return labels;
}

// 325 s shows as 5 min 25 s. A stored 36125 s is really 602 min 5 s but shows as 599 and 5; the
// cap affects the display and leaves the stored length alone.
LengthFields length_fields(std::uint32_t seconds) {
    return {std::min<double>(seconds / 60, max_minutes), static_cast<double>(seconds % 60)};
}

// Going from 325 s to 7 minutes gives 7 * 60 + 25 = 445 s. Here the minutes are held to 599, so
// touching this stepper brings an overlong length into its range.
std::uint32_t length_after_minutes(std::uint32_t seconds, double minutes) {
    return to_length(std::min<std::uint64_t>(whole(minutes), static_cast<std::uint64_t>(max_minutes)),
                     seconds % 60);
}

// With 36125 s stored, setting the seconds to 30 gives 602 * 60 + 30 = 36150 s. The minutes come
// from the stored length, not from the capped figure on screen.
std::uint32_t length_after_seconds(std::uint32_t seconds, double value) {
    return to_length(seconds / 60,
                     std::min<std::uint64_t>(whole(value), static_cast<std::uint64_t>(max_seconds)));
}

void break_length_page(AppConfig& config, bool& changed, ui::Ui& ui) {
    // A reference into the active scene: the pills and steppers below write through it directly.
    std::uint32_t& length = config.active_profile_mut().countdown.duration_secs;
    ui2_widgets::ROW_COUNTER = 0;
    const std::vector<std::string> labels = break_preset_labels();
    ui2_widgets::card_row(ui, i18n::tr("Default length"),
                          i18n::tr("How long a break lasts unless you stop it first"), std::nullopt,
                          [&](ui::Ui& cell) {
                              if (const std::optional<std::size_t> picked =
                                      ui5::choice_pills(cell, labels, break_preset_of(length))) {
                                  // The pill's index is used on break_presets directly, which
                                  // relies on the labels having been built in the same order.
                                  length = break_presets[*picked];
                                  changed = true;
                              }
                          });
    // Read after the pills, so a preset picked in this frame already shows in the steppers.
    LengthFields shown = length_fields(length);
    ui2_widgets::card_row(ui, i18n::tr("Exact length"), i18n::tr("Minutes and seconds, to the second"),
                          std::nullopt, [&](ui::Ui& cell) {
                              // Each stepper's field and chevrons answer to its unit.
                              bool minutes = false;
                              {
                                  const ui::ControlName unit(cell.ctx(), std::string(i18n::tr("min")));
                                  minutes = ui5::stepper(cell, "cd-min", shown.minutes, {0, max_minutes}, 1,
                                                         i18n::tr("min"), stepper_width);
                              }
                              bool seconds = false;
                              {
                                  const ui::ControlName unit(cell.ctx(), "s");
                                  seconds = ui5::stepper(cell, "cd-sec", shown.seconds, {0, max_seconds}, 1,
                                                         "s", stepper_width);
                              }
                              // The edits are applied one after the other on `length`, so if both
                              // steppers report a change the seconds are set on top of the new
                              // minutes and neither edit is lost.
                              if (minutes)
                                  length = length_after_minutes(length, shown.minutes);
                              if (seconds)
                                  length = length_after_seconds(length, shown.seconds);
                              changed |= minutes || seconds;
                          });
}

// The flag wins over the mode: a countdown that shares the blank screen's backdrop reports 0 even
// while its own mode is Image.
std::uint8_t countdown_background(const CountdownBehaviour& countdown) {
    if (countdown.use_blank_backdrop)
        return 0;
    return countdown.backdrop.mode == BlankMode::Image ? 2 : 1;
}

// For 0 the mode is left alone. For 1 and 2 the flag is cleared first, since countdown_background
// would otherwise go on reporting 0 whatever the mode.
void set_countdown_background(CountdownBehaviour& countdown, std::uint8_t value) {
    countdown.use_blank_backdrop = value == 0;
    if (value == 1)
        countdown.backdrop.mode = BlankMode::Color;
    else if (value == 2)
        countdown.backdrop.mode = BlankMode::Image;
}

std::uint8_t blank_background(const BlankSettings& blank) {
    return blank.mode == BlankMode::Image ? 1 : 0;
}

// Any value other than 1 selects the colour, matching blank_background, which reports 0 for any
// mode but Image.
void set_blank_background(BlankSettings& blank, std::uint8_t value) {
    blank.mode = value == 1 ? BlankMode::Image : BlankMode::Color;
}

void countdown_options_card(ui::Ui& ui, const BreakCardInputs& in) {
    CountdownBehaviour& countdown = in.config.active_profile_mut().countdown;
    BreakRequests& requests = in.requests;
    ui2_widgets::ROW_COUNTER = 0;
    const std::array options{ui2_widgets::SegmentOption{0, i18n::tr("Same as Blank")},
                             ui2_widgets::SegmentOption{1, i18n::tr("Colour")},
                             ui2_widgets::SegmentOption{2, i18n::tr("Image")}};
    if (const auto picked = background_row(ui, i18n::tr("What sits behind the digits"),
                                           countdown_background(countdown), options)) {
        set_countdown_background(countdown, *picked);
        requests.changed = true;
    }
    // Tested after the pick has been applied, so the backdrop rows appear or vanish in the frame
    // of the click. The colour row stays in image mode too, because the colour is the picture's
    // fallback.
    if (!countdown.use_blank_backdrop) {
        if (countdown.backdrop.mode == BlankMode::Image)
            picture_row(ui, i18n::tr("The picture shown behind the countdown"), countdown.backdrop.image_path,
                        requests.countdown_picture);
        colour_row(ui, "cd-backdrop-colour", countdown.backdrop.color, requests.changed);
    }
    switch_row(ui, i18n::tr("Mute the microphone while counting"),
               i18n::tr("Nobody hears the room while you are on a break"), countdown.mute_mic,
               requests.changed);
    switch_row(ui, i18n::tr("Unmute when stopped"),
               i18n::tr("Turns the microphone back on when the timer ends"), countdown.unmute_on_stop,
               requests.changed);
    music_rows(ui, "cd_music", countdown.music, in, requests.countdown_music);
    const std::string_view refresh = i18n::tr("Refresh");
    // Measured from the translated label, so the space reserved for the button follows the
    // language: a 50-wide label reserves 78.
    const float button_width = ui::Painter::text_size(refresh, ui::FontId{"inter-semibold", 14}).x + 28;
    ui2_widgets::card_row(
        ui, i18n::tr("Audio devices"), i18n::tr("If a new speaker or headset is missing from the list"),
        button_width, [&](ui::Ui& cell) {
            if (ui5::button(cell, refresh, ui5::ButtonKind::Secondary, refresh_height).clicked)
                requests.refresh_devices = true;
        });
}

// Same pattern as the countdown card, with one difference in storage: the mute switch lives on the
// scene itself (`mute_with_blank`), while its unmute counterpart lives in the blank settings.
void blank_screen_card(ui::Ui& ui, const BreakCardInputs& in) {
    Profile& scene = in.config.active_profile_mut();
    BlankSettings& blank = scene.blank;
    BreakRequests& requests = in.requests;
    ui2_widgets::ROW_COUNTER = 0;
    const std::array options{ui2_widgets::SegmentOption{0, i18n::tr("Colour")},
                             ui2_widgets::SegmentOption{1, i18n::tr("Image")}};
    if (const auto picked = background_row(ui, i18n::tr("Covers your picture while you press Blank"),
                                           blank_background(blank), options)) {
        set_blank_background(blank, *picked);
        requests.changed = true;
    }
    if (blank.mode == BlankMode::Image)
        picture_row(ui, i18n::tr("The picture shown instead of your camera while blanked"), blank.image_path,
                    requests.blank_picture);
    colour_row(ui, "blank-colour", blank.color, requests.changed);
    switch_row(ui, i18n::tr("Mute microphone when blanking"),
               i18n::tr("One key takes you off camera and off mic together"), scene.mute_with_blank,
               requests.changed);
    switch_row(ui, i18n::tr("Unmute when unblanking"),
               i18n::tr("Turns the microphone back on when you come back"), blank.unmute_on_stop,
               requests.changed);
    music_rows(ui, "blank_music", blank.music, in, requests.blank_music);
}

void break_body(App& app, ui::Ui& ui, settings::ElementBody body) {
    ui::Memory& memory = ui.ctx().memory();
    // Starts from what earlier bodies of the frame stored, or from no requests if none did, so
    // storing the set again adds to their flags and doesn't replace them.
    BreakRequests requests = unpack(memory.get<std::int64_t>(requests_id()).value_or(0));
    // `in.requests` refers to the local `requests`, so what a card raises is there to be packed
    // after the switch.
    const BreakCardInputs in{app.config_mut(), app.output_devices(), app.config().advanced, requests};
    switch (body) {
    case settings::ElementBody::BreakScreen:
        break_length_page(in.config, requests.changed, ui);
        break;
    case settings::ElementBody::BreakMore:
        countdown_options_card(ui, in);
        break;
    case settings::ElementBody::Blank:
        blank_screen_card(ui, in);
        break;
    default:
        // A body that isn't one of the three leaves the memory as it was.
        return;
    }
    memory.insert(requests_id(), pack(requests));
}

void carry_out_break_requests(App& app, ui::Ui& ui) {
    ui::Memory& memory = ui.ctx().memory();
    const std::optional<std::int64_t> bits = memory.get<std::int64_t>(requests_id());
    if (!bits)
        return;
    // Forgotten before any dialog opens, so one click leads to one picker and the flags can't be
    // carried out again in a later frame.
    memory.remove(requests_id());
    BreakRequests r = unpack(*bits);
    // The pickers run one after another and add to `r.changed`, so a chosen file joins the frame's
    // other edits in the publish at the end. This is why the publish has to stay last.
    if (r.blank_picture)
        pick_into(
            app, file_dialogs::pick_image, [](Profile& p) -> auto& { return p.blank.image_path; }, r.changed);
    if (r.countdown_picture)
        pick_into(
            app, file_dialogs::pick_image,
            [](Profile& p) -> auto& { return p.countdown.backdrop.image_path; }, r.changed);
    if (r.blank_music)
        pick_into(
            app, file_dialogs::pick_audio, [](Profile& p) -> auto& { return p.blank.music.path; }, r.changed);
    if (r.countdown_music)
        pick_into(
            app, file_dialogs::pick_audio, [](Profile& p) -> auto& { return p.countdown.music.path; },
            r.changed);
    if (r.refresh_devices)
        app.refresh_output_devices();
    // Publishing saves: one write for every change of the frame.
    if (r.changed)
        app.publish_scene();
}

} // namespace zevo::settings_pages
