/*
 * Turns a raw mask grid into a steady mask of one person, with a box around it. MaskCleaner::clean
 * takes each mask through hysteresis, edge trimming and the choice of one connected region, then
 * blends box and mask with those of earlier calls. The steps work in place and share the buffers
 * of MaskScratch, whose sizes they check before use. What carries over between calls is the on/off
 * state of each cell, the tracked centre, the smoothed box and the previous mask. smart_zoom_crop
 * stands apart and turns a box into a pixel rectangle.
 */
#include "zevo-app/segment/mask.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zevo::segment {

namespace {

// Signed, so that neighbour coordinates of -1 can be compared against the grid's bounds.
constexpr int side = static_cast<int>(mask_side);

// `choose` gets the labelled regions and returns a pointer into that vector, or null for none, in
// which case the mask stays untouched. Values below t are left as they are; only cells of the
// other regions are zeroed.
template <typename Choose>
std::optional<PersonBox> keep_component(std::span<float> mask, MaskScratch& scratch, float t, Choose choose) {
    if (mask.size() != mask_values || scratch.visited.size() != mask_values)
        return std::nullopt;
    const std::vector<Component> components = label_components(mask, scratch, t);
    const Component* chosen = choose(components);
    if (chosen == nullptr)
        return std::nullopt;
    for (std::size_t i = 0; i < mask_values; ++i)
        if (mask[i] >= t && scratch.labels[i] != chosen->label)
            mask[i] = 0.0f;
    return chosen->box();
}

} // namespace

// A NaN threshold leaves the default in place. Others are held within 0.05 to 0.95, and an
// edge_trim of 0 becomes 1.
MaskSettings MaskSettings::clamped(float threshold, std::uint32_t edge_trim, bool stable) {
    MaskSettings out;
    if (!std::isnan(threshold))
        out.threshold = std::min(std::max(threshold, 0.05f), 0.95f);
    out.edge_trim = std::min<std::uint32_t>(std::max<std::uint32_t>(edge_trim, 1), 5);
    out.stable = stable;
    return out;
}

MaskScratch MaskScratch::make() {
    MaskScratch s;
    s.visited.assign(mask_values, 0);
    s.labels.assign(mask_values, -1);
    s.stack.reserve(256);
    s.work_a.assign(mask_values, 0);
    s.work_b.assign(mask_values, 0);
    return s;
}

// Flood fill over cells of at least t, joined by their four sides and not by corners. Regions are
// numbered in the order their first cell appears in the row scan, and cells below t keep label -1.
std::vector<Component> label_components(std::span<const float> mask, MaskScratch& scratch, float t) {
    std::vector<Component> components;
    if (mask.size() != mask_values || scratch.visited.size() != mask_values)
        return components;
    std::fill(scratch.visited.begin(), scratch.visited.end(), 0);
    std::fill(scratch.labels.begin(), scratch.labels.end(), -1);
    std::int32_t label = 0;
    for (std::size_t seed = 0; seed < mask_values; ++seed) {
        // The negated comparison also skips NaN cells.
        if (scratch.visited[seed] != 0 || !(mask[seed] >= t))
            continue;
        std::uint64_t count = 0;
        double sum_x = 0.0;
        double sum_y = 0.0;
        int min_x = side, min_y = side, max_x = -1, max_y = -1;
        scratch.stack.clear();
        scratch.visited[seed] = 1;
        scratch.stack.push_back(static_cast<std::uint32_t>(seed));
        while (!scratch.stack.empty()) {
            const std::uint32_t p = scratch.stack.back();
            scratch.stack.pop_back();
            scratch.labels[p] = label;
            const int x = static_cast<int>(p % mask_side);
            const int y = static_cast<int>(p / mask_side);
            ++count;
            sum_x += x;
            sum_y += y;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
            const auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= side || ny >= side)
                    return;
                const auto q = static_cast<std::size_t>(ny) * mask_side + static_cast<std::size_t>(nx);
                if (scratch.visited[q] == 0 && mask[q] >= t) {
                    // Marked when pushed rather than when popped, so a cell enters the stack once
                    // even if several neighbours reach it.
                    scratch.visited[q] = 1;
                    scratch.stack.push_back(static_cast<std::uint32_t>(q));
                }
            };
            visit(x - 1, y);
            visit(x + 1, y);
            visit(x, y - 1);
            visit(x, y + 1);
        }
        const auto n = static_cast<double>(count);
        // The far edges take max + 1 because a cell has width: a single cell at column 10 spans
        // 10/256 to 11/256, with its centre at 10.5/256.
        components.push_back(Component{
            .x0 = static_cast<float>(min_x) / 256.0f,
            .y0 = static_cast<float>(min_y) / 256.0f,
            .x1 = static_cast<float>(max_x + 1) / 256.0f,
            .y1 = static_cast<float>(max_y + 1) / 256.0f,
            .area = count,
            .cx = static_cast<float>((sum_x / n + 0.5) / 256.0),
            .cy = static_cast<float>((sum_y / n + 0.5) / 256.0),
            .label = label,
        });
        ++label;
    }
    return components;
}

