// What a picture comes from. Scenes and layers never hold a source: they
// refer to an entry of the source library by its id.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zevo {

// The one camera of the settings, each source with its own treatment.
struct CameraSource {
    BackgroundEffect blur;
    bool smart_zoom = false;        // keep the person framed by cropping to them
    float smart_zoom_amount = 1.6f; // larger crops tighter
    bool operator==(const CameraSource&) const = default;
};

// A display of this machine.
struct ScreenTarget {
    std::optional<std::string> device; // none: the primary display
    bool cursor = false;               // the mouse pointer drawn into the picture
    bool operator==(const ScreenTarget&) const = default;
};

// A window of this machine, known by its title and its program.
struct WindowTarget {
    std::string title;
    std::string exe;
    bool operator==(const WindowTarget&) const = default;
};

// A web page: Landscape renders at 1920x1080, Portrait at 1080x1920. Remote
// guest cameras and shared drawing pages are web sources too.
struct WebSource {
    std::string url;
    Orientation orientation = Orientation::Landscape;
    bool operator==(const WebSource&) const = default;
};

struct ImageSource {
    std::optional<std::string> path; // none until the user picks one
    bool operator==(const ImageSource&) const = default;
};

struct PowerPointSource {
    std::optional<std::string> path;
    std::uint64_t slide = 0; // counted from 0
    bool operator==(const PowerPointSource&) const = default;
};

// Variant order is the stored order: Camera, Screen, Window, Web, Colour,
// Image, PowerPoint. Two sources are equal when they are the same variant
// with equal payloads (texts byte for byte, floats numerically).
using Source =
    std::variant<CameraSource, ScreenTarget, WindowTarget, WebSource, Rgb, ImageSource, PowerPointSource>;

namespace source {

// A one-line English description ("Camera", "Screen (primary)",
// "Sketchpad ABC234", "PowerPoint talk.pptx — slide 3", ...).
std::string describe(const Source& source);

// True while the source still needs the user's input: a window without a
// title, a web page without an address, a picture or deck without a file.
bool is_unset(const Source& source);

// Trimmed, without leading "https://" and "http://", and cut to 40 bytes
// (39 and an ellipsis) at a character boundary.
std::string short_text(std::string_view text);

} // namespace source
} // namespace zevo
