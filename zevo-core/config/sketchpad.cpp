/*
 * Builds the page and socket addresses of a drawing room and reads room codes from typed text or
 * links. The page builders extend one another, so a change to the room address reaches all of
 * them. Codes are put into addresses as given; callers with user input run it through
 * normalize_room_code first to get the capital form.
 */
#include "zevo-core/config/sketchpad.hpp"

#include "zevo-core/random.hpp"
#include "zevo-core/text.hpp"

namespace zevo::source {

namespace {

std::string_view without_trailing_slashes(std::string_view s) {
    while (!s.empty() && s.back() == '/')
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string sketchpad_room_url(std::string_view base, std::string_view code) {
    std::string out(without_trailing_slashes(text::trim(base)));
    out += "/r/";
    out += code;
    return out;
}

std::string sketchpad_view_url(std::string_view base, std::string_view code) {
    return sketchpad_room_url(base, code) + "?view=1";
}

std::string sketchpad_annotate_url(std::string_view base, std::string_view code) {
    return sketchpad_room_url(base, code) + "?clear=1&annotate=1";
}

// The "&" relies on the view address already having opened the query with "?".
std::string sketchpad_clear_view_url(std::string_view base, std::string_view code) {
    return sketchpad_view_url(base, code) + "&clear=1";
}

std::string sketchpad_socket_url(std::string_view base, std::string_view code) {
    // White space is not trimmed here, only trailing slashes.
    const std::string_view b = without_trailing_slashes(base);
    std::string out;
    // 8 and 7 are the lengths of the two schemes. A base without either is taken whole and gets
    // the encrypted socket scheme.
    if (b.starts_with("https://"))
        out = "wss://" + std::string(b.substr(8));
    else if (b.starts_with("http://"))
        out = "ws://" + std::string(b.substr(7));
    else
        out = "wss://" + std::string(b);
    out += "/ws?room=";
    out += code;
    return out;
}

// Separators and other characters are skipped, so "abc-234" gives "ABC234". Reading stops at the
// seventh letter or digit.
std::optional<std::string> normalize_room_code(std::string_view text) {
    std::string code;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            code.push_back(static_cast<char>(c - 'a' + 'A'));
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            code.push_back(c);
        if (code.size() > room_code_length)
            return std::nullopt;
    }
    if (code.size() != room_code_length)
        return std::nullopt;
    // The alphabet has no I, L, O, 0 or 1. A text with one of them is refused, not mapped to a
    // similar character.
    for (char c : code)
        if (room_code_alphabet.find(c) == std::string_view::npos)
            return std::nullopt;
    return code;
}

std::optional<std::string> room_code_from_link(std::string_view link) {
    const auto at = link.find("/r/");
    if (at == std::string_view::npos)
        return std::nullopt;
    // Skips the three characters of "/r/". When no end mark follows, the rest of the link is the
    // code.
    std::string_view rest = link.substr(at + 3);
    rest = rest.substr(0, rest.find_first_of("#/?"));
    return normalize_room_code(rest);
}

std::string new_room_code() {
    return random::pick_text(room_code_alphabet, room_code_length);
}

} // namespace zevo::source
