/*
 * Holds each value in a function-local static, so C++ builds it on the first call, once even when
 * threads race, and later changes to the environment go unseen. The parsing sits in separate
 * functions that take the text, so it can be tried with any input without touching the held
 * values.
 */
#include "zevo-app/segment/statics.hpp"

#include "zevo-app/segment/model.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zevo::statics {

bool switch_is_on(const char* value) {
    return value != nullptr && std::strcmp(value, "1") == 0;
}

UiScale parse_ui_scale(const char* value) {
    if (value == nullptr) {
        return {};
    }
    const char* end = value + std::strlen(value);
    float scale = 0.0f;
    const auto [ptr, error] = std::from_chars(value, end, scale);
    // The whole text must be a number: "1.5x" stops at the x and is refused, as is an empty text.
    if (error != std::errc() || ptr != end) {
        return {};
    }
    return {scale > 0.2f && scale < 5.0f, scale};
}

bool debug_hit_enabled() {
    static const bool on = switch_is_on(std::getenv("ZEVO_DEBUG_HIT"));
    return on;
}

bool icon_grid_enabled() {
    static const bool on = switch_is_on(std::getenv("ZEVO_ICON_GRID"));
    return on;
}

UiScale ui_scale() {
    static const UiScale scale = parse_ui_scale(std::getenv("ZEVO_UI_SCALE"));
    return scale;
}

// A failed lookup is kept too, so a library installed later is not found until the program
// restarts.
const Result<std::filesystem::path>& ort_library() {
    static const Result<std::filesystem::path> library = segment::runtime_lookup(segment::find_onnxruntime());
    return library;
}

const std::array<float, 256>& srgb_to_linear() {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (std::size_t c = 0; c < t.size(); ++c) {
            const float f = static_cast<float>(c) / 255.0f;
            t[c] = f <= 0.04045f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

const std::array<std::uint8_t, 4096>& linear_to_srgb() {
    static const auto table = [] {
        std::array<std::uint8_t, 4096> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const float x = static_cast<float>(i) / 4095.0f;
            const float s = x <= 0.0031308f ? x * 12.92f : 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
            // Adding 0.5 makes the truncating cast round to nearest: entry 1 comes to 0.80 + 0.5 =
            // 1.30, code 1.
            t[i] = static_cast<std::uint8_t>(std::clamp(s * 255.0f + 0.5f, 0.0f, 255.0f));
        }
        return t;
    }();
    return table;
}

} // namespace zevo::statics
