/*
 * Builds push and view links and takes links apart again. Both builders clean the base address and
 * encode the id in the same way, so one id gives matching links. is_vdo_link judges by the address
 * and a view parameter, while view_id_from_link looks only at the query and undoes the encoding.
 */
#include "zevo-core/config/vdo.hpp"

#include "zevo-core/random.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/url_decode.hpp"
#include "zevo-core/utf8.hpp"

namespace zevo::vdo {

namespace {

// Leaves out l, 0 and 1, which are easily misread.
constexpr std::string_view stream_id_alphabet = "abcdefghijkmnopqrstuvwxyz23456789";

std::string_view normalized_base(std::string_view base) {
    base = text::trim(base);
    // Trailing slashes go because the builders add their own before the query.
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    return base;
}

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string encoded_id(std::string_view id) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". The unsigned type keeps the
    // table index below 16 for bytes from 128 up.
    for (unsigned char c : text::trim(id)) {
        if (is_unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

std::string new_stream_id() {
    return "zevo" + random::pick_text(stream_id_alphabet, 10);
}

std::string push_link(std::string_view base, std::string_view id) {
    std::string out(normalized_base(base));
    out += "/?push=";
    out += encoded_id(id);
    return out;
}

std::string view_link(std::string_view base, std::string_view id, bool transparent) {
    std::string out(normalized_base(base));
    out += "/?view=";
    out += encoded_id(id);
    out += "&cleanoutput&autostart&noaudio";
    if (transparent)
        out += "&transparent";
    return out;
}

bool is_vdo_link(std::string_view url) {
    std::string lower(text::trim(url));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.find("view=") != std::string::npos &&
           (lower.find(service_domain) != std::string::npos || lower.find("//vdo.") != std::string::npos);
}

std::optional<std::string> view_id_from_link(std::string_view url) {
    const auto start = url.find('?');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view query = url.substr(start + 1);
    // A second question mark ends the query: "?a=1&view=ab?c" is searched as "a=1&view=ab".
    query = query.substr(0, query.find('?'));
    while (true) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        if (part.starts_with("view=")) {
            // Decoding comes after the split at "&", so an encoded "%26" stays part of the id. An
            // empty value is passed over: "?view=&view=a%20b" gives "a b".
            std::string value = utf8::to_valid_lossy(url::percent_decoded(part.substr(5)));
            if (!value.empty())
                return value;
        }
        if (amp == std::string_view::npos)
            return std::nullopt;
        query.remove_prefix(amp + 1);
    }
}

} // namespace zevo::vdo
