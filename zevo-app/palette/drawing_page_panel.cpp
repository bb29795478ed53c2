/*
 * Draws the drawing page's controls and applies what they change. drawing_page_entry copies the
 * settings and the running server's port and addresses into locals, runs the editor on them, then
 * compares the name and the website switch with the config and saves the ones that differ. The
 * overlay switch, the ink button and turning on the remote act on the app at once, during drawing.
 * The page's link needs both a running server and a token; without either, a callout offers to
 * turn the remote on.
 */
#include "zevo-app/palette/drawing_page_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/net/room_control.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-app/remote/server.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/callout.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace zevo::palette {

namespace {

using ui2_widgets::SegmentOption;

// A filled button in the accent of the drawing page, white text.
bool accent_button(ui::Ui& ui, std::string_view text, float min_width) {
    const ui::FontId font{"inter-medium", 14};
    // The 24 points are the padding, 12 on each side of the centred text. With a minimum of 180, a
    // text 130 wide gives max(180, 154) = 180, and one 170 wide gives 194.
    const float width = std::max(min_width, ui::Painter::text_size(text, font).x + 24);
    const ui::Response r = ui.allocate_exact({width, 26}, ui::Sense::click_only());
    const ui::Color32 fill =
        theme::active().dark ? ui::Color32{106, 90, 240, 255} : ui::Color32{91, 75, 245, 255};
    ui.painter().rect_filled(r.rect, 8, fill);
    ui.painter().text(r.rect.center(), ui::Align2::center_center(), text, font,
                      ui::Color32{255, 255, 255, 255});
    // The button is painted by hand, so the focus ring and the accessible role and name have to be
    // added here as well.
    if (r.has_focus)
        ui5::focus_ring(ui.painter(), r.rect, 8);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(text)); });
    return r.clicked;
}

void link_block(const DrawingPageInputs& in, ui::Ui& ui, const ServerView& server) {
    App& app = in.app;
    // This link is for other devices and uses the network address or machine name. The button
    // below opens the page through the loopback address instead, so on this computer it works
    // without a network address.
    const std::string link = drawing_page_link(server.addresses, in.machine_name, server.port, in.token);
    field_row(ui, {}, [&](ui::Ui& row) {
        if (accent_button(row, i18n::tr("Open the drawing page"), 180)) {
            // Opened by the desktop; a failure to open shows nothing.
            (void)app.open_with_shell(
                fmt::format("http://127.0.0.1:{}/annotate?t={}", server.port, in.token));
        }
        return false;
    });
    field_row(ui, i18n::key("Link for a tablet or phone"), [&](ui::Ui& row) {
        if (ui::button(row, i18n::tr("Copy link")).clicked) {
            row.ctx().copy_text(link);
            app.set_status(std::string(i18n::tr("Address copied.")));
        }
        return false;
    });
    ui::rich_label(ui, link, ui::FontId{"monospace", 13}, ui.style().noninteractive.text);
    hint_row(ui,
             i18n::key("Shows the live output behind your drawing, with a switch and opacity at the top. The "
                       "same link each time, as long as this computer keeps its network address; on a "
                       "different network, copy it again."));
    // Typing changes the caller's string and nothing else; drawing_page_entry notices the
    // difference and saves it.
    field_row(ui, i18n::key("Name on the drawing page"), [&](ui::Ui& row) {
        return ui2_widgets::hinted_text_field(row, std::string_view("annotate-name"), in.instance_name,
                                              ui2_widgets::field_setup::annotate_name(in.machine_name))
            .changed;
    });
}

// Turns the remote on; a server already running without a drawing token is
// restarted once a token is made, never started a second time on its port.
void turn_remote_on(App& app) {
    // Stored and saved before the server is touched, so the setting is already on when
    // start_remote runs.
    app.config_mut().remote_enabled = true;
    app.save_config();
    if (app.remote_server())
        app.stop_remote();
    app.start_remote();
}

} // namespace

// The token goes into the query as it is, so it must consist of characters that need no escaping
// in a URL.
std::string drawing_page_link(std::span<const std::string> addresses, std::string_view machine_name,
                              std::uint16_t port, std::string_view token) {
    const std::optional<std::string> preferred = remote::preferred_lan_address(addresses);
    return fmt::format("http://{}:{}/annotate?t={}", preferred ? *preferred : std::string(machine_name), port,
                       token);
}

// The setting "  Studio " gives "Studio", and one of nothing but spaces gives the machine name.
// Trimming works on a view, and the result is copied into a string of its own.
std::string shown_instance_name(std::string_view setting, std::string_view machine_name) {
    const std::string_view trimmed = text::trim(setting);
    return std::string(trimmed.empty() ? machine_name : trimmed);
}

