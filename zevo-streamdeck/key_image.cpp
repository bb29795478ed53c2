/*
 * Builds key pictures as SVG text. icon_svg() wraps a drawing from the table into a document of
 * its own, and key_svg() strips that wrapper again to place the drawing on a coloured 144 by 144
 * key. key_svg_with_text() extends the result with a caption, and svg_data_url() packs a finished
 * picture into a data URL. There is no shared mutable state; the tables are constants.
 */
#include "zevo-streamdeck/key_image.hpp"

#include "zevo-core/base64.hpp"
#include "zevo-core/text.hpp"

#include <array>
#include <span>

namespace zevo::key_image {

namespace {

struct ToneColours {
    std::string_view background;
    std::string_view border;
    std::string_view icon;
};

// Indexed by the numeric value of KeyTone, so the rows must stay in the order of that enum.
constexpr std::array<ToneColours, 5> tone_colours{{
    {"#151821", "#2A2C35", "#E6E8EF"}, // Idle
    {"#3A1A24", "#FF4D64", "#FF4D64"}, // Active
    {"#262440", "#9C90FF", "#9C90FF"}, // Toggled
    {"#143126", "#1FD08A", "#1FD08A"}, // OnAir
    {"#151821", "#2A2C35", "#5A5E6B"}, // Unavailable
}};

// The index is not range-checked, so the tone must be one of the five rows above.
const ToneColours& colours(KeyTone tone) {
    return tone_colours[static_cast<std::size_t>(tone)];
}

// Icons are drawn on a 20 by 20 grid. The bodies below rely on the stroke settings given here and
// must not carry an svg element themselves.
constexpr std::string_view icon_head =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20" fill="none" )"
    R"(stroke="currentColor" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">)";

struct IconEntry {
    std::string_view name;
    std::string_view body;
};

// Shared by two names in the table, so a change here alters both icons.
constexpr std::string_view grid_body =
    R"(<rect x="2.75" y="2.75" width="6" height="6" rx="1.5"/><rect x="11.25" y="2.75" width="6" height="6" rx="1.5"/>)"
    R"(<rect x="2.75" y="11.25" width="6" height="6" rx="1.5"/><rect x="11.25" y="11.25" width="6" height="6" rx="1.5"/>)";
constexpr std::string_view next_body = R"(<path d="M4 10h12M11.5 5.5 16 10l-4.5 4.5"/>)";
constexpr std::string_view prev_body = R"(<path d="M16 10H4M8.5 5.5 4 10l4.5 4.5"/>)";

// The size is part of the type: raise it when adding a row. Lookup goes from the top and stops at
// the first match, so a repeated name further down would not be found.
constexpr std::array<IconEntry, 23> icons{{
    {"set", grid_body},
    {"scenedial", grid_body},
    {"scene", R"(<rect x="2.75" y="4.25" width="14.5" height="11.5" rx="2"/><path d="M2.75 8h14.5"/>)"},
    {"show",
     R"(<rect x="2.75" y="4.25" width="14.5" height="11.5" rx="2"/><path d="M2.75 7.75h14.5"/>)"
     R"(<rect x="5" y="10" width="4" height="3.25" rx=".75"/><rect x="11" y="10" width="4" height="3.25" rx=".75"/>)"},
    {"live",
     R"(<circle cx="10" cy="10" r="1.9"/><path d="M6.6 13.4a4.8 4.8 0 0 1 0-6.8M13.4 6.6a4.8 4.8 0 0 1 0 6.8)"
     R"(M4.3 15.7a8 8 0 0 1 0-11.4M15.7 4.3a8 8 0 0 1 0 11.4"/>)"},
    {"stream",
     R"(<circle cx="10" cy="8.25" r="1.6"/><path d="M10 10v7.25M7.25 17.25h5.5M6.6 11.65a4.8 4.8 0 0 1 0-6.8)"
     R"(M13.4 4.85a4.8 4.8 0 0 1 0 6.8M4.3 13.95a8 8 0 0 1 0-11.4M15.7 2.55a8 8 0 0 1 0 11.4"/>)"},
    {"record",
     R"(<circle cx="10" cy="10" r="7.25"/><circle cx="10" cy="10" r="3.1" fill="currentColor" stroke="none"/>)"},
    {"mute", R"(<path d="M3.75 7.75h2.5L10 4.5v11l-3.75-3.25h-2.5z"/><path d="m13.25 8 4 4M17.25 8l-4 4"/>)"},
    {"blank", R"(<rect x="2.75" y="3.75" width="14.5" height="12.5" rx="2"/><path d="M5 14 15 6"/>)"},
    {"freeze", R"(<path d="M10 2.75v14.5M3.72 6.38l12.56 7.24M3.72 13.62l12.56-7.24M8 4.25 10 6l2-1.75)"
               R"(M8 15.75 10 14l2 1.75"/>)"},
    {"flip", R"(<path d="M10 2.25v15.5" stroke-dasharray="2 2.2"/><path d="M7.25 5.5 2.5 14.5h4.75z"/>)"
             R"(<path d="M12.75 5.5l4.75 9h-4.75z"/>)"},
    {"annotate", R"(<path d="M12.6 3.4 16.6 7.4 8.5 15.5l-4.75.75.75-4.75z"/><path d="M3 18h6"/>)"},
    {"snapshot", R"(<path d="M3.25 10h11.5M10.5 5.5 15 10l-4.5 4.5"/><path d="M17.25 4.5v11"/>)"},
    {"preview",
     R"(<rect x="2.75" y="3.75" width="14.5" height="10" rx="2"/><path d="m8.5 7 3 1.75-3 1.75z" />)"
     R"(<path d="M7 17.25h6"/>)"},
    {"layer", R"(<path d="M10 2.75 17.25 6.5 10 10.25 2.75 6.5z"/><path d="m2.75 10 7.25 3.75L17.25 10)"
              R"(M2.75 13.5 10 17.25l7.25-3.75"/>)"},
    {"namecard",
     R"(<rect x="2.75" y="5.25" width="14.5" height="9.5" rx="2"/><path d="M5.75 8.5h5M5.75 11.25h8.5"/>)"},
    {"break",
     R"(<circle cx="10" cy="11" r="6.25"/><path d="M8 2.75h4M10 2.75v2M10 11V7.9M14.75 5.75 16 4.5"/>)"},
    {"countdown",
     R"(<path d="M5.5 2.75h9M5.5 17.25h9M6.5 2.75v2.4c0 1.7 1.2 3 3.5 4.85 2.3-1.85 3.5-3.15 3.5-4.85v-2.4)"
     R"(M6.5 17.25v-2.4c0-1.7 1.2-3 3.5-4.85 2.3 1.85 3.5 3.15 3.5 4.85v2.4"/>)"},
    {"status",
     R"(<rect x="2.75" y="5.75" width="10.5" height="8.5" rx="2"/><path d="m13.25 9 4-2.25v6.5l-4-2.25"/>)"},
    {"nextset", next_body},
    {"nextscene", next_body},
    {"prevset", prev_body},
    {"prevscene", prev_body},
}};

