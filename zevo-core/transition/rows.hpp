// The per-kind pixel loops of the transition renderer. Each row function
// writes picture rows [first_row, first_row + row_count) of `out` and reads
// only the shared, unchanging context.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/transition/transition.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace zevo::transition::detail {

// a + (b - a) * w, rounded by adding 0.5 and truncating, within 0..255.
inline std::uint8_t mix(float a, float b, float w) {
    float v = a + (b - a) * w + 0.5f;
    v = v > 0.0f ? v : 0.0f;
    v = v < 255.0f ? v : 255.0f;
    return static_cast<std::uint8_t>(v);
}

// The position of pixel (x, y) along the direction of travel, and the
// length of the travel.
inline float travel(Direction d, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    switch (d) {
    case Direction::Left:
        return static_cast<float>(w - 1 - x);
    case Direction::Right:
        return static_cast<float>(x);
    case Direction::Up:
        return static_cast<float>(h - 1 - y);
    case Direction::Down:
        break;
    }
    return static_cast<float>(y);
}

inline float travel_length(Direction d, std::uint32_t w, std::uint32_t h) {
    return static_cast<float>(d == Direction::Left || d == Direction::Right ? w : h);
}

struct Pictures {
    const RgbaImage& from;
    const RgbaImage& to;
    RgbaImage& out;
};

void fade_rows(const Pictures& p, float s, std::uint32_t first_row, std::uint32_t row_count);
void fade_via_rows(const Pictures& p, Rgb via, float s, std::uint32_t first_row, std::uint32_t row_count);

struct Wipe {
    Direction direction;
    float edge;
};
Wipe make_wipe(Direction direction, std::uint32_t w, std::uint32_t h, float s);
void wipe_rows(const Pictures& p, const Wipe& wipe, std::uint32_t first_row, std::uint32_t row_count);

struct Blinds {
    Direction direction;
    float band;
    float soft;
    float edge;
};
Blinds make_blinds(Direction direction, std::uint32_t slats, std::uint32_t w, std::uint32_t h, float s);
void blinds_rows(const Pictures& p, const Blinds& blinds, std::uint32_t first_row, std::uint32_t row_count);

// One sample position of a Zoom row: byte offsets of the two source rows
// and the share of the second.
struct Tap {
    std::uint32_t first;
    std::uint32_t second;
    float fraction;
};
// The sample positions of the columns, one list per part, as the row kernel
// reads them: the two source columns in pixels and the share of the second.
struct ZoomColumns {
    std::vector<std::int32_t> first, second;
    std::vector<float> fraction;
};
struct Zoom {
    ZoomColumns from_columns, to_columns;
    std::vector<Tap> from_rows, to_rows;
    float s;
};
Zoom make_zoom(const Transition& t, std::uint32_t w, std::uint32_t h, float s);
// The same into `zoom`, whose lists keep their memory from the last step.
void make_zoom(Zoom& zoom, const Transition& t, std::uint32_t w, std::uint32_t h, float s);
void zoom_rows(const Pictures& p, const Zoom& zoom, std::uint32_t first_row, std::uint32_t row_count);

void bars(const Pictures& p, const Transition& t, float s);

// The artwork of the stinger kinds at pixel (x, y): colour without alpha
// darkening and its coverage; none where the artwork does not reach.
struct LogoSample {
    float r, g, b, coverage;
};
std::optional<LogoSample> draw_stinger_logo(std::uint32_t x, std::uint32_t y, const RgbaImage& logo, float lx,
                                            float ly, float lw, float lh);
void stinger_sweep(const Pictures& p, const Transition& t, float s, const RgbaImage* logo);
void stinger_burst(const Pictures& p, const Transition& t, float s, const RgbaImage* logo);

} // namespace zevo::transition::detail
