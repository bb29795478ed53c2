// The rows of a library source that is a room of the shared drawing
// service: its code with a link to the room's page and "Copy", and, while
// this computer's remote server runs with a drawing-page token, the link
// other devices on the network open through that server. They change only
// the clipboard and the status line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

struct RoomLink {
    std::string code;
    // The room's page, built from the service's base address, never copied
    // from the source's own address.
    std::string link;
};
// The room an address points to, over the base; none without a valid code.
std::optional<RoomLink> room_of(std::string_view address, std::string_view base);

// "http://{address}:{port}/sketchpad?t={token}" over the preferred LAN
// address; none without a port, an address or a token. The server sends it
// on to this computer's own room, so every room source shows the same one.
std::optional<std::string> network_room_link(std::optional<std::uint16_t> port,
                                             std::span<const std::string> addresses, std::string_view token);

// The "Room" row's contents: the code, "Draw at:" linking the room and
// "Copy", whose click of this frame lands in `copy`.
void room_row(ui::Ui& ui, std::string_view code, std::string_view link, bool& copy);

// The rows for the source `id`; nothing unless it is a room.
void room_fields(App& app, ui::Ui& ui, std::optional<std::uint64_t> id);

} // namespace zevo::palette
