/*
 * Draws the controls of one set of music settings, writes edits straight into it and gathers what
 * happened in a single result that the row functions share. The on switch comes first, and while
 * it is off nothing else is drawn. Choosing a file is the exception to direct editing: the click
 * is just reported through choose_file, and the path stays as it was. The changed flag is raised
 * by any edit and not lowered again within the call.
 */
#include "zevo-app/ui2/music_row.hpp"

#include "zevo-app/media/music.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/ui5/numbers.hpp"
#include "zevo-core/overlay/settings.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace zevo::ui2_widgets {

namespace {

constexpr float forget_column_cap = 80;
constexpr float clear_height = 32;
// The device list may be this much narrower than the drop-down.
constexpr float list_inset = 12;
constexpr float fade_max_ms = 10000;

// The title and the two conditions below look at different things. A path without a usable last
// step, such as one ending in "..", shows "No file chosen", yet it drops the format note and keeps
// the Clear row, because a path is still stored.
void file_rows(ui::Ui& ui, MusicSettings& music, MusicRowResult& result) {
    // Kept in a local because the title is a view into it and has to stay valid while the row is
    // drawn.
    const std::optional<std::string> name =
        music.path ? file_name_of(std::filesystem::path(*music.path)) : std::nullopt;
    const std::string_view title = name ? std::string_view(*name) : i18n::tr("No file chosen");
    const std::optional<std::string_view> note =
        music.path ? std::nullopt : std::optional<std::string_view>(i18n::tr("MP3, WAV, FLAC or OGG"));
    card_row(ui, i18n::tr("Music file"), "", std::nullopt, [&](ui::Ui& cell) {
        if (ui5::file_pick_row(cell, "media", title, note, i18n::tr("Choose…")))
            result.choose_file = true;
    });
    if (!music.path)
        return;
    card_row(ui, i18n::tr("Forget the file"), "", forget_column_cap, [&](ui::Ui& cell) {
        if (ui5::button(cell, i18n::tr("Clear"), ui5::ButtonKind::Secondary, clear_height).clicked) {
            music.path.reset();
            result.changed = true;
        }
    });
}

// Builds the text for display alone: a virtual cable called "Cable" reads "Cable   (routes to
// calls)". The setting stores the plain device name, so the translated suffix does not end up in
// it.
std::string device_entry(const OutputDevice& device) {
    if (!device.virtual_cable)
        return device.name;
    std::string entry = device.name;
    entry.append("   (").append(i18n::tr("routes to calls")).append(")");
    return entry;
}

void device_list(ui::Ui& ui, std::optional<std::string>& device, std::span<const OutputDevice> devices,
                 MusicRowResult& result) {
    ui.style_mut().item_spacing_y = 0;
    // The entry clicked, if any: no device name for the system default.
    std::optional<std::optional<std::string>> picked;
    // Filling the outer optional with an empty inner one records a click on the default. Assigning
    // std::nullopt to the outer one would instead mean that nothing was clicked.
    if (ui5::menu_item(ui, std::nullopt, i18n::tr("(system default)"), std::nullopt, std::nullopt, true)
            .clicked)
        picked.emplace(std::nullopt);
    for (const OutputDevice& d : devices)
        if (ui5::menu_item(ui, std::nullopt, device_entry(d), std::nullopt, std::nullopt, true).clicked)
            picked.emplace(d.name);
    if (!picked)
        return;
    // Applied once the whole list is drawn, so no entry sees the setting change halfway. A click
    // on the device already in use counts as a change too and closes the list.
    device = *picked;
    result.changed = true;
    ui::close_popup(ui.ctx());
}

void output_row(ui::Ui& ui, std::string_view salt, MusicSettings& music,
                std::span<const OutputDevice> devices, MusicRowResult& result) {
    // Made from the outer ui's id, before the card row opens a cell of its own. Two music rows in
    // the same container need different salts, or their device lists would share one popup.
    const ui::Id popup = ui.id().with(salt, "dev-pop");
    card_row(ui, i18n::tr("Plays out of"),
             i18n::tr("A loopback device chosen as the call's microphone reaches the other side"),
             std::nullopt, [&](ui::Ui& cell) {
                 // The stored name is shown without looking it up, so a device that is not in the
                 // list still appears by name. The view points into music.device, which the list
                 // may replace, so the drop-down has to be drawn before the popup.
                 const std::string_view shown =
                     music.device ? std::string_view(*music.device) : i18n::tr("(system default)");
                 const ui::Response opener = ui5::dropdown(cell, "speaker", shown, cell.available_size().x);
                 // A drop-down 300 points wide asks for a list of at least 288.
                 const float min_width = std::max(0.0f, opener.rect.width() - list_inset);
                 ui::popup_below(cell, popup, opener, min_width,
                                 [&](ui::Ui& list) { device_list(list, music.device, devices, result); });
             });
}

// The setting is a fraction and the slider works in percent, so 0.35 is shown as 35. It is written
// back just when the slider reports a change, which keeps the conversion from nudging an untouched
// value.
void volume_row(ui::Ui& ui, MusicSettings& music, MusicRowResult& result) {
    card_row(ui, i18n::tr("Volume"), "", std::nullopt, [&](ui::Ui& cell) {
        float percent = music.volume * 100;
        if (ui5::slider(cell, percent, {0, 100}, "%", 0)) {
            music.volume = percent / 100;
            result.changed = true;
        }
    });
}

// The slider edits a float copy, and the stored milliseconds are replaced when it reports a
// change. Its range ends at 10000, ten seconds.
void fade_row(ui::Ui& ui, std::string_view label, std::string_view hint, std::uint32_t& ms,
              MusicRowResult& result) {
    card_row(ui, label, hint, std::nullopt, [&](ui::Ui& cell) {
        float value = static_cast<float>(ms);
        if (ui5::slider(cell, value, {0, fade_max_ms}, "ms", 0)) {
            ms = fade_ms_from_slider(value);
            result.changed = true;
        }
    });
}

} // namespace

