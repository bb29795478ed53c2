// What one tick of the render thread takes from outside, read once at its
// start: the live flags the UI writes (freeze, blank, countdown, live, the
// card-sequence command, the drawing overlay), the tick's time and the
// render settings of the scene snapshot. Every step of the tick is handed
// this one value, so no step sees a flag change halfway through a picture.
#pragma once

#include "zevo-app/capture/web.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/compositor/render_settings.hpp"

#include <cstdint>
#include <optional>

namespace zevo::publisher {

struct TickInputs {
    bool frozen = false;
    bool blanked = false;
    bool countdown_running = false;
    std::uint64_t countdown_end_ms = 0;
    bool live = false;
    std::uint64_t live_since_ms = 0;
    std::uint64_t sequence_command = 0;            // 1 start the card sequence, 2 stop it, 0 neither
    std::optional<cdp::WebKey> annotation_overlay; // the drawing page shown over the picture
    std::uint64_t now_ms = 0;                      // since the publisher's start
    RenderSettings settings;                       // the snapshot's; the defaults without one
};

// Reads the flags of `shared` (taking the card-sequence command, which is
// carried out once) and the settings of `scene`, which may be null.
TickInputs read_tick_inputs(PublisherShared& shared, const SceneRuntime* scene, std::uint64_t now_ms);

} // namespace zevo::publisher