// Placed inside a double-quoted attribute, so it must not contain double quotes.
constexpr std::string_view font_family = "Inter, Segoe UI, Arial, sans-serif";

} // namespace

std::optional<std::string> icon_svg(std::string_view name) {
    for (const IconEntry& e : icons) {
        if (e.name == name) {
            std::string svg;
            // The extra 8 bytes cover the closing tag and its newline, which take 7.
            svg.reserve(icon_head.size() + e.body.size() + 8);
            svg.append(icon_head).append(e.body).append("</svg>\n");
            return svg;
        }
    }
    return std::nullopt;
}

// Cuts the outer element away: "<svg a='1'><path/></svg>" gives "<path/>". The first ">" ends the
// opening tag, so no attribute of that tag may contain one.
std::string icon_body(std::string_view svg) {
    const std::size_t open_end = svg.find('>');
    const std::size_t start = open_end == std::string_view::npos ? 0 : open_end + 1;
    std::size_t end = svg.rfind("</svg>");
    // Without a usable closing tag everything after the opening tag is kept, so the length below
    // cannot go negative.
    if (end == std::string_view::npos || end < start)
        end = svg.size();
    return std::string(text::trim(svg.substr(start, end - start)));
}

// Paints from back to front: the background, the icon, then the optional badge and dot, so that
// later parts cover earlier ones.
std::string key_svg(const KeyLook& look) {
    const ToneColours& c = colours(look.tone);
    std::string out;
    out.reserve(2048);
    out += R"(<svg xmlns="http://www.w3.org/2000/svg" width="144" height="144" viewBox="0 0 144 144">)";
    // The border is 2 wide and centred on the edge of the rectangle, so it reaches from 1 to 143
    // and is not clipped.
    out += R"(<rect x="2" y="2" width="140" height="140" rx="22" fill=")";
    out += c.background;
    out += R"(" stroke=")";
    out += c.border;
    out += R"(" stroke-width="2"/>)";
    // The scale turns the 20-unit icon into 64 units, from 40 to 104 across, which centres it on
    // 72, and from 28 to 92 down, which leaves room for a caption. The raw string needs its own
    // delimiter because the text contains a parenthesis followed by a quote.
    out += R"svg(<g transform="translate(40 28) scale(3.2)" fill="none" stroke=")svg";
    out += c.icon;
    out += R"(" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">)";
    // The icon's own opening tag is dropped here, which is why the group repeats its stroke
    // settings.
    out += icon_body(look.icon);
    out += "</g>";
    // Tests whether a number is present, not its value, so a badge of 0 is drawn too.
    if (look.badge) {
        out += R"(<circle cx="26" cy="26" r="15" fill=")";
        // The dot also switches the badge to red with white digits.
        out += look.dot ? "#FF4D64" : "#2A2C35";
        out += R"("/><text x="26" y="31.5" text-anchor="middle" font-family=")";
        out += font_family;
        out += R"(" font-size="17" font-weight="700" fill=")";
        out += look.dot ? "#FFFFFF" : "#E6E8EF";
        out += R"(">)";
        out += std::to_string(*look.badge);
        out += "</text>";
    }
    if (look.dot)
        out += R"(<circle cx="118" cy="26" r="6" fill="#FF4D64"/>)";
    out += "</svg>";
    return out;
}

std::string key_svg_with_text(std::string_view icon, KeyTone tone, std::string_view text) {
    std::string out = key_svg(KeyLook{std::string(icon), tone, std::nullopt, false});
    // Removes the closing tag so that the caption lands inside the picture. This relies on
    // key_svg() ending in exactly "</svg>", with nothing after it.
    out.resize(out.size() - std::string_view("</svg>").size());
    // The baseline at 126 lies below the icon, which ends at 92. Long text is neither wrapped nor
    // shortened here.
    out += R"(<text x="72" y="126" text-anchor="middle" font-family=")";
    out += font_family;
    out += R"(" font-size="18" font-weight="700" fill=")";
    out += colours(tone).icon;
    out += R"(">)";
    // Escaped because the caption is free text; a raw "<" or "&" would break the markup.
    out += xml_escape(text);
    out += "</text></svg>";
    return out;
}

std::string xml_escape(std::string_view text) {
    return text::escape_markup(text);
}

// Base64 spares the SVG any URL escaping; a bare "#" from its colours would otherwise start a
// fragment.
std::string svg_data_url(std::string_view svg) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(svg.data());
    return "data:image/svg+xml;base64," + base64::encode(std::span(bytes, svg.size()));
}

} // namespace zevo::key_image
