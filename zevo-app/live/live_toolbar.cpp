/*
 * Draws the rail's tiles afresh in each call: a section reads the state from the App or the
 * publisher's shared flags, builds a tile from it, attaches the accessibility description and the
 * hover card, and then acts on a click. The response of each tile carries all three, so the order
 * within a tile is read, draw, describe, act. Most state is read just before its own tile, which
 * lets a click on one tile show on the tiles below it in the same pass. The mode is decided once
 * at the top and passed down, so the sections agree on it.
 */
#include "zevo-app/live/live_toolbar.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/app/stream_control.hpp"
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/live/header.hpp"
#include "zevo-app/live/stream_window.hpp"
#include "zevo-app/live/switcher.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/window.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"
#include "zevo-core/overlay/clock.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::live_toolbar {

namespace {

using theme::CardLook;
namespace look = theme::card_look;

// The texts are translation keys, looked up as the tile is drawn, which lets the table be
// constexpr and follow a change of language. A category without a shortcut has no key.
struct Category {
    std::string_view icon;
    std::string_view label;
    std::optional<std::string_view> key;
    std::string_view body;
};

// A row's position is its category number: add_section compares it with palette_category and
// passes it to category_title. Reordering rows here alone would put an icon and label on another
// category's palette. The size comes from category_count, but a row too few still compiles and
// leaves an empty one at the end.
constexpr std::array<Category, element_palette::category_count> categories = {{
    {"camera", i18n::key("Capture"), "A", i18n::key("A live picture from somewhere")},
    {"file", i18n::key("Files"), std::nullopt,
     i18n::key("A file or a page, as the whole picture or a box in it")},
    {"text", i18n::key("Text"), std::nullopt, i18n::key("Words and numbers that keep themselves up to date")},
    {"note", i18n::key("Extras"), std::nullopt, i18n::key("Who is speaking, and a note only you can see")},
    {"pen", i18n::key("Draw"), std::nullopt, i18n::key("Mark up what is on screen")},
    {"border", i18n::key("Frame"), std::nullopt, i18n::key("Around the whole picture")},
}};
// Categories from this one on only show in Expert mode.
constexpr std::uint8_t first_expert_category = 3;

// Something is on: the red outline and dot, the dot blinking while it runs.
CardLook on_look(bool on, bool running) {
    // The running argument counts only while the tile is on, so Record and Stream can pass a
    // constant true and still look normal when idle.
    return on ? CardLook{look::Alert{.blinking = running}} : CardLook{look::Normal{}};
}

// A tile under an id of its icon alone: a running time in its title must not
// make a press and its release land on two different tiles.
ui::Response tile(ui::Ui& ui, std::string_view icon, std::string_view title, const CardLook& look,
                  bool compact) {
    // Two tiles with the same icon in one Ui would get the same id, so an icon may be used once
    // per column.
    return theme::card_tile(ui, ui.id().with("card").with(icon), icon, title, look, compact);
}

// A toggle tile's description: a check box under its fixed name.
void describe_check(const ui::Response& r, std::string_view label, bool checked) {
    // The name stays put while the title changes: a frozen picture reads "Frozen" on the tile but
    // is still the check box "Freeze", now checked.
    r.widget_info([&] {
        ui::WidgetInfo info = ui::WidgetInfo::labeled(ui::WidgetRole::CheckBox, true, std::string(label));
        info.checked = checked;
        return info;
    });
}
// A button tile's description, with a selected state or none.
void describe_button(const ui::Response& r, std::string_view label, std::optional<bool> selected) {
    // No value and false differ: false describes a button that can be selected and is not, no
    // value a plain button without such a state, as Name card is.
    r.widget_info([&] {
        return selected ? ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, true, *selected,
                                                           std::string(label))
                        : ui::WidgetInfo::labeled(ui::WidgetRole::Button, true, std::string(label));
    });
}

