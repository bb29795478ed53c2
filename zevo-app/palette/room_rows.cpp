/*
 * Shows the rows of a web source that points to a room of the drawing service. room_fields looks
 * the source up, has room_of parse and rebuild its address and network_room_link form the local
 * one, then draws the rows. The rows only note clicks in local flags; copying and the status line
 * follow once the rows are closed.
 */
#include "zevo-app/palette/room_rows.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-app/remote/server.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <fmt/format.h>

#include <variant>
#include <vector>

namespace zevo::palette {

namespace {

const ui::FontId monospace{"monospace", 13};

} // namespace

std::optional<RoomLink> room_of(std::string_view address, std::string_view base) {
    std::optional<std::string> code = source::room_code_from_link(address);
    if (!code)
        return std::nullopt;
    // The link must be built before the next line moves the code away.
    std::string link = source::sketchpad_room_url(base, *code);
    return RoomLink{std::move(*code), std::move(link)};
}

std::optional<std::string> network_room_link(std::optional<std::uint16_t> port,
                                             std::span<const std::string> addresses, std::string_view token) {
    if (!port || token.empty())
        return std::nullopt;
    const std::optional<std::string> address = remote::preferred_lan_address(addresses);
    if (!address)
        return std::nullopt;
    return fmt::format("http://{}:{}/sketchpad?t={}", *address, *port, token);
}

// `copy` is assigned on each call, not ORed, so the caller gets this call's click alone.
void room_row(ui::Ui& ui, std::string_view code, std::string_view link, bool& copy) {
    ui::rich_label(ui, code, monospace, ui.style().noninteractive.text);
    ui::hyperlink(ui, i18n::tr("Draw at:"), link);
    copy = ui::button(ui, i18n::tr("Copy")).clicked;
}

void room_fields(App& app, ui::Ui& ui, std::optional<std::uint64_t> id) {
    const NamedSource* entry = SourceLibrary::find(app.config().sources.sources, id);
    // Stays null for an id that is not found as well as for a source of another kind, and then no
    // row is drawn.
    const auto* web = entry ? std::get_if<WebSource>(&entry->source) : nullptr;
    if (!web)
        return;
    const std::optional<RoomLink> room = room_of(web->url, app.config().sketchpad_base_url);
    if (!room)
        return;
    std::optional<std::string> network;
    // Without a server object `network` stays empty and the second row is left out.
    if (remote::RemoteServer* server = app.remote_server()) {
        const std::vector<std::string> addresses = server->lan_addresses();
        network = network_room_link(server->port(), addresses, app.config().annotate_token);
    }
    bool copy = false;
    field_row(ui, i18n::key("Room"), [&](ui::Ui& row) {
        room_row(row, room->code, room->link, copy);
        // A field row's result reports an edit; these rows change no setting.
        return false;
    });
    bool copy_network = false;
    if (network) {
        field_row(ui, i18n::key("On this network"), [&](ui::Ui& row) {
            copy_network = ui::button(row, i18n::tr("Copy link")).clicked;
            return false;
        });
        ui::rich_label(ui, *network, monospace, ui.style().noninteractive.text);
    }
    if (copy) {
        ui.ctx().copy_text(room->link);
        app.set_status(std::string(i18n::tr("Address copied.")));
    }
    if (copy_network && network) {
        ui.ctx().copy_text(*network);
        app.set_status(std::string(i18n::tr("Address copied.")));
    }
}

} // namespace zevo::palette
