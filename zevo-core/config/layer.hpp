// The elements drawn over a scene's picture: where and how each is drawn and
// what it shows. Field order is the stored key order.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/style.hpp"
#include "zevo-core/pixel_rect.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace zevo {

// A box on the frame in shares of its width and height.
struct LayerRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    // x and y limited to -1..1, w and h to 0.01..2.
    LayerRect clamped() const;
    // Rounded half away from zero; width and height at least 1.
    PixelRect to_pixels(std::uint32_t frame_width, std::uint32_t frame_height) const;

    bool operator==(const LayerRect&) const = default;
};

enum class Fit { Fill, Contain, Stretch };

// Share of the picture cut off at each side.
struct Crop {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    // The kept part of a picture: always inside it, at least 1x1 for a
    // picture of at least 1x1; opposite sides that meet leave 2 per cent.
    PictureRect pixel_rect(std::uint32_t width, std::uint32_t height) const;
    // Any side is cut.
    bool any() const { return left > 0.0f || right > 0.0f || top > 0.0f || bottom > 0.0f; }

    bool operator==(const Crop&) const = default;
};

struct MediaStyle {
    float scale = 0.0f; // picture width as a share of the frame width (without rect)
    float opacity = 1.0f;
    std::optional<LayerRect> rect;
    Fit fit = Fit::Fill;
    Crop crop;

    bool operator==(const MediaStyle&) const = default;
};

// In which output state a layer is drawn: countdown running, else blank
// screen up, else normal output.
struct Visibility {
    bool live = true;
    bool blanked = true;
    bool counting = true;

    bool operator==(const Visibility&) const = default;
};

// The shape of a web page's view.
enum class Orientation { Landscape, Portrait };

enum class TemperatureUnit { Celsius, Fahrenheit };

enum class BackgroundMode { Blur, Image, Video, Colour };

// The background treatment of a camera picture or a video's frames; the
// initialisers are those of a new camera source and a new video layer.
struct BackgroundEffect {
    bool enabled = false;
    BackgroundMode mode = BackgroundMode::Blur;
    float strength = 0.7f;
    std::optional<std::string> image_path;
    std::optional<std::string> video_path;
    Rgb colour{0, 177, 64};
    float feather = 0.5f;

    bool operator==(const BackgroundEffect&) const = default;
};

// The current temperature at a place; the initialisers are a new layer's.
struct TemperatureLayer {
    double latitude = 51.5072;
    double longitude = -0.1276;
    std::string location_label = "London";
    TemperatureUnit unit = TemperatureUnit::Celsius;
    std::string format = "%L %t°%u";
    std::uint32_t refresh_mins = 15;
    std::string placeholder = "--°";
    TextStyle style;

    bool operator==(const TemperatureLayer&) const = default;
};

// ---- what a layer shows (the payloads of LayerKind)

struct ImageLayer {
    std::optional<std::string> path; // none: nothing chosen yet
    MediaStyle media;
    bool operator==(const ImageLayer&) const = default;
};
struct VideoLayer {
    std::optional<std::string> path;
    MediaStyle media;
    BackgroundEffect blur;
    bool operator==(const VideoLayer&) const = default;
};
struct TextLayer {
    std::string text;
    TextStyle style;
    bool operator==(const TextLayer&) const = default;
};
struct ClockLayer {
    std::string format;
    std::optional<std::string> timezone; // none: the computer's local time
    TextStyle style;
    bool operator==(const ClockLayer&) const = default;
};
struct CountdownLayer {
    std::string format;
    TextStyle style;
    bool operator==(const CountdownLayer&) const = default;
};
struct ElapsedLayer {
    std::string format;
    TextStyle style;
    bool operator==(const ElapsedLayer&) const = default;
};
struct SourceLayer {
    std::optional<std::uint64_t> source_id; // an entry of the source library
    MediaStyle media;
    bool operator==(const SourceLayer&) const = default;
};
struct WebLayer {
    std::string url;
    Orientation orientation = Orientation::Landscape;
    bool transparent = false; // the page's own background left out
    MediaStyle media;
    bool operator==(const WebLayer&) const = default;
};

// The stored variant order; NewLayerKind has another.
using LayerKind = std::variant<ImageLayer, VideoLayer, TextLayer, ClockLayer, CountdownLayer, ElapsedLayer,
                               TemperatureLayer, SourceLayer, WebLayer>;

// The kind the user picks when adding a layer. Web and Source come in the
// opposite order from LayerKind: never convert between the two by position.
enum class NewLayerKind { Image, Video, Text, Clock, Countdown, Elapsed, Temperature, Web, Source };

namespace layer_kind {
// The payload of a new layer of that kind.
LayerKind default_for(NewLayerKind kind);
} // namespace layer_kind

struct Layer {
    std::uint64_t id = 0;
    std::string name;
    bool enabled = true;
    Visibility visibility;
    Placement placement;
    LayerKind kind;

    // A new layer of that kind with that id, as the editors add it.
    static Layer make_of_kind(NewLayerKind kind, std::uint64_t id);

    bool operator==(const Layer&) const = default;
};

} // namespace zevo