void add_section(App& app, ui::Ui& ui, bool compact, bool expert, float reveal) {
    theme::semibold_label(ui, i18n::tr("Add"));
    for (std::uint8_t c = 0; c < categories.size(); ++c) {
        // The Expert categories sit together at the end of the table, so the first one ends the
        // loop: outside Expert mode 0, 1 and 2 are drawn.
        if (c >= first_expert_category && !expert)
            break;
        const Category& cat = categories[c];
        const auto draw = [&](ui::Ui& in) {
            // Read per tile, not once before the loop. If category 2 is open and tile 0 is
            // clicked, tile 2 is already drawn closed in this pass, while tile 0 shows as selected
            // from the next.
            const bool open = app.panels().palette_category == c;
            const ui::Response r = tile(in, cat.icon, i18n::tr(cat.label),
                                        open ? CardLook{look::Selected{}} : CardLook{}, compact);
            // The description and the hover card use the palette's own title for the category, not
            // the short label on the tile.
            const std::string_view title = i18n::tr(element_palette::category_title(c));
            describe_button(r, title, open);
            if (!open)
                ui5::tip_right(r, title, cat.key, i18n::tr(cat.body));
            // One value holds the open category, so opening another closes the first, and a click
            // on the open one closes the palette.
            if (r.clicked)
                app.panels().palette_category = open ? element_palette::palette_closed : c;
        };
        // Only the Expert categories fade in; the first three are shown in both modes and stay at
        // full strength.
        if (c >= first_expert_category)
            ui.with_opacity(reveal, draw);
        else
            draw(ui);
    }
}

void live_section(App& app, ui::Ui& ui, bool compact) {
    PublisherShared& shared = *app.publisher().shared();
    theme::separator(ui);
    theme::semibold_label(ui, i18n::tr("Live"));

    // Loaded once, so that the title, the look and the description of this tile agree even if the
    // flag changes meanwhile.
    const bool frozen = shared.frozen.load();
    const ui::Response freeze =
        tile(ui, "freeze", i18n::tr(frozen ? "Frozen" : "Freeze"), on_look(frozen, false), compact);
    describe_check(freeze, i18n::tr("Freeze"), frozen);
    ui5::tip_right(freeze, i18n::tr("Freeze"), "F",
                   i18n::tr("Hold the current picture. You stay in the call; the image stops."));
    // Takes the shared flag itself, not the copy read above. Blank and Record go through the App
    // instead.
    if (freeze.clicked)
        flip(shared.frozen);

    const bool blanked = shared.blanked.load();
    const ui::Response blank =
        tile(ui, "blank", i18n::tr(blanked ? "Blanked" : "Blank"), on_look(blanked, false), compact);
    describe_check(blank, i18n::tr("Blank"), blanked);
    ui5::tip_right(blank, i18n::tr("Blank"), "B", i18n::tr("Hide your picture behind the blank screen"));
    if (blank.clicked)
        app.toggle_blank();

    // The optional is both the on state and the time. The cast drops the fraction: 61,999 ms
    // counts as 61 s and shows "01:01".
    const std::optional<std::chrono::milliseconds> recorded = app.recording_elapsed();
    const std::string record_label =
        recorded ? record_timer(std::chrono::duration_cast<std::chrono::seconds>(*recorded))
                 : std::string(i18n::tr("Record"));
    const ui::Response record =
        tile(ui, "record", record_label, on_look(recorded.has_value(), true), compact);
    describe_check(record, i18n::tr("Record"), recorded.has_value());
    ui5::tip_right(record, i18n::tr("Record"), "R",
                   i18n::tr("Save an MP4 of exactly what the call sees, into Videos"));
    if (record.clicked)
        app.toggle_recording();
}

// Draws no heading or separator, because its tiles carry on the Live section; it has to run right
// after live_section and before tools_section.
void expert_live_tiles(App& app, ui::Ui& ui, bool compact) {
    PublisherShared& shared = *app.publisher().shared();

    const std::optional<std::chrono::seconds> streamed = stream_ui::streaming_elapsed(app);
    const std::string stream_label = streamed ? stream_timer(*streamed) : std::string(i18n::tr("Stream"));
    const ui::Response stream =
        tile(ui, "stream", stream_label, on_look(streamed.has_value(), true), compact);
    describe_check(stream, i18n::tr("Stream"), streamed.has_value());
    ui5::tip_right(stream, i18n::tr("Stream"), std::nullopt,
                   i18n::tr("Go live on YouTube, LinkedIn Live or any RTMP address, several at once"));
    // A click opens the Stream window whether or not a stream runs; it neither starts nor stops
    // one, although the tile is described as a check box.
    if (stream.clicked)
        // Also reloads the key fields from the settings, masked.
        app.set_stream_window_open(true);

    const bool muted = app.mic_muted();
    const ui::Response mute =
        tile(ui, "mute", i18n::tr(muted ? "Muted" : "Mute"), on_look(muted, false), compact);
    describe_check(mute, i18n::tr("Mute"), muted);
    ui5::tip_right(mute, i18n::tr("Mute"), "M",
                   i18n::tr("Mutes the system's default microphone, not just this app"));
    if (mute.clicked)
        app.toggle_mic_mute();

    // Plays something once and has no state to show, hence the plain look and the description
    // without a selection.
    const ui::Response name_card = tile(ui, "namecard", i18n::tr("Name card"), CardLook{}, compact);
    describe_button(name_card, i18n::tr("Name card"), std::nullopt);
    // The key the user bound, not the one it started as.
    const std::string name_card_body = std::string(i18n::tr("Plays this scene's name card")) + " \u2014 " +
                                       app.config().hotkeys.lower_third.label();
    ui5::tip_right(name_card, i18n::tr("Name card"), "N", name_card_body);
    if (name_card.clicked)
        app.fire_scene_lower_third();

    // The label, the look and the click below all use this one reading, so a click does what the
    // tile showed: it stops a countdown drawn as running and starts one otherwise.
    const bool counting = shared.countdown_running.load();
    const std::string countdown_label = counting ? countdown_timer(app.publisher().countdown_remaining_secs())
                                                 : std::string(i18n::tr("Countdown"));
    const ui::Response countdown = tile(ui, "countdown", countdown_label, on_look(counting, false), compact);
    describe_check(countdown, i18n::tr("Countdown"), counting);
    ui5::tip_right(countdown, i18n::tr("Countdown"), "C", i18n::tr("Start the break countdown"));
    if (countdown.clicked) {
        if (counting)
            app.stop_countdown();
        else
            app.start_countdown();
    }
}