// Drops the fraction, so 1499.7 becomes 1499. Values outside the integer's range are settled
// before the cast, because converting them directly is undefined behaviour in C++.
std::uint32_t fade_ms_from_slider(float value) {
    constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
    if (!(value > 0)) // NaN too
        return 0;
    // Compared as doubles because a float cannot hold 4294967295 and would round it to 4294967296;
    // a double holds it exactly.
    if (static_cast<double>(value) >= static_cast<double>(largest))
        return largest;
    return static_cast<std::uint32_t>(value);
}

MusicRowResult music_row(ui::Ui& ui, std::string_view salt, MusicSettings& music,
                         std::span<const OutputDevice> devices, bool show_fades) {
    MusicRowResult result;
    if (toggle_row(
            ui, i18n::tr("Play music"),
            i18n::tr("Plays a file while this screen is up. Call participants only hear it if the output "
                     "is a loopback device chosen as your microphone."),
            music.enabled)
            .changed)
        result.changed = true;
    // Tested after the switch has been drawn, so turning it on shows the other rows in the same
    // frame. Turning it off hides them but keeps their values, and the result still carries the
    // change.
    if (!music.enabled)
        return result;
    file_rows(ui, music, result);
    output_row(ui, salt, music, devices, result);
    volume_row(ui, music, result);
    // Without the fade rows the two stored fade times are left untouched.
    if (show_fades) {
        fade_row(ui, i18n::tr("Fade in"), i18n::tr("How long the music takes to come up to volume"),
                 music.fade_in_ms, result);
        fade_row(ui, i18n::tr("Fade out"), i18n::tr("How long it takes to fade away when the screen ends"),
                 music.fade_out_ms, result);
    }
    if (toggle_row(ui, i18n::tr("Repeat until stopped"),
                   i18n::tr("Starts the file again when it reaches the end"), music.loop_music)
            .changed)
        result.changed = true;
    return result;
}

} // namespace zevo::ui2_widgets
