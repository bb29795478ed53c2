/*
 * Brings the document's output settings into the form carried by a scene snapshot, with the mask
 * values held to the segmenters' ranges on the way in and again on the way out.
 */
#include "zevo-app/compositor/render_settings.hpp"

#include "zevo-core/config/app_config.hpp"

namespace zevo {

RenderSettings RenderSettings::from(const AppConfig& config) {
    const segment::MaskSettings mask = segment::MaskSettings::clamped(
        config.background_threshold, config.background_edge_trim, config.stable_background_removal);
    RenderSettings out;
    out.mirror = config.flip_output;
    out.background_threshold = mask.threshold;
    out.background_edge_trim = mask.edge_trim;
    out.web_view_cache = config.web_view_cache;
    out.stable_background = mask.stable;
    return out;
}

// Clamped again because the fields are public and can be set without from().
segment::MaskSettings RenderSettings::mask() const {
    return segment::MaskSettings::clamped(background_threshold, background_edge_trim, stable_background);
}

} // namespace zevo
