/*
 * Finds the server's address and token, either from a pasted link or from the JSON file under
 * APPDATA. Both routes yield the same Endpoint or nothing, with the token in decoded form, so a
 * caller has to pass it through url_encode before putting it in a query.
 */
#include "zevo-streamdeck/endpoint.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/url_decode.hpp"
#include "zevo-core/utf8.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zevo::plugin {

namespace {

// Reads in binary mode so that the bytes arrive unchanged; a file that cannot be opened or breaks
// off while being read gives nothing, while an empty file gives empty text.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<Endpoint> endpoint_from_remote_json() {
    const char* appdata = std::getenv("APPDATA");
    // Both the variable and the file content are checked as UTF-8 before they are used as a path
    // and as JSON.
    if (appdata == nullptr || !utf8::is_valid(appdata))
        return std::nullopt;
    const auto text = read_whole_file(std::filesystem::path(appdata) / "Zevox2" / "remote.json");
    if (!text || !utf8::is_valid(*text))
        return std::nullopt;
    auto doc = json::value_from_str(*text);
    if (!doc)
        return std::nullopt;
    const json::JsonValue* port = doc->find("port");
    const json::JsonValue* token = doc->find("token");
    // Both fields must be present with the right type; a port written as a JSON string is refused.
    if (port == nullptr || !port->as_u64() || token == nullptr || !token->as_string())
        return std::nullopt;
    return Endpoint{"http://127.0.0.1:" + std::to_string(*port->as_u64()), *token->as_string(),
                    "this machine"};
}

std::optional<Endpoint> endpoint_from_link(std::string_view link) {
    const std::string_view trimmed = text::trim(link);
    std::string_view scheme;
    std::string_view rest;
    if (trimmed.starts_with("http://")) {
        scheme = "http";
        rest = trimmed.substr(7);
    } else if (trimmed.starts_with("https://")) {
        scheme = "https";
        rest = trimmed.substr(8);
    } else {
        return std::nullopt;
    }
    const std::size_t question = rest.find('?');
    const std::string_view address = rest.substr(0, question);
    std::string_view query =
        question == std::string_view::npos ? std::string_view{} : rest.substr(question + 1);
    const std::string_view host = address.substr(0, address.find('/'));

    // Being optional, this tells a link without "t=" from one whose token is empty.
    std::optional<std::string_view> token;
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        // Matches at the start of a piece, so "at=1" does not count, and the first "t=" wins.
        if (piece.starts_with("t=")) {
            token = piece.substr(2);
            break;
        }
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    if (!token)
        return std::nullopt;
    // The link carries the token in its query form; the endpoint keeps it as
    // the server reads it, and requests encode it again.
    return Endpoint{std::string(scheme) + "://" + std::string(host), query_decode(*token), "link"};
}

std::optional<Endpoint> resolve_endpoint(const std::optional<std::string>& remote_link) {
    // A link that is set decides alone: if it is malformed the result is nothing, with no fallback
    // to the local file.
    if (remote_link)
        return endpoint_from_link(*remote_link);
    return endpoint_from_remote_json();
}

std::string url_encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed; as unsigned, the shift below gives an index from 0 to 15. A
        // space becomes "%20" and the byte 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string query_decode(std::string_view text) {
    return url::query_value_decoded(text);
}

} // namespace zevo::plugin
