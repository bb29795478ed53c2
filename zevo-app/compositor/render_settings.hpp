// The program settings that shape the output picture and the workers behind
// it, as the render thread receives them: inside every scene snapshot, so
// that an edit, an undo, a loaded preset or a restored snapshot reaches the
// next tick by the same hand-over as the scene itself.
#pragma once

#include "zevo-app/segment/mask.hpp"

#include <cstdint>

namespace zevo {

struct AppConfig;

struct RenderSettings {
    bool mirror = false;                    // the published picture is flipped left to right
    float background_threshold = 0.6f;      // "Sensitivity" of the person cut-out, 0.05..0.95
    std::uint32_t background_edge_trim = 2; // "Edge trim", 1..5 rings
    std::uint64_t web_view_cache = 3;       // idle web pages kept running across hand-overs
    bool stable_background = true;          // the segmenters follow last pass's person

    // The settings of the document, held to the ranges the segmenters take.
    static RenderSettings from(const AppConfig& config);

    // The cleaning every segmenter of the scene is handed.
    segment::MaskSettings mask() const;

    bool operator==(const RenderSettings&) const = default;
};

} // namespace zevo
