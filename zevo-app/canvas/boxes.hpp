// Split-screen boxes that arrive on a scene from the element clipboard.
#pragma once

#include "zevo-app/app/item.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <cstddef>
#include <cstdint>

namespace zevo {
struct AppConfig;
}

namespace zevo::canvas {

// A box over the whole frame showing that source, without captions.
Slot main_source_box(std::uint64_t source_id);

// Puts the box into the scene at `scene` (which must exist). A scene
// without a split screen gets one, its main picture becoming the first box;
// a full split screen (four boxes) takes a box with a source as an "Another
// source" layer and refuses an empty one with a message.
Result<CanvasItem> insert_box(AppConfig& settings, std::size_t scene, Slot box);

} // namespace zevo::canvas
