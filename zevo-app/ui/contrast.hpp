// Keeps text readable on its background: the contrast ratio of two colours
// (relative luminance of sRGB, as accessibility guidelines measure it) and
// the rule that pulls a colour step by step toward a fallback until it
// stands out enough.
#pragma once

namespace zevo::theme {
struct Color32;
}

namespace zevo::contrast {

// Every caller asks for this ratio.
inline constexpr float minimum_ratio = 4.5f;

// Reads only the red, green and blue bytes as stored; alpha is ignored.
// At least 1.0; the order of the arguments does not matter.
float contrast_ratio(theme::Color32 a, theme::Color32 b);

// `preferred` unchanged when it reaches `min_ratio` on `background`; else
// the first of 32 blends toward `fallback` (alpha 255) that does; else
// `fallback` unchanged.
theme::Color32 readable_colour(theme::Color32 preferred, theme::Color32 fallback, theme::Color32 background,
                               float min_ratio);

} // namespace zevo::contrast
