/*
 * Draws the remote control page from its inputs and reports what the user did in a
 * RemotePageRequests for the caller to act on; only the plugin button calls back directly.
 * page_columns starts each pass with fresh requests, then lays remote_page's cards at the left and
 * the code column at the right. The cards do not change the state they show, so a change appears
 * once the caller passes new inputs. The words of the device card come from pairing_texts, which
 * works from the counters and the given time without drawing.
 */
#include "zevo-app/live/remote_page.hpp"

#include "zevo-app/live/qr.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/sections.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui2/ui5_parts.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/settings_pieces.hpp"

#include <algorithm>
#include <string>

namespace zevo::remote_ui {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float code_width = 196;
constexpr float column_gap = 20;
constexpr float card_gap = 16;

// `text` with every "{}" replaced by `value`, in one pass, so a value that
// itself holds "{}" is left as it is.
std::string fill_all(std::string_view text, std::string_view value) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find("{}", at);
        if (next == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, next - at)).append(value);
        at = next + 2;
    }
    return out;
}

// The link in a box as wide as the control area less 80, then the copy
// button and the button that points at the code. Where the area is too
// narrow for all three, the box goes first and the code's button next, so
// the copy button always has its place.
void link_field(ui::Ui& cell, const std::string& link, const theme::Theme& theme,
                RemotePageRequests& requests) {
    const float width = cell.available_size().x;
    // A 340-point cell gives a 260-point box; the 80 is two 32-point buttons and 16 over. At 80 or
    // less the box is dropped, and below 72, which is two buttons and 8, the code's button goes
    // too.
    const float box_width = width - 80;
    if (box_width > 0) {
        const ui::Rect box = cell.allocate_exact({box_width, 36}, ui::Sense::hover()).rect;
        const ui::Painter painter = cell.painter();
        painter.rect_filled(box, 8, theme.surface);
        painter.rect_stroke(box, 8, ui::Stroke{1, theme.border});
        icons::paint_icon(cell, ui::Rect::from_center_size({box.min.x + 18, box.center().y}, {16, 16}),
                          "link", 16, theme.text_muted);
        ui::TextFormat format;
        format.size = 13;
        format.color = theme.text;
        ui::TextLayout text = ui::TextLayout::single(link, format);
        // The text starts 34 points in, past the icon, and the 44 leaves 10 at the right. A box
        // narrower than 44 would give a negative width, hence the bound; the single row keeps a
        // long link within the box's height.
        text.wrap_width = std::max(0.0f, box_width - 44);
        text.max_rows = 1;
        painter.text({box.min.x + 34, box.center().y}, ui::Align2::left_center(), text);
    }
    if (ui5::icon_button(cell, "copy", i18n::tr("Copy link"), 32, 16, true).clicked)
        requests.copy = true;
    if (width >= 72)
        ui5::icon_button(cell, "qr", i18n::tr("The code is shown at the right"), 32, 16, true);
}

void allow_remote_card(ui::Ui& ui, const RemotePageInputs& in, const theme::Theme& theme,
                       RemotePageRequests& requests) {
    // The toggle works on a copy and only a change is reported, so a pass without one leaves the
    // requests untouched. The rows below still follow in.running, not the copy, until the caller
    // has acted.
    bool running = in.running;
    const std::string label(i18n::tr("Allow remote control"));
    const ui::Response toggle = ui2_widgets::toggle_row(ui, label, "", running);
    if (toggle.changed) {
        requests.toggled = true;
        requests.running = running;
    }
    // A link shows its row whatever in.running says. Running without a link shows the notice
    // instead, and with neither there is no row.
    if (in.link)
        ui2_widgets::card_row(ui, i18n::tr("Link"), i18n::tr("Same Wi-Fi"), 340,
                              [&](ui::Ui& cell) { link_field(cell, *in.link, theme, requests); });
    else if (in.running)
        ui2_widgets::card_row(
            ui, i18n::tr("Link"),
            i18n::tr("No network address found — this machine does not appear to be on a network"), 40,
            [](ui::Ui&) {});
}

void pairing_card(ui::Ui& ui, const RemotePageInputs& in) {
    const PairingTexts texts = pairing_texts(in.client, in.now);
    if (texts.kind != PairingTexts::Kind::Connected) {
        ui2_widgets::hint_label(ui, texts.hint);
        return;
    }
    ui2_widgets::card_row(ui, texts.title, texts.hint, 110, [](ui::Ui& cell) {
        cell.with_layout(ui::Layout::right_to_left(ui::Align::Center),
                         [](ui::Ui& end) { ui5::ok_line(end, i18n::tr("Connected")); });
    });
}

void more_options(ui::Ui& ui, const RemotePageInputs& in, RemotePageRequests& requests) {
    const std::string subtitle = i18n::tr_fill("Port {}", std::to_string(in.port));
    const std::string title(i18n::tr("More options"));
    ui2_widgets::SidebarCard card;
    card.id = "remote-more";
    card.icon = "more";
    card.title = title;
    card.subtitle = subtitle;
    card.guide_anchor = "remote";
    card.default_open = false;
    ui2_widgets::sidebar_card(ui, card, [&](ui::Ui& body) {
        std::optional<std::uint16_t> pending;
        bool recheck = false;
        ui5::phone_link_network_rows(body, in.port, pending, in.links, recheck,
                                     ui2_widgets::network_row_parts());
        // Both results are passed on only when set, so this card never clears a request already
        // made in the pass. The subtitle keeps showing in.port until the caller passes another.
        if (pending)
            requests.port = pending;
        if (recheck)
            requests.recheck = true;
    });
}

