// The glow under the mouse pointer: where on the frame it lands (on the
// displayed screen when the pointer's monitor is shown, else at the
// pointer's relative place on its monitor) and its drawing.
#pragma once

#include "zevo-app/capture/pointer.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <optional>

namespace zevo::publisher {

struct HaloPoint {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const HaloPoint&) const = default;
};

// Whether a screen source shows that monitor: the same device name, or the
// primary monitor for a source without one.
bool screen_matches(const ScreenTarget& target, const capture::PointerMonitor& monitor);

// The halo's centre in canvas pixels; none for a monitor without area.
std::optional<HaloPoint> halo_position(const capture::PointerMonitor& monitor, std::uint32_t canvas_width,
                                       std::uint32_t canvas_height, const Profile& scene,
                                       const SourceLibrary& library);

// Draws the scene's halo when it is on and the pointer's monitor is known.
void draw_pointer_halo(RgbaImage& canvas, const Profile& scene, const SourceLibrary& library,
                       const std::optional<capture::PointerMonitor>& monitor);

} // namespace zevo::publisher
