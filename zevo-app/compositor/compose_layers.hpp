// The layers of a scene over its picture, in list order: which of them show
// in this tick and how each kind is drawn.
#pragma once

#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/compositor/source_feed.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/scale.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::publisher {

// Which visibility flag of a layer counts in a tick.
enum class TickKind { Scene, Blank, Countdown };

// The output state the timer layers read, fixed for one tick.
struct LayerTick {
    TickKind kind = TickKind::Scene;
    std::uint64_t now_ms = 0;
    bool countdown_running = false;
    std::uint64_t countdown_end_ms = 0;
    bool live = false;
    std::uint64_t live_since_ms = 0;
};

// The text of a temperature layer from the weather readings kept for its place.
using TemperatureText = std::function<std::string(const TemperatureLayer&)>;

struct LayerInputs {
    const SourceLibrary& library;
    const SourceFeed& feed;
    FontCache& fonts;
    scale::ResizeCache& cache;
    TemperatureText temperature; // null: the layer's placeholder
    RenderSettings settings;
};

// Whether the layer is drawn in a tick of that kind.
bool layer_shows(const Layer& layer, TickKind kind);

// Draws the enabled layers visible in this tick, first to last.
void draw_layers(RgbaImage& canvas, const std::vector<Layer>& layers, const LayerTick& tick, LayerInputs& in);

// The texts the visible timer, clock and temperature layers show in this
// tick, in list order (none where one shows nothing): with the workers' pictures, all that changes the
// layers' drawing from one tick to the next.
std::vector<std::optional<std::string>> layer_texts(const std::vector<Layer>& layers, const LayerTick& tick,
                                                    const TemperatureText& temperature);

// A picture of a layer: turned and flipped by the placement, then either
// fitted into the media rectangle (cropped first) or scaled to a share of
// the canvas width and put at the anchor.
void draw_layer_image(RgbaImage& canvas, const SharedImage& picture, const Placement& placement,
                      const MediaStyle& media, scale::ResizeCache& cache);

} // namespace zevo::publisher
