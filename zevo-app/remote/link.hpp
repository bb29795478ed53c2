// How clients find the remote-control server: the session and drawing-page
// tokens, the machine's LAN addresses and the phone links made from them,
// the machine's label, and remote.json, from which programs on this machine
// read the port and the session token.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::remote {

// Lower-case letters without 'l' and 'o', then the digits 2 to 9.
inline constexpr std::string_view token_alphabet = "abcdefghijkmnpqrstuvwxyz23456789";
inline constexpr std::size_t token_length = 26;

// A JSON string literal: '"', '\\', TAB, LF and CR escaped by a backslash,
// every other character below U+0020 as \u00xx (lower-case hex), all else
// copied as it stands.
std::string json_quote(std::string_view text);

// One alphabet character per byte (the byte's low five bits).
std::string token_from_bytes(std::span<const std::uint8_t> bytes);
// A new token from the system's random generator.
std::string new_token();

// Byte-for-byte equality whose time does not depend on where the texts
// differ, so a guessed token cannot be refined by timing the answers.
bool tokens_equal(std::string_view a, std::string_view b);

// The machine's label: its host name when that is valid UTF-8 and not
// blank (taken unchanged), else "this-computer".
std::string instance_name();
std::string instance_name_from(std::string_view host_name);

// One IPv4 address of an adapter while listing.
struct LanAddress {
    std::string address;
    bool has_gateway = false;
};

// An adapter as the system reports it.
struct LanAdapter {
    bool up = false;
    bool loopback = false;
    bool has_gateway = false;
    std::vector<std::uint32_t> addresses; // IPv4, host byte order
};

// Drops loopback and link-local addresses and adapters that are down or
// loopback, removes repeats (the first stays) and orders the rest: with a
// gateway first, then "192.168." and "10." addresses, otherwise as listed.
std::vector<std::string> order_lan_addresses(std::span<const LanAdapter> adapters);
// The machine's adapters (getifaddrs; gateways from the kernel's routing
// table), ordered as above. Empty when the system cannot be asked.
std::vector<std::string> list_lan_addresses();

// The first "192.168." address, else the first "10.", else the first
// "172.", else the first one.
std::optional<std::string> preferred_lan_address(std::span<const std::string> list);

// "http://<address>:<port>/?t=<token>".
std::string phone_link(std::string_view address, std::uint16_t port, std::string_view token);

// "remote.json" in the settings folder.
std::filesystem::path remote_json_path();
// {"port":<port>,"token":"<token>"} without white space or final newline.
std::string remote_json_text(std::uint16_t port, std::string_view token);
// Writes the file for the user alone (0600) through a temporary file and a
// rename, so a reader never sees half a file. Failures are ignored.
void write_remote_json(std::uint16_t port, std::string_view token);
// Removes the file when its text still holds `token`.
void remove_remote_json_if_ours(std::string_view token);

} // namespace zevo::remote