void stream_deck_card(ui::Ui& ui, const RemotePageInputs& in) {
    ui2_widgets::card_row(
        ui, i18n::tr("Stream Deck plugin"),
        i18n::tr("Finds this remote by itself while it is on; nothing to type"), 150, [&](ui::Ui& cell) {
            cell.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
                // The callback is tested because calling an empty one would fail; without it the
                // button is still drawn and a click does nothing. It runs inside the drawing pass.
                if (ui5::button(end, i18n::tr("Install plugin…"), ui5::ButtonKind::Secondary, 32).clicked &&
                    in.install_plugin)
                    in.install_plugin();
            });
        });
}

} // namespace

// The age in whole seconds, rounded down: 900 ms reads "just now", 1900 ms "1s ago" and 90 s "90s
// ago". A time later than `now` also reads "just now" instead of giving a negative age.
std::string age_text(std::optional<Clock::time_point> last_seen, Clock::time_point now) {
    if (!last_seen || now < *last_seen)
        return std::string(i18n::tr("just now"));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - *last_seen).count();
    if (seconds < 1)
        return std::string(i18n::tr("just now"));
    return i18n::tr_fill("{}s ago", std::to_string(seconds));
}

// The cases are tested in order: no stats leaves the default kind with the hint to turn remote
// control on, a count of zero gives Waiting, and anything else gives Connected, the one kind with
// a title.
PairingTexts pairing_texts(const std::optional<remote::ClientStats>& stats, Clock::time_point now) {
    PairingTexts texts;
    if (!stats) {
        texts.hint = i18n::tr("Turn remote control on, then scan the code with a phone on the same Wi-Fi.");
        return texts;
    }
    if (stats->remote_requests == 0) {
        texts.kind = PairingTexts::Kind::Waiting;
        texts.hint =
            i18n::tr("No other device has reached this yet. The counter is live — it turns green the "
                     "moment a phone gets through.");
        return texts;
    }
    texts.kind = PairingTexts::Kind::Connected;
    texts.title = stats->last_peer ? *stats->last_peer : std::string(i18n::tr("Another device"));
    // The count goes in first and the age fills the marker that is left: 3 requests, the last 5
    // seconds ago, read "3 request(s), last 5s ago".
    const std::string counted =
        i18n::tr_fill("{} request(s), last {}", std::to_string(stats->remote_requests));
    texts.hint = fill_all(counted, age_text(stats->last_seen, now));
    return texts;
}

// Item spacing is set to zero so that the gaps between cards come only from add_space and the
// cards themselves; any other spacing would be added to them.
void remote_page(ui::Ui& ui, const RemotePageInputs& in, RemotePageRequests& requests) {
    const theme::Theme& theme = in.theme ? *in.theme : theme::active();
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;

    ui2_widgets::card(ui, [&](ui::Ui& body) { allow_remote_card(body, in, theme, requests); });
    ui.add_space(card_gap);
    ui2_widgets::section_header(ui, i18n::tr("Connected devices"), std::nullopt, 0);
    ui2_widgets::card(ui, [&](ui::Ui& body) { pairing_card(body, in); });
    ui.add_space(card_gap);
    // The card leaves its own 16 points below itself.
    more_options(ui, in, requests);
    ui2_widgets::section_header(ui, i18n::tr("Stream Deck"), std::nullopt, 0);
    ui2_widgets::card(ui, [&](ui::Ui& body) { stream_deck_card(body, in); });
}

RemotePageRequests page_columns(ui::Ui& ui, const RemotePageInputs& in) {
    const theme::Theme& theme = in.theme ? *in.theme : theme::active();
    RemotePageRequests requests;
    ui.style_mut().item_spacing_x = column_gap;
    ui.style_mut().item_spacing_y = 0;
    const ui::Rect room = ui.available_rect();
    // A negative width would put the left column's right edge before its left one. With 500 points
    // the columns span 0 to 500 and 520 to 716.
    const float left_width = std::max(0.0f, in.left_width);
    const ui::Rect left{room.min, {room.min.x + left_width, room.max.y}};
    const ui::Rect right{{left.max.x + column_gap, room.min.y},
                         {left.max.x + column_gap + code_width, room.max.y}};
    // Ends up as the lower end of the two columns, so that whatever follows the page starts below
    // the taller one.
    float bottom = room.min.y;
    ui.child_at(left, ui::Layout::top_down(), [&](ui::Ui& column) {
        column.clipped(left, [&](ui::Ui& inside) { remote_page(inside, in, requests); });
        bottom = std::max(bottom, column.min_rect().max.y);
    });
    ui.child_at(right, ui::Layout::top_down(), [&](ui::Ui& column) {
        code_column(column, theme, in.link);
        bottom = std::max(bottom, column.min_rect().max.y);
    });
    ui.advance_past(ui::Rect{room.min, {right.max.x, bottom}});
    return requests;
}

} // namespace zevo::remote_ui
