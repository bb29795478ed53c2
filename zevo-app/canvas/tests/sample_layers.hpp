// Layers the stage's tests build their scenes from.
#pragma once

#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace zevo::testing {

// An image layer with a name and its picture's rectangle.
inline Layer image_layer(std::uint64_t id, std::string name, LayerRect rect) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Image, id);
    layer.name = std::move(name);
    std::get<ImageLayer>(layer.kind).media.rect = rect;
    return layer;
}

} // namespace zevo::testing
