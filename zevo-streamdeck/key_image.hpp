// The pictures on the plugin's keys and dial: a rounded tile in one of five
// colour schemes with a line icon, an optional number badge, status dot and
// text line, written as SVG and sent as a data URL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {

enum class KeyTone : std::uint8_t { Idle, Active, Toggled, OnAir, Unavailable };

struct KeyLook {
    std::string icon; // a whole 20x20 icon document; only its body is drawn
    KeyTone tone = KeyTone::Idle;
    std::optional<std::uint32_t> badge;
    bool dot = false;
};

namespace key_image {

// The icon document of an action name; none for names without an icon.
std::optional<std::string> icon_svg(std::string_view name);
// What lies between the root start tag and the last "</svg>", trimmed.
std::string icon_body(std::string_view svg);

std::string key_svg(const KeyLook& look);
std::string key_svg_with_text(std::string_view icon, KeyTone tone, std::string_view text);

std::string xml_escape(std::string_view text);
std::string svg_data_url(std::string_view svg);

} // namespace key_image
} // namespace zevo