void drawing_page_panel(const DrawingPageInputs& in, const std::array<ui::Ui*, 3>& targets) {
    ui::Ui& ui = *targets[0];
    App& app = in.app;
    column_heading(ui, i18n::key("OVERLAY"));
    help_doc::learn_more_link(ui, "annotate",
                              [&app](const std::string& address) { return app.open_with_shell(address); });
    static constexpr std::array<SegmentOption, 2> states{SegmentOption{0, i18n::key("Off")},
                                                         SegmentOption{1, i18n::key("On air")}};
    // The constant table holds translation keys. The labels are translated on a copy each frame,
    // so they follow the language in use.
    std::array<SegmentOption, 2> shown = states;
    for (SegmentOption& option : shown)
        option.label = i18n::tr(option.label);
    // The segmented row works on a byte, so the bool goes in as 0 or 1 and is turned back after a
    // click.
    auto overlay = static_cast<std::uint8_t>(in.overlay);
    if (segmented_row(ui, i18n::key("Overlay"), overlay, shown)) {
        in.overlay = overlay == 1;
        // Passed to the app straight away; the entry does not compare its overlay copy afterwards,
        // so without this call the click would be lost.
        app.set_annotation_overlay(in.overlay);
    }
    field_row(ui, {}, [&](ui::Ui& row) {
        const ui::Response clear = ui::button(row, i18n::tr("Clear ink"));
        ui::on_hover_text(clear, i18n::tr("Wipes the drawing, on every screen showing it"));
        if (clear.clicked) {
            control::clear_drawing_pages(app.config().sketchpad_base_url, app.config().sketchpad_room);
            app.set_status(std::string(i18n::tr("Ink cleared.")));
        }
        return false;
    });
    column_heading(ui, i18n::key("DRAWING PAGE"));
    // A server that runs without a token also lands in the callout, which is why turn_remote_on
    // has to cope with one that is already running.
    if (in.server && !in.token.empty()) {
        link_block(in, ui, *in.server);
    } else if (ui2_widgets::callout(
                   ui, ui2_widgets::CalloutKind::Info,
                   i18n::tr("The drawing page is served by the remote control server, which is not running."),
                   i18n::tr("Turn it on"))) {
        turn_remote_on(app);
    }
    // The result can be ignored because the entry compares the switch with the config once the
    // editor is done.
    ui5::toggle(ui, in.web_control, i18n::tr("Let the sketchpad website switch this on and off"));
    hint_row(ui,
             i18n::key("The sketchpad page has an annotation button that does this, so it can be used from a "
                       "tablet without touching this computer. The room code is the only key, so turn it off "
                       "if you share the room."));
    hint_row(
        ui, i18n::key("Pen colour, thickness and the bin are on the drawing page itself. Ink clears when you "
                      "switch scene."));
}

bool drawing_page_entry(App& app, ui::Ui& ui) {
    // Comes before the settings are copied below, so the copies hold the state it leaves behind.
    app.show_drawing_page();
    bool overlay = app.config().annotate_on;
    // A copy of the port and addresses, not a pointer: the callout may stop and restart the server
    // while the panel is being drawn, and the view stays usable through that.
    std::optional<ServerView> server;
    if (remote::RemoteServer* running = app.remote_server())
        server = ServerView{running->port(), running->lan_addresses()};
    std::string name = app.config().instance_name;
    bool web_control = app.config().web_annotation_control;
    const std::string machine = remote::instance_name();
    drawing_page_scope(
        ui, DrawingPageInputs{overlay, app, server, app.config().annotate_token, machine, name, web_control});
    // The config is written first because sync_annotate_control is given no value and has to find
    // it in the app.
    if (web_control != app.config().web_annotation_control) {
        app.config_mut().web_annotation_control = web_control;
        app.save_config();
        app.sync_annotate_control();
    }
    // Saved on each frame in which the text differs, so in effect after each edit. The config
    // keeps the name as typed, spaces included; just the name given to the server is trimmed or
    // replaced by the machine name.
    if (name != app.config().instance_name) {
        app.config_mut().instance_name = name;
        app.save_config();
        // The server is asked for again, since the panel may have replaced or started it after the
        // view above was made. If none is running, the name is simply saved.
        if (remote::RemoteServer* running = app.remote_server())
            running->set_instance_name(shown_instance_name(name, machine));
    }
    return false;
}

} // namespace zevo::palette
