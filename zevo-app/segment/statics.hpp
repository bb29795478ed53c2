// Process-wide values computed once on first use: the diagnostic switches of
// the environment, where the ONNX Runtime library is, and the
// colour-conversion tables of the background effects.
#pragma once

#include "zevo-base/result.hpp"

#include <array>
#include <cstdint>
#include <filesystem>

namespace zevo::statics {

// ZEVO_DEBUG_HIT and ZEVO_ICON_GRID: on exactly when the value is "1".
bool debug_hit_enabled();
bool icon_grid_enabled();

struct UiScale {
    bool valid = false;
    float scale = 0.0f;
};

// ZEVO_UI_SCALE as a decimal number; valid strictly between 0.2 and 5.
UiScale ui_scale();

// The ONNX Runtime library file, looked up once on the first model load:
// its path, or the text the segmenters report while it is missing. The path
// is handed to the loader directly; the environment is never changed.
const Result<std::filesystem::path>& ort_library();

// The linear value of each 8-bit sRGB code.
const std::array<float, 256>& srgb_to_linear();

// The 8-bit sRGB code of each linear value i / 4095.
const std::array<std::uint8_t, 4096>& linear_to_srgb();

// What the switches read, for the first-use builders and their tests.
bool switch_is_on(const char* value);
UiScale parse_ui_scale(const char* value);

} // namespace zevo::statics
