/*
 * Draws the remote control window once per frame and carries out the page's requests after
 * drawing. Control runs from show_remote_window, which opens the shell, through remote_window with
 * its header, scrolled body and footer, to remote_panel. There the server's state and the saved
 * port are gathered into one set of inputs, page_columns draws them, and apply_page_requests
 * changes the app. Closing takes a separate path: a flag passed down by reference, read once the
 * shell is drawn.
 */
#include "zevo-app/live/remote_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <chrono>

namespace zevo::remote_ui {

namespace {

constexpr float window_width = 800;
// The window's 800 points less the 20-point margin remote_window puts on either side of the body;
// these numbers have to change together.
constexpr float body_width = 760;
constexpr float body_max_height = 620;
constexpr float footer_height = 63;
// Despite the name, this is used as the cap on the control areas' width, handed on through
// CONTROL_COLUMN_CAP.
constexpr float label_column = 300;
// What the page's right column and the gap before it take.
constexpr float code_room = 196 + 20;

// The backdrop, the placement and the Escape check are all given this id, so they speak of the
// same window.
ui::Id window_id() {
    return ui::Id::root("remote");
}

// The guide icon and "How Remote Control works" as one link.
void guide_link(ui::Ui& ui, const theme::Theme& theme) {
    const std::string text(i18n::tr("How Remote Control works"));
    const ui::FontId font{"inter-semibold", 13};
    const ui::Vec2 text_size = ui::Painter::text_size(text, font);
    // Icon, gap and text in a row, at least 16 high so that the icon fits beside a lower text.
    const ui::Vec2 size{16 + 8 + text_size.x, std::max(16.0f, text_size.y)};
    const ui::Response link = ui.allocate_exact(size, ui::Sense::click_only());
    // Centred on the height: with a text 20 points high the icon runs from 2 to 18.
    const ui::Rect icon{link.rect.min + ui::Vec2{0, (size.y - 16) / 2},
                        link.rect.min + ui::Vec2{16, (size.y + 16) / 2}};
    icons::paint_icon(ui, icon, "guide", 16, theme[13]);
    ui.painter().text({icon.max.x + 8, link.rect.center().y}, ui::Align2::left_center(), text, font,
                      theme[13]);
    if (link.hovered)
        ui.ctx().set_cursor(ui::Cursor::Hand);
    // The link is painted by hand, so its role and text have to be reported here.
    link.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Link, ui.is_enabled(), text); });
    if (link.clicked)
        if (auto opened = help_doc::open_guide("remote"); !opened)
            help_doc::report_failure(opened.error());
}

void footer(ui::Ui& ui, const theme::Theme& theme, bool& close_requested) {
    const ui::Rect strip = ui.allocate_exact({window_width, footer_height}, ui::Sense::hover()).rect;
    // Half a point down, a 1-point stroke fills exactly the strip's first point.
    ui.painter().line_segment({strip.min.x, strip.min.y + 0.5f}, {strip.max.x, strip.min.y + 0.5f},
                              ui::Stroke{1, theme[5]});
    // The strip is split at its centre: 800 points give the link and the button 384 each after the
    // 16-point margins.
    const ui::Rect left{{strip.min.x + 16, strip.min.y}, {strip.center().x, strip.max.y}};
    ui.child_at(left, ui::Layout::left_to_right(ui::Align::Center),
                [&](ui::Ui& row) { guide_link(row, theme); });
    const ui::Rect right{{strip.center().x, strip.min.y}, {strip.max.x - 16, strip.max.y}};
    ui.child_at(right, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& row) {
        if (ui5::button(row, i18n::tr("Done"), ui5::ButtonKind::Primary, 34).clicked)
            close_requested = true;
    });
}

} // namespace

void remote_window(ui::Ui& ui, App& app, bool& close_requested) {
    const theme::Theme& theme = theme::active();
    // With no spacing the header, the body and the footer touch; the gaps come from the frame's
    // margins.
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;
    ui2_widgets::window_header(ui, theme, ui2_widgets::remote_control_header(), close_requested);

    ui::ScrollOptions scroll;
    scroll.max_width = window_width;
    scroll.max_height = body_max_height;
    ui.scroll_area(ui.id().with("remote-body"), scroll, [&](ui::Ui& area) {
        ui::FrameStyle frame;
        frame.margin_left = 20;
        frame.margin_right = 20;
        frame.margin_top = 20;
        frame.margin_bottom = 16;
        frame.max_content_width = body_width;
        area.frame(frame, [&](ui::Ui& body) { remote_window_body(body, app); });
    });
    footer(ui, theme, close_requested);
}

