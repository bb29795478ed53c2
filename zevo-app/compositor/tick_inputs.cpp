/*
 * Copies the shared flags, the scene's settings and the time into one value for the tick.
 */
#include "zevo-app/compositor/tick_inputs.hpp"

#include <mutex>

namespace zevo::publisher {

TickInputs read_tick_inputs(PublisherShared& shared, const SceneRuntime* scene, std::uint64_t now_ms) {
    TickInputs in;
    in.frozen = shared.frozen.load();
    in.blanked = shared.blanked.load();
    // A time is stored before the flag that makes it count: the flag first.
    in.countdown_running = shared.countdown_running.load();
    in.countdown_end_ms = shared.countdown_end_ms.load();
    in.live = shared.live.load();
    in.live_since_ms = shared.live_since_ms.load();
    // Reading and clearing are one step, so a command stored meanwhile is not lost.
    in.sequence_command = shared.sequence_command.exchange(0);
    {
        std::lock_guard lock(shared.annotation_overlay_lock);
        in.annotation_overlay = shared.annotation_overlay;
    }
    in.now_ms = now_ms;
    if (scene)
        in.settings = scene->settings;
    // Must follow the copy of the scene's settings, which would overwrite it. While unset, the
    // scene's own choice stands.
    if (const std::uint8_t mirror = shared.mirror.load(); mirror != mirror_unset)
        in.settings.mirror = mirror == mirror_mirrored;
    return in;
}

} // namespace zevo::publisher