void tools_section(App& app, ui::Ui& ui, bool compact, ui::Ctx& main) {
    theme::separator(ui);
    theme::semibold_label(ui, i18n::tr("Tools"));

    const bool switcher_open = app.config().switcher_open;
    const ui::Response switcher = tile(ui, "switcher", i18n::tr("Switcher"),
                                       switcher_open ? CardLook{look::On{}} : CardLook{}, compact);
    describe_button(switcher, i18n::tr("Pop-out switcher"), switcher_open);
    ui5::tip_right(
        switcher, i18n::tr("Pop-out switcher"), "Ctrl+Shift+P",
        i18n::tr("A small always-on-top switcher \u2014 scenes, Blank and the name card \u2014 and "
                 "this window gets out of the way"));
    // Sets the flag instead of toggling it: with the switcher already open, a click leaves it open
    // and minimises the main window again. The window itself appears once the output windows are
    // next declared from this setting.
    if (switcher.clicked) {
        app.config_mut().switcher_open = true;
        app.save_config();
        // The main window's context is passed in because this column may be drawn in another
        // window, whose own context would minimise the wrong one.
        main.window().set_minimized(true);
    }

    const ui::Response remote = tile(ui, "remote", i18n::tr("Remote"), CardLook{}, compact);
    describe_button(remote, i18n::tr("Remote Control"), std::nullopt);
    ui5::tip_right(remote, i18n::tr("Remote Control"), std::nullopt,
                   i18n::tr("Run the show from a phone or another computer"));
    if (remote.clicked)
        app.panels().remote_window_open = true;
}

} // namespace

// Minutes are not wrapped into hours: 3700 s gives "61:40".
std::string record_timer(std::chrono::seconds elapsed) {
    return switcher::clock_text(elapsed);
}

std::string stream_timer(std::chrono::seconds elapsed) {
    // A negative time is raised to 0 before the cast; -1 would otherwise turn into a huge unsigned
    // number of seconds.
    return stream_ui::on_air_text(static_cast<std::uint64_t>(std::max<std::int64_t>(0, elapsed.count())));
}

std::string countdown_timer(std::uint64_t remaining_secs) {
    // The format has no hour field, so 3700 s left reads "01:40".
    return overlay::format_timer(remaining_secs, "%M:%S");
}

void show(App& app, ui::Ui& ui, bool compact) {
    show(app, ui, compact, ui.ctx());
}

void show(App& app, ui::Ui& ui, bool compact, ui::Ctx& main) {
    const bool expert = config::ui_mode(app.config().ui.mode) == UiMode::Expert;
    // Outside Expert mode nothing that fades is drawn, so the progress is not asked for and the 1
    // has no effect.
    const float reveal = expert ? header::mode_reveal_progress(app, ui.ctx()) : 1.0f;
    add_section(app, ui, compact, expert, reveal);
    live_section(app, ui, compact);
    if (!expert)
        return;
    // The same progress that add_section gives its Expert categories, so all the Expert tiles
    // appear together.
    ui.with_opacity(reveal, [&](ui::Ui& faded) {
        expert_live_tiles(app, faded, compact);
        tools_section(app, faded, compact, main);
    });
}

} // namespace zevo::live_toolbar
