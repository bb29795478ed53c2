// Cleaning of a segmentation model's raw person probabilities: a threshold
// with hysteresis, an erosion of the outline, the choice of one connected
// region (the largest, or the one that follows last pass's person), smoothing
// of the box and of the mask over time, and the smart-zoom crop computed from
// the published box.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zevo {

// 256 rows of 256 person probabilities (0 to 1), top row first.
using PersonMask = std::vector<float>;
using SharedMask = std::shared_ptr<const PersonMask>;

// The person's region in fractions of the picture; x1 and y1 lie just past
// the region's last pixel.
struct PersonBox {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    bool operator==(const PersonBox&) const = default;
};

} // namespace zevo

namespace zevo::segment {

inline constexpr std::uint32_t mask_side = 256;
inline constexpr std::size_t mask_values = mask_side * mask_side;

// How one segmenter cleans its masks: the "Sensitivity" (how sure the model
// must be before a value counts as the person), the "Edge trim" (rings
// eroded off the outline) and whether the region that follows last pass's
// person wins over the largest one. The owner hands a new record to the
// segmenter whenever the settings change; each pass reads it once.
struct MaskSettings {
    float threshold = 0.6f;
    std::uint32_t edge_trim = 2;
    bool stable = true;

    // The settings held to their ranges: the threshold to 0.05..0.95 (not a
    // number gives the default), the trim to 1..5.
    static MaskSettings clamped(float threshold, std::uint32_t edge_trim, bool stable);

    bool operator==(const MaskSettings&) const = default;
};

// One thread's scratch buffers, allocated once and reused every pass.
struct MaskScratch {
    std::vector<std::uint8_t> visited;
    std::vector<std::int32_t> labels;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint8_t> work_a;
    std::vector<std::uint8_t> work_b;

    static MaskScratch make();
};

// One 4-connected region of values at or above the threshold.
struct Component {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    std::uint64_t area = 0;
    float cx = 0.0f;
    float cy = 0.0f;
    std::int32_t label = 0;

    PersonBox box() const { return {x0, y0, x1, y1}; }
};

struct PersonTracker {
    bool valid = false;
    float cx = 0.0f;
    float cy = 0.0f;
};

// The regions of values at or above `threshold` in raster order of their
// first pixel. Expects a 256x256 mask.
std::vector<Component> label_components(std::span<const float> mask, MaskScratch& scratch, float threshold);

// Erodes the regions at or above the threshold by `edge_trim` steps; the
// picture's border does not eat into a region that touches it.
void trim_edges(std::span<float> mask, MaskScratch& scratch, const MaskSettings& settings);

// Keeps one region (zeroing the others) and returns its box; none when the
// mask is not 256x256 or holds no region.
std::optional<PersonBox> keep_largest_component(std::span<float> mask, MaskScratch& scratch, float threshold);
std::optional<PersonBox> keep_tracked_component(std::span<float> mask, MaskScratch& scratch,
                                                PersonTracker& tracker, float threshold);

struct CropRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;

    bool operator==(const CropRect&) const = default;
};

// The part of a width x height camera picture that smart zoom shows.
CropRect smart_zoom_crop(const PersonBox& box, std::uint32_t width, std::uint32_t height, float zoom);

// The state one segmenter thread keeps between passes, and the whole cleaning
// of one raw output.
class MaskCleaner {
public:
    MaskCleaner();

    struct Result {
        std::vector<float> mask; // to publish
        std::optional<PersonBox> box;
    };

    Result clean(std::vector<float> raw, const MaskSettings& settings);

    // While the owner wants no masks: no history survives but the tracker.
    void reset_for_disable();
    // After a failed inference the smoothing starts afresh.
    void forget_smoothing() { previous_.reset(); }

    const PersonTracker& tracker() const { return tracker_; }

private:
    MaskScratch scratch_;
    std::vector<std::uint8_t> was_on_;
    PersonTracker tracker_;
    PersonBox smoothed_box_;
    bool had_box_ = false;
    std::optional<std::vector<float>> previous_;
};

// Exposed for tests: the threshold with hysteresis against `was_on`.
void apply_hysteresis(std::span<float> mask, std::span<std::uint8_t> was_on, float threshold);

} // namespace zevo::segment
