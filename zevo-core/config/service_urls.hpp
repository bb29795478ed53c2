// The default base addresses of the product's own web services; the
// settings hold the values in use, and callers join their paths to them.
#pragma once

#include <string>
#include <string_view>

namespace zevo::config {

// The web service that answers the update check and takes support reports.
std::string default_server_url();
// What earlier versions had as the default of server_url (no trailing
// slash); the load replaces it with the current default.
std::string retired_server_url();
// The support desk's e-mail address: the support window names it and its
// e-mail link writes to it.
inline constexpr std::string_view support_email = "support@zevo.studio";
// The sketchpad service of shared drawing rooms.
std::string default_sketchpad_base_url();

} // namespace zevo::config
