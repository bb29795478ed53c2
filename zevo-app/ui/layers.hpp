// What a context keeps of its floating layers from one frame to the next:
// the areas drawn (their places, sizes, stacking and paint), the room the
// panels leave, the Escape offers and the tooltip's rest clock. The context
// starts and ends each frame's part here; areas, panels, tooltips and the
// Escape arbitration read and write it. Only the layer's own files include
// this header.
#pragma once

#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/paint_log.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zevo::ui {

class Ctx;
class Ui;

struct LayerState {
    // One area drawn in this frame, in the order the frame drew them.
    struct Drawn {
        AreaInfo info;
        std::string window; // the toolkit window's name
        std::unique_ptr<PaintLog> paint;
    };
    // What an area keeps while it is drawn frame after frame.
    struct Kept {
        Vec2 size{};
        bool seen = false; // drawn in the frame under way
    };

    Rect screen{};
    Rect available{};
    std::vector<Drawn> drawn;
    std::vector<AreaInfo> last_areas; // bottom first
    std::unordered_map<Id, Kept, IdHash> kept;
    // The paint logs of the areas being drawn, innermost last.
    std::vector<PaintLog*> painting;

    std::vector<EscapeOffer> offers;
    std::vector<EscapeOffer> last_offers;
    std::optional<EscapeOffer> taker;

    // The last time the pointer moved or a button changed, on the input
    // clock, and where it has rested since.
    double pointer_rest_since = 0;
    std::optional<Vec2> rest_pos;
    // The item whose tooltip this frame shows (or waits for), if any.
    std::optional<Id> tooltip_claim;
    std::optional<Id> tooltip_shown;
    std::optional<Id> last_tooltip_shown;
};

namespace layers {

// A frame's start: the screen is the room the panels share.
void begin_frame(Ctx& ctx, LayerState& state, Vec2 screen_size);
// A frame's end, before it is rendered: stacks the areas, keeps what the
// next frame decides from and puts the areas' paint in drawing order.
void end_frame(LayerState& state, PaintLog* base_log);

// The place of an area's top-left corner for a size; the area keeps the
// result on screen.
using PlaceFor = std::function<Vec2(Vec2 size)>;

// The area behind `area()`, for the layer's own surfaces: `window` names
// the surface in the accessibility tree (its toolkit window's name when
// empty) and `place` puts it from its size.
Rect show(Ctx& ctx, const AreaSetup& setup, std::string_view window, const PlaceFor& place,
          const std::function<void(Ui&)>& body);

// Who takes the Escape press of a frame, from the offers of the last one:
// a field, else a popup (the last offered of each), else the offering area
// highest in `stacking` (bottom first); ids that name no area rank below
// every area.
std::optional<EscapeOffer> choose_escape_taker(const std::vector<EscapeOffer>& offers,
                                               const std::vector<AreaInfo>& stacking);

} // namespace layers

} // namespace zevo::ui
