// Links of the remote-camera service: a guest opens the push link, the scene
// shows the matching view link as a web source. Both carry a stream
// identifier that the program makes up. Nothing here touches the network.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zevo::vdo {

// The host name that view links are recognised by.
inline constexpr std::string_view service_domain = "vdo.ninja";
// The service's address that the program builds new links on.
inline constexpr std::string_view service_base = "https://vdo.ninja";

// "zevo" and ten characters of "abcdefghijkmnopqrstuvwxyz23456789", from the
// system's random generator.
std::string new_stream_id();

// The base trimmed of white space and trailing "/", "/?push=" and the
// identifier trimmed and percent-encoded.
std::string push_link(std::string_view base, std::string_view id);
// As push_link with "/?view=", then "&cleanoutput&autostart&noaudio" and,
// when transparent, "&transparent".
std::string view_link(std::string_view base, std::string_view id, bool transparent);

// Trimmed and lower-cased, the address holds "view=" and the service's
// domain or "//vdo.".
bool is_vdo_link(std::string_view url);
// The first non-empty, percent-decoded "view=" value of the query.
std::optional<std::string> view_id_from_link(std::string_view url);

} // namespace zevo::vdo
