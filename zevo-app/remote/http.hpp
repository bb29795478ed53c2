// The small pieces of HTTP the remote server speaks: query parameters and
// the fixed head of every answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::remote {

// The decoded value of the first "key=value" part of the query whose name
// is exactly `key`: '+' is a space, "%XX" a byte, any other '%' stays; the
// bytes are read as UTF-8 with invalid sequences replaced.
std::optional<std::string> query_param(std::string_view query, std::string_view key);

// The head of an answer, ended by the empty line; `extra_lines` (each ended
// by CR LF) go in before the closing line.
std::string response_head(std::string_view status, std::string_view content_type, std::size_t body_length,
                          std::string_view extra_lines = {});

// The parts of a request line that matter: method, path and query.
struct RequestTarget {
    std::string method;
    std::string path = "/";
    std::string query;
};
RequestTarget split_request_line(std::string_view line);

// The body length a header line announces, when it is a Content-Length line.
std::optional<std::size_t> content_length(std::string_view header_line);

} // namespace zevo::remote
