/*
 * Takes apart the request line, the query and the Content-Length header, and formats the head that
 * goes before an answer's body. The functions keep no state and work on text already cut into
 * lines. A query split off by split_request_line is still encoded; query_param decodes just the
 * value it returns.
 */
#include "zevo-app/remote/http.hpp"

#include "zevo-core/url_decode.hpp"
#include "zevo-core/utf8.hpp"

#include <charconv>
#include <fmt/format.h>

namespace zevo::remote {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

// The key is compared with the raw name, before any decoding. A part without '=' is passed over,
// so "t&t=a=b" gives "a=b" for the key "t".
std::optional<std::string> query_param(std::string_view query, std::string_view key) {
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        const std::size_t eq = part.find('=');
        if (eq != std::string_view::npos && part.substr(0, eq) == key)
            return utf8::to_valid_lossy(url::query_value_decoded(part.substr(eq + 1)));
        if (amp == std::string_view::npos)
            return std::nullopt;
        query.remove_prefix(amp + 1);
    }
}

// The extra lines go in verbatim, so one without its CR LF would run into the Connection line. The
// body length must be the count of bytes that follow the head.
std::string response_head(std::string_view status, std::string_view content_type, std::size_t body_length,
                          std::string_view extra_lines) {
    return fmt::format("HTTP/1.1 {}\r\n"
                       "Content-Type: {}\r\n"
                       "Content-Length: {}\r\n"
                       "Cache-Control: no-store\r\n"
                       "X-Content-Type-Options: nosniff\r\n"
                       "Referrer-Policy: no-referrer\r\n"
                       "Content-Security-Policy: default-src 'self'; script-src 'self' 'unsafe-inline'; "
                       "style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'; "
                       "frame-src https:; frame-ancestors 'none'; form-action 'self'\r\n"
                       "{}"
                       "Connection: close\r\n"
                       "\r\n",
                       status, content_type, body_length, extra_lines);
}

// "GET /a?t=1 HTTP/1.1" gives the method "GET", the path "/a" and the query "t=1"; whatever
// follows the target is not looked at.
RequestTarget split_request_line(std::string_view line) {
    RequestTarget out;
    auto next_word = [&line]() {
        while (!line.empty() && is_blank(line.front()))
            line.remove_prefix(1);
        std::size_t n = 0;
        while (n < line.size() && !is_blank(line[n]))
            ++n;
        std::string_view word = line.substr(0, n);
        line.remove_prefix(n);
        return word;
    };
    out.method = std::string(next_word());
    const std::string_view target = next_word();
    // A line with no target keeps the default path "/" and an empty query.
    if (target.empty())
        return out;
    const std::size_t q = target.find('?');
    out.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos)
        out.query = std::string(target.substr(q + 1));
    return out;
}

// None means some other header; a Content-Length line whose value cannot be read gives 0 instead.
std::optional<std::size_t> content_length(std::string_view header_line) {
    std::string lowered(trim_ascii(header_line));
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    constexpr std::string_view name = "content-length:";
    if (!lowered.starts_with(name))
        return std::nullopt;
    std::string_view v = trim_ascii(std::string_view(lowered).substr(name.size()));
    // from_chars accepts no plus sign, so "+5" has to lose it to be read as 5.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The end check turns down trailing text such as "12a", and ec reports a number too large for
    // size_t; both give 0.
    if (v.empty() || v.front() == '-' || ec != std::errc{} || end != v.data() + v.size())
        return 0;
    return n;
}

} // namespace zevo::remote
