// Where the running studio's remote-control API is: from a link the user
// pasted, or from the remote.json file the studio writes while its remote
// server runs. Nothing is cached; every poll and command resolves afresh.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zevo {

struct Endpoint {
    std::string base;  // scheme and authority, no path, no trailing "/"
    std::string token; // the session token as the server compares it
    std::string label; // "this machine" or "link"

    bool operator==(const Endpoint&) const = default;
};

namespace plugin {

std::optional<Endpoint> resolve_endpoint(const std::optional<std::string>& remote_link);

// The two sources on their own; `resolve_endpoint` picks one.
std::optional<Endpoint> endpoint_from_remote_json();
std::optional<Endpoint> endpoint_from_link(std::string_view link);

// Percent-encoding of a query value: RFC 3986 unreserved bytes are kept,
// every other byte becomes "%XX" (upper-case hex).
std::string url_encode(std::string_view text);

// Undoes the query encoding the way the remote server reads it: "+" is a
// space, "%XX" one byte, any other "%" stays.
std::string query_decode(std::string_view text);

} // namespace plugin
} // namespace zevo