// Erodes the region by edge_trim cells: each step drops set cells that have an unset side
// neighbour, so a strip 5 cells wide becomes 3 wide after one step. Cells at the grid's border are
// not worn from outside, which keeps a person cut off by the picture's edge whole there.
void trim_edges(std::span<float> mask, MaskScratch& scratch, const MaskSettings& settings) {
    const std::uint32_t k = settings.edge_trim;
    if (mask.size() != mask_values || k == 0 || scratch.work_a.size() != mask_values ||
        scratch.work_b.size() != mask_values) {
        return;
    }
    const float t = settings.threshold;
    for (std::size_t i = 0; i < mask_values; ++i)
        scratch.work_a[i] = mask[i] >= t ? 1 : 0;
    for (std::uint32_t step = 0; step < k; ++step) {
        const std::uint8_t* in = scratch.work_a.data();
        std::uint8_t* out = scratch.work_b.data();
        for (int y = 0; y < side; ++y) {
            const std::uint8_t* row = in + y * side;
            // Falls back to the row itself on the first row so that no pointer leaves the buffer;
            // the value is not used there.
            const std::uint8_t* above = y > 0 ? row - side : row;
            const std::uint8_t* below = y + 1 < side ? row + side : row;
            std::uint8_t* dst = out + y * side;
            for (int x = 0; x < side; ++x) {
                // Neighbours outside the grid count as set.
                const std::uint8_t left = x > 0 ? row[x - 1] : 1;
                const std::uint8_t right = x + 1 < side ? row[x + 1] : 1;
                const std::uint8_t up = y > 0 ? above[x] : 1;
                const std::uint8_t down = y + 1 < side ? below[x] : 1;
                dst[x] = row[x] & left & right & up & down;
            }
        }
        // After the swap the newest result is in work_a, for the next step and for the loop below.
        std::swap(scratch.work_a, scratch.work_b);
    }
    for (std::size_t i = 0; i < mask_values; ++i)
        if (mask[i] >= t && scratch.work_a[i] == 0)
            mask[i] = 0.0f;
}

std::optional<PersonBox> keep_largest_component(std::span<float> mask, MaskScratch& scratch,
                                                float threshold) {
    return keep_component(mask, scratch, threshold, [](const std::vector<Component>& components) {
        const Component* best = nullptr;
        // On equal areas the later region wins, because of >=.
        for (const Component& c : components)
            if (best == nullptr || c.area >= best->area)
                best = &c;
        return best;
    });
}

std::optional<PersonBox> keep_tracked_component(std::span<float> mask, MaskScratch& scratch,
                                                PersonTracker& tracker, float threshold) {
    // Returning here leaves the tracker as it was; the same check inside keep_component would lead
    // to its being cleared below.
    if (mask.size() != mask_values || scratch.visited.size() != mask_values)
        return std::nullopt;
    auto box = keep_component(mask, scratch, threshold, [&](const std::vector<Component>& components) {
        const Component* picked = nullptr;
        if (components.size() == 1) {
            picked = &components.front();
        } else {
            float best_score = 0.0f;
            for (const Component& c : components) {
                float score = static_cast<float>(c.area);
                if (tracker.valid) {
                    const float dx = c.cx - tracker.cx;
                    const float dy = c.cy - tracker.cy;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // Nearness to the last centre multiplies the area by up to 5, falling to 1 at
                    // distance 0.3. At distance 0.15 the factor is 3, so an area of 1000 beats a
                    // far one of 2500.
                    if (d < 0.3f)
                        score *= 1.0f + 4.0f * (1.0f - d / 0.3f);
                }
                if (picked == nullptr || score >= best_score) {
                    picked = &c;
                    best_score = score;
                }
            }
        }
        if (picked != nullptr)
            tracker = PersonTracker{true, picked->cx, picked->cy};
        return picked;
    });
    if (!box)
        tracker.valid = false;
    return box;
}

