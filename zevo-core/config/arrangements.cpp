#include "zevo-core/config/arrangements.hpp"

#include "zevo-base/text_key.hpp"

#include <array>

namespace zevo::layout {
namespace {

// Each decimal is the shortest text that reads back as exactly the float
// meant, so a layout written to a file and read back keeps bit-identical
// rectangles and is still recognised. The boxes of arrangements 2 to 4 come
// from margin and gap 0.02, w = (1 - 2*0.02 - (n-1)*0.02) / n and
// x = 0.02 + i*(w + 0.02), worked out in float arithmetic: hence 0.30666664,
// 0.6733333 and 0.75499994 rather than the decimal ideals.
constexpr std::array<LayerRect, 2> presenter_left = {{
    {0.019f, 0.083f, 0.136f, 0.327f},
    {0.172f, 0.083f, 0.806f, 0.803f},
}};
constexpr std::array<LayerRect, 2> presenter_right = {{
    {0.845f, 0.083f, 0.136f, 0.327f},
    {0.022f, 0.083f, 0.806f, 0.803f},
}};
constexpr std::array<LayerRect, 2> two_boxes = {{
    {0.02f, 0.22f, 0.47f, 0.56f},
    {0.51f, 0.22f, 0.47f, 0.56f},
}};
constexpr std::array<LayerRect, 3> three_boxes = {{
    {0.02f, 0.22f, 0.30666664f, 0.56f},
    {0.34666666f, 0.22f, 0.30666664f, 0.56f},
    {0.6733333f, 0.22f, 0.30666664f, 0.56f},
}};
constexpr std::array<LayerRect, 4> four_boxes = {{
    {0.02f, 0.22f, 0.225f, 0.56f},
    {0.265f, 0.22f, 0.225f, 0.56f},
    {0.51f, 0.22f, 0.225f, 0.56f},
    {0.75499994f, 0.22f, 0.225f, 0.56f},
}};
constexpr std::array<LayerRect, 2> full_with_inset = {{
    {0.0f, 0.0f, 1.0f, 1.0f},
    {0.72f, 0.68f, 0.25f, 0.29f},
}};
// The bubble is 384 by 384.05 pixels of the 1920x1080 frame: round to the eye.
constexpr std::array<LayerRect, 2> screen_with_bubble = {{
    {0.0f, 0.0f, 1.0f, 1.0f},
    {0.035f, 0.6f, 0.2f, 0.3556f},
}};

constexpr std::array<std::span<const LayerRect>, arrangement_count> rects = {
    presenter_left, presenter_right, two_boxes, three_boxes, four_boxes, full_with_inset, screen_with_bubble,
};

constexpr std::array<std::string_view, arrangement_count> names = {
    i18n::key("Presenter left, content right"),
    i18n::key("Content left, presenter right"),
    i18n::key("Two boxes side by side"),
    i18n::key("Three boxes side by side"),
    i18n::key("Four boxes side by side"),
    i18n::key("Full frame with a small inset"),
    i18n::key("Screen share with a camera bubble"),
};

std::vector<std::string> numbered(std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= count; ++i)
        out.push_back("Box " + std::to_string(i));
    return out;
}

} // namespace

std::span<const LayerRect> arrangement_rects(SplitArrangement a) {
    return a < arrangement_count ? rects[a] : std::span<const LayerRect>{};
}

std::string_view arrangement_name(SplitArrangement a) {
    return a < arrangement_count ? names[a] : std::string_view{};
}

std::vector<std::string> slot_labels(SplitArrangement a) {
    switch (a) {
    case 0:
    case 1:
        return {std::string(i18n::key("Presenter")), std::string(i18n::key("Content"))};
    case 5:
        return {std::string(i18n::key("Full frame")), std::string(i18n::key("Inset"))};
    case 6:
        return {std::string(i18n::key("Screen")), std::string(i18n::key("Camera"))};
    case 2:
    case 3:
    case 4:
        return numbered(rects[a].size());
    default:
        return numbered(2);
    }
}

} // namespace zevo::layout
