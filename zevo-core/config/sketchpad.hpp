// Links of the shared drawing page ("sketchpad"): a room of the sketchpad
// service named by a six-character code, and the pages and control socket
// of that room.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zevo::source {

// Base trimmed of white space and trailing "/", then "/r/" and the code.
std::string sketchpad_room_url(std::string_view base, std::string_view code);
std::string sketchpad_view_url(std::string_view base, std::string_view code); // + "?view=1"
std::string sketchpad_annotate_url(std::string_view base,
                                   std::string_view code); // room + "?clear=1&annotate=1"
std::string sketchpad_clear_view_url(std::string_view base, std::string_view code); // view + "&clear=1"
// "wss://" or "ws://" in place of the base's scheme, then "/ws?room=" and the code.
std::string sketchpad_socket_url(std::string_view base, std::string_view code);

// Room codes: exactly 6 characters of "ABCDEFGHJKMNPQRSTUVWXYZ23456789".
inline constexpr std::string_view room_code_alphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t room_code_length = 6;

// The ASCII letters and digits of the text, in capitals; a code only when
// they spell one.
std::optional<std::string> normalize_room_code(std::string_view text);
// The code after the first "/r/" of a link, up to "#", "/" or "?".
std::optional<std::string> room_code_from_link(std::string_view link);
// A new code from the system's random generator.
std::string new_room_code();

} // namespace zevo::source