CropRect smart_zoom_crop(const PersonBox& box, std::uint32_t width, std::uint32_t height, float zoom) {
    // One share s serves both axes, so the crop keeps the picture's proportions. With zoom 2 and a
    // box 0.2 wide and 0.6 high, s is the largest of 0.5, 0.27 and 0.81.
    const float s =
        std::min(1.0f, std::max({1.0f / std::max(zoom, 1.0f), 1.35f * std::max(box.x1 - box.x0, 0.0f),
                                 1.35f * std::max(box.y1 - box.y0, 0.0f)}));
    const auto wf = static_cast<float>(std::max<std::uint32_t>(width, 1));
    const auto hf = static_cast<float>(std::max<std::uint32_t>(height, 1));
    const float cw = s * wf;
    const float ch = s * hf;
    // The centre is held half a crop away from each edge, so a box near the border shifts the crop
    // instead of shrinking it.
    const float cx = std::min(std::max((box.x0 + box.x1) / 2.0f * wf, cw / 2.0f), wf - cw / 2.0f);
    const float cy = std::min(std::max((box.y0 + box.y1) / 2.0f * hf, ch / 2.0f), hf - ch / 2.0f);
    const auto to_u32 = [](float v) -> std::uint32_t {
        const float r = std::round(v);
        // Catches NaN as well as values of 0 and below, which must not reach the cast.
        if (!(r > 0.0f))
            return 0;
        if (r >= 4294967295.0f)
            return std::numeric_limits<std::uint32_t>::max();
        return static_cast<std::uint32_t>(r);
    };
    const std::uint32_t x = to_u32(cx - cw / 2.0f);
    const std::uint32_t y = to_u32(cy - ch / 2.0f);
    // Start and size are rounded separately and may add up past the edge: 2.5 and 2.5 in a width
    // of 5 become 3 and 3, and the room of 2 cuts the size.
    const std::uint32_t room_x = width > x ? width - x : 0;
    const std::uint32_t room_y = height > y ? height - y : 0;
    const std::uint32_t w =
        std::min(std::max<std::uint32_t>(room_x, 1), std::max<std::uint32_t>(to_u32(cw), 1));
    const std::uint32_t h =
        std::min(std::max<std::uint32_t>(room_y, 1), std::max<std::uint32_t>(to_u32(ch), 1));
    return {x, y, w, h};
}

// A cell that was off needs t + 0.08 to turn on, and one that was on stays until it falls below t
// - 0.08. With t 0.5 those limits are 0.58 and 0.42.
void apply_hysteresis(std::span<float> mask, std::span<std::uint8_t> was_on, float t) {
    if (mask.size() != mask_values || was_on.size() != mask_values)
        return;
    const float hi = std::min(t + 0.08f, 1.0f);
    const float lo = std::max(t - 0.08f, 0.0f);
    for (std::size_t i = 0; i < mask_values; ++i) {
        const float limit = was_on[i] != 0 ? lo : hi;
        const bool on = mask[i] >= limit;
        was_on[i] = on ? 1 : 0;
        // Cells kept on below t are lifted to t, since the later steps test against t alone and
        // would drop them.
        mask[i] = on ? std::max(mask[i], t) : 0.0f;
    }
}

MaskCleaner::MaskCleaner() : scratch_(MaskScratch::make()), was_on_(mask_values, 0) {}

// Without a previous mask, box or cell state, the next call takes its mask and box unblended.
void MaskCleaner::reset_for_disable() {
    previous_.reset();
    std::fill(was_on_.begin(), was_on_.end(), 0);
    had_box_ = false;
}

// The order matters: hysteresis decides which cells reach the threshold, trimming can cut thin
// bridges between regions, and only then is one region chosen.
MaskCleaner::Result MaskCleaner::clean(std::vector<float> raw, const MaskSettings& settings) {
    apply_hysteresis(raw, was_on_, settings.threshold);
    trim_edges(raw, scratch_, settings);
    std::optional<PersonBox> found;
    if (settings.stable) {
        found = keep_tracked_component(raw, scratch_, tracker_, settings.threshold);
    } else {
        // Forgets the centre, so switching `stable` back on starts from area alone.
        tracker_.valid = false;
        found = keep_largest_component(raw, scratch_, settings.threshold);
    }

    Result result;
    if (found) {
        if (had_box_) {
            // Each edge moves 22 percent of the way: from 0.20 towards 0.30 it goes to 0.222.
            smoothed_box_.x0 += (found->x0 - smoothed_box_.x0) * 0.22f;
            smoothed_box_.y0 += (found->y0 - smoothed_box_.y0) * 0.22f;
            smoothed_box_.x1 += (found->x1 - smoothed_box_.x1) * 0.22f;
            smoothed_box_.y1 += (found->y1 - smoothed_box_.y1) * 0.22f;
        } else {
            smoothed_box_ = *found;
        }
        result.box = smoothed_box_;
    }
    // A call without a region ends the smoothing, so the next box found is taken as it is.
    had_box_ = found.has_value();

    if (previous_ && previous_->size() == raw.size()) {
        std::vector<float>& prev = *previous_;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const float d = raw[i] - prev[i];
            // Larger changes follow faster: a difference of 0.1 moves by 0.34 of itself, while
            // from about 0.51 up the new value is taken at once. This damps flicker without
            // trailing behind real movement.
            prev[i] += std::min(std::abs(d) * 1.6f + 0.18f, 1.0f) * d;
        }
        result.mask = prev;
    } else {
        // Copied before the move below, because the next call blends against it.
        previous_ = raw;
        result.mask = std::move(raw);
    }
    return result;
}

} // namespace zevo::segment
