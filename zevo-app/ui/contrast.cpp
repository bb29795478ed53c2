/*
 * Measures the contrast of two colours, finds a readable variant of a colour, and draws status
 * labels with it. A search blends the preferred colour toward the fallback and tests each step
 * against the background. The weak text colour and the status hues both go through that search
 * with the style's text colour as fallback and its panel fill as background.
 */
#include "zevo-app/ui/contrast.hpp"

#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::contrast {

namespace {

// Bytes up to 10 take the straight part of the curve, as 10 / 255 is about 0.0392; from 11 on the
// power applies.
float linear(std::uint8_t byte) {
    const float c = static_cast<float>(byte) / 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(theme::Color32 c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

std::uint8_t blend_channel(std::uint8_t p, std::uint8_t f, float t) {
    const float value = static_cast<float>(p) + (static_cast<float>(f) - static_cast<float>(p)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

} // namespace

// The added 0.05 keeps the divisor above zero for black. White on black gives 1.05 / 0.05 = 21,
// and equal colours give 1.
float contrast_ratio(theme::Color32 a, theme::Color32 b) {
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

theme::Color32 readable_colour(theme::Color32 preferred, theme::Color32 fallback, theme::Color32 background,
                               float min_ratio) {
    if (contrast_ratio(preferred, background) >= min_ratio)
        return preferred;
    // The step is 1/32, which a float holds exactly, so the last blend has the fallback's own red,
    // green and blue. For a channel going from 100 to 200, step 8 has t = 0.25 and gives 125.
    // Going upward finds the passing blend closest to the preferred colour.
    for (int i = 1; i <= 32; ++i) {
        const float t = static_cast<float>(i) * 0.03125f;
        const theme::Color32 blend{blend_channel(preferred.r, fallback.r, t),
                                   blend_channel(preferred.g, fallback.g, t),
                                   blend_channel(preferred.b, fallback.b, t), 255};
        if (contrast_ratio(blend, background) >= min_ratio)
            return blend;
    }
    return fallback;
}

} // namespace zevo::contrast

namespace zevo::contrast {

theme::Color32 readable_text_colour(const ui::Style& style) {
    // Holds one answer only, so a thread that alternates between two styles searches again on each
    // call. The ratio is a constant and needs no place in the key.
    struct Cache {
        bool valid = false;
        theme::Color32 weak, text, panel, result;
    };
    thread_local Cache cache;
    const theme::Color32 weak = style.weak_text();
    const theme::Color32 text = style.noninteractive.text;
    const theme::Color32 panel = style.panel_fill;
    if (!cache.valid || cache.weak != weak || cache.text != text || cache.panel != panel)
        cache = {true, weak, text, panel, readable_colour(weak, text, panel, minimum_ratio)};
    return cache.result;
}

} // namespace zevo::contrast

namespace zevo::ui5 {

namespace {

constexpr theme::Color32 info_hue{120, 170, 235, 255};
constexpr theme::Color32 warning_hue{230, 170, 90, 255};
constexpr theme::Color32 error_hue{214, 78, 78, 255};

void status_label(ui::Ui& ui, std::string_view text, theme::Color32 hue) {
    const ui::Style& style = ui.style();
    const theme::Color32 colour =
        contrast::readable_colour(hue, style.noninteractive.text, style.panel_fill, contrast::minimum_ratio);
    ui::label(ui, text, colour, true);
}

} // namespace

void info_label(ui::Ui& ui, std::string_view text) {
    status_label(ui, text, info_hue);
}

void warning_label(ui::Ui& ui, std::string_view text) {
    status_label(ui, text, warning_hue);
}

// The view passed on points into this call's own string, which lives until the label has been
// drawn.
void warning_label_owned(ui::Ui& ui, std::string text) {
    status_label(ui, text, warning_hue);
}

void error_label(ui::Ui& ui, std::string_view text) {
    status_label(ui, text, error_hue);
}

void error_label_owned(ui::Ui& ui, std::string text) {
    status_label(ui, text, error_hue);
}

} // namespace zevo::ui5