void remote_window_body(ui::Ui& ui, App& app) {
    ui.style_mut().item_spacing_x = 8;
    ui.style_mut().item_spacing_y = 0;
    // Both markers are scopes, so they stay named locals that live until remote_panel has
    // returned.
    const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
    const ui5::MarkerScope<float> capped(ui2_widgets::CONTROL_COLUMN_CAP, label_column);
    ui5::apply_compact_style(ui);
    remote_panel(app, ui);
}

void remote_panel(App& app, ui::Ui& ui) {
    const theme::Theme& theme = theme::active();
    // The smaller cap wins: a caller's 200 stays 200, while 400 becomes 300. This lets the panel
    // be drawn outside remote_window_body too.
    const ui5::MarkerScope<float> capped(ui2_widgets::CONTROL_COLUMN_CAP,
                                         std::min(ui2_widgets::CONTROL_COLUMN_CAP, label_column));

    ui::TextFormat format;
    format.size = 14;
    format.color = theme[9];
    ui::TextLayout intro = ui::TextLayout::single(
        std::string(i18n::tr(
            "Switch scenes, start breaks and show name cards from your phone, a tablet or a Stream Deck.")),
        format);
    // Set before the text is measured, so that the space reserved below has the height of the
    // wrapped lines.
    intro.wrap_width = std::max(0.0f, ui.available_size().x);
    const ui::Response line = ui.allocate_exact(ui::Painter::text_size(intro), ui::Sense::hover());
    ui.painter().text(line.rect.min, ui::Align2::left_top(), intro);
    ui.add_space(16);

    RemotePageInputs in;
    // Of 760 available points, 216 go to the phone code and its gap, and the cards get 544.
    in.left_width = ui.available_size().x - code_room;
    // Null while the remote is off; the links and the caller then stay unset and the switch shows
    // off.
    remote::RemoteServer* server = app.remote_server();
    in.running = server != nullptr;
    if (server) {
        in.links = server->lan_address_list();
        // A server without addresses leaves the link unset, and a copy request then does nothing.
        if (!in.links.empty())
            in.link = in.links.front();
        in.client = server->last_client();
    }
    in.port = app.config().remote_port;
    in.theme = &theme;
    // The server stamps its connections on the steady clock, so the age is
    // read on it too.
    in.now = std::chrono::steady_clock::now();
    in.install_plugin = [&app] { app.open_in_stream_deck(plugin_bundle); };

    // Requests are carried out only after drawing, so a server stopped by the switch cannot change
    // the page halfway through. The link passed on is the one just drawn, so the user copies what
    // was shown.
    const RemotePageRequests requests = page_columns(ui, in);
    apply_page_requests(app, ui.ctx(), requests, in.link);
}

void apply_page_requests(App& app, ui::Ctx& ctx, const RemotePageRequests& requests,
                         const std::optional<std::string>& link) {
    if (requests.toggled) {
        app.set_remote_enabled(requests.running);
        if (!requests.running)
            app.set_status(std::string(i18n::tr("Remote turned off.")));
    }
    if (requests.copy && link) {
        ctx.copy_text(*link);
        app.toast(std::string(i18n::tr("Link copied")));
    }
    // The server is looked up again because the switch above may have stopped or started it in
    // this same call.
    if (requests.recheck)
        if (remote::RemoteServer* server = app.remote_server())
            server->refresh_lan_addresses();
    // The stepper may report the port already saved: with 9000 saved, 9000 does nothing, while
    // 9001 is saved and restarts a running server.
    if (requests.port && *requests.port != app.config().remote_port) {
        app.config_mut().remote_port = *requests.port;
        app.save_config();
        // start_remote takes no port, so the new one is in the settings before the restart. A
        // stopped server stays stopped.
        if (app.remote_server()) {
            app.stop_remote();
            app.start_remote();
        }
    }
}

void show_remote_window(App& app, ui::Ctx& ctx) {
    PanelState& panels = app.panels();
    if (!panels.remote_window_open)
        return;
    const theme::Theme& theme = theme::active();
    ui2_widgets::modal_backdrop(ctx, window_id(), theme);
    bool close = false;
    const ui2_widgets::Surface surface = ui2_widgets::Surface::RemoteControl;
    ui2_widgets::window_shell(ctx, ui2_widgets::surface_placement(surface, window_id()),
                              ui2_widgets::surface_style(surface, ctx.style(), 0), [&](ui::Ui& window) {
                                  remote_window(window, app, close);
                                  // A confirmation waiting above takes the press first.
                                  if (!app.pending_confirm() && ui::take_escape(window, window_id()))
                                      close = true;
                              });
    // Applied after the shell, since the header, "Done" and Escape may each have set the flag
    // while it was drawn.
    if (close)
        panels.remote_window_open = false;
}

} // namespace zevo::remote_ui
