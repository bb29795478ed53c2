/*
 * Turns a source into a short line for people and tells whether it still lacks the user's input.
 * Both questions are answered by visiting the variant, so the alternative held decides which
 * overload runs. Titles and web addresses go through short_text to keep the line short, while
 * picture and deck paths are reduced to their file name.
 */
#include "zevo-core/config/source.hpp"

#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/config/vdo.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

namespace zevo::source {

namespace {

// The part after the last "\" or "/".
std::string_view file_name(std::string_view path) {
    // Both separators count; a path without one is returned whole.
    const auto cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool blank(std::string_view s) {
    return text::trim(s).empty();
}

bool blank_path(const std::optional<std::string>& s) {
    return !s || blank(*s);
}

// Goes from the most specific kind to the most general. A room code after "/r/" is enough for a
// sketchpad, as the host is not compared, and a VDO.Ninja link without a view id falls through to
// the plain web text.
std::string describe_web(const WebSource& web) {
    if (blank(web.url))
        return "Web page (no address)";
    if (auto code = room_code_from_link(web.url))
        return "Sketchpad " + *code;
    if (vdo::is_vdo_link(web.url)) {
        if (auto id = vdo::view_id_from_link(web.url))
            return "VDO.Ninja " + short_text(*id);
    }
    return "Web " + short_text(web.url);
}

} // namespace

std::string describe(const Source& source) {
    struct Describe {
        std::string operator()(const CameraSource& c) const {
            return c.blur.enabled ? "Camera, background blurred" : "Camera";
        }
        std::string operator()(const ScreenTarget& s) const {
            return s.device ? "Screen " + *s.device : "Screen (primary)";
        }
        std::string operator()(const WindowTarget& w) const {
            return blank(w.title) ? "Window (none chosen)" : "Window " + short_text(w.title);
        }
        std::string operator()(const WebSource& w) const { return describe_web(w); }
        std::string operator()(const Rgb& c) const {
            // Two digits per channel with a leading zero, so 255, 128, 10 reads "#ff800a".
            return fmt::format("Colour #{:02x}{:02x}{:02x}", c.r, c.g, c.b);
        }
        std::string operator()(const ImageSource& i) const {
            return i.path ? "Image " + std::string(file_name(*i.path)) : "Image (none chosen)";
        }
        std::string operator()(const PowerPointSource& p) const {
            if (!p.path)
                return "PowerPoint (none chosen)";
            // Shown counted from 1; a stored slide at the top of the range wraps.
            return fmt::format("PowerPoint {} — slide {}", file_name(*p.path), p.slide + 1);
        }
    };
    return std::visit(Describe{}, source);
}

namespace {
struct Unset {
    bool operator()(const WindowTarget& w) const { return blank(w.title); }
    bool operator()(const WebSource& w) const { return blank(w.url); }
    bool operator()(const ImageSource& i) const { return blank_path(i.path); }
    bool operator()(const PowerPointSource& p) const { return blank_path(p.path); }
    // Catches the camera, screen and colour sources, which count as complete from the start. A
    // type newly added to the variant would land here too without a compile error, whereas
    // Describe needs an overload for it.
    bool operator()(const auto&) const { return false; }
};
} // namespace

bool is_unset(const Source& source) {
    return std::visit(Unset{}, source);
}

std::string short_text(std::string_view text) {
    std::string_view rest = text::trim(text);
    while (rest.starts_with("https://"))
        rest.remove_prefix(8);
    while (rest.starts_with("http://"))
        rest.remove_prefix(7);
    // The limit counts bytes, not characters; a text of exactly 40 stays whole.
    if (rest.size() <= 40)
        return std::string(rest);
    // Plain ASCII keeps 39 bytes before the ellipsis. If a two-byte character fills bytes 38 and
    // 39, byte 39 is a UTF-8 continuation byte, so the cut moves to 38 and the character is
    // dropped whole.
    std::size_t cut = 39;
    // Back to the start of the character that byte 39 belongs to.
    while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(rest.substr(0, cut)) + "…";
}

} // namespace zevo::source
