// Blending the outgoing picture of a scene change into the incoming one.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/transition/transition.hpp"

namespace zevo::transition {

// Writes the blend of `from` into `to` at `progress` (0..1, eased inside)
// into `out`, which is first made the size of `to`. `logo` is the artwork of
// the stinger kinds, or null. `out` must be a picture of its own, neither
// `from` nor `to`. Fade, Wipe, Blinds and Zoom split their rows over up to
// eight worker threads, all joined before the call returns.
void render(const Transition& transition, const RgbaImage& from, const RgbaImage& to, float progress,
            const RgbaImage* logo, RgbaImage& out);

// The same with the number of logical processors given instead of asked of
// the system (0: unknown, so everything runs on the calling thread).
void render(const Transition& transition, const RgbaImage& from, const RgbaImage& to, float progress,
            const RgbaImage* logo, RgbaImage& out, unsigned processors);

} // namespace zevo::transition
