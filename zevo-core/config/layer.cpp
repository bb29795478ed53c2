/*
 * Builds the layers that the editors add, from a requested kind and an identifier supplied by the
 * caller. One switch gives the name, visibility and anchor, another gives the payload with its
 * starting style, and the factory at the end joins both. A new kind therefore needs a case in each
 * switch. Nothing here checks that the identifier is unused.
 */
#include "zevo-core/config/layer.hpp"

namespace zevo {
namespace {

// A picture drawn at that share of the frame width, solid, uncut.
MediaStyle media_of_scale(float scale) {
    MediaStyle m;
    m.scale = scale;
    m.opacity = 1.0f;
    return m;
}

// The part of a new layer that lies outside its payload. The name points to a string literal, so
// it outlives this struct.
struct NewLayerLook {
    const char* name;
    Visibility visibility;
    Anchor anchor;
};

NewLayerLook look_of(NewLayerKind kind) {
    // The flags stand in the order live, blanked, counting.
    constexpr Visibility always{true, true, true};
    switch (kind) {
    case NewLayerKind::Image:
        return {"Image", always, Anchor::BottomRight};
    case NewLayerKind::Video:
        return {"Video", always, Anchor::BottomRight};
    case NewLayerKind::Text:
        return {"Text", always, Anchor::BottomRight};
    case NewLayerKind::Clock:
        return {"Clock", always, Anchor::BottomLeft};
    case NewLayerKind::Countdown:
        // Shown only while the countdown runs.
        return {"Countdown", {false, false, true}, Anchor::Center};
    case NewLayerKind::Elapsed:
        return {"Elapsed time", always, Anchor::TopLeft};
    case NewLayerKind::Temperature:
        return {"Temperature", always, Anchor::BottomLeft};
    case NewLayerKind::Web:
        return {"Web page", always, Anchor::BottomRight};
    case NewLayerKind::Source:
        return {"Another source", always, Anchor::BottomRight};
    }
    // Reached only by a value that is none of the enumerators; the payload switch falls back to an
    // image too, so name and payload still agree.
    return {"Image", always, Anchor::BottomRight};
}

} // namespace

LayerKind layer_kind::default_for(NewLayerKind kind) {
    switch (kind) {
    case NewLayerKind::Image:
        // No path yet; the width is 0.22 of the frame, about 422 pixels on a frame 1920 wide.
        return ImageLayer{std::nullopt, media_of_scale(0.22f)};
    case NewLayerKind::Video:
        return VideoLayer{std::nullopt, media_of_scale(0.22f), BackgroundEffect{}};
    case NewLayerKind::Text:
        return TextLayer{"Text", TextStyle{}};
    case NewLayerKind::Clock:
        return ClockLayer{"%H:%M:%S", std::nullopt, TextStyle{}};
    case NewLayerKind::Countdown: {
        // Larger than the other text layers' default style and without a box behind the digits.
        TextStyle style;
        style.size_px = 96.0f;
        style.background = false;
        return CountdownLayer{"%M:%S", style};
    }
    case NewLayerKind::Elapsed:
        return ElapsedLayer{"%H:%M:%S", TextStyle{}};
    case NewLayerKind::Temperature:
        // Place, unit, format and refresh interval all come from the struct's initialisers.
        return TemperatureLayer{};
    case NewLayerKind::Web:
        return WebLayer{"", Orientation::Landscape, false, media_of_scale(0.5f)};
    case NewLayerKind::Source:
        return SourceLayer{std::nullopt, media_of_scale(0.25f)};
    }
    return ImageLayer{std::nullopt, media_of_scale(0.22f)};
}

Layer Layer::make_of_kind(NewLayerKind kind, std::uint64_t id) {
    const NewLayerLook look = look_of(kind);
    Layer layer;
    layer.id = id;
    layer.name = look.name;
    layer.enabled = true;
    layer.visibility = look.visibility;
    layer.placement = Placement{};
    layer.placement.anchor = look.anchor;
    // Assigning the payload selects the variant alternative by type, so the differing orders of
    // the two kind lists don't matter here.
    layer.kind = layer_kind::default_for(kind);
    return layer;
}

} // namespace zevo
