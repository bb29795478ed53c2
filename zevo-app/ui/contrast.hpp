// Keeps text readable on its background: the contrast ratio of two colours
// (relative luminance of sRGB, as accessibility guidelines measure it) and
// the rule that pulls a colour step by step toward a fallback until it
// stands out enough.
#pragma once

#include <string>
#include <string_view>

namespace zevo::theme {
struct Color32;
}

namespace zevo::ui {
struct Style;
class Ui;
} // namespace zevo::ui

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

// The style's weak text colour made readable on its panel fill (pulled
// toward the text colour). The last answer is kept per thread until one of
// the three colours changes.
theme::Color32 readable_text_colour(const ui::Style& style);

} // namespace zevo::contrast

namespace zevo::ui5 {

// A label in a status hue (info blue, warning amber, error red) made
// readable on the panel fill, wrapped at the room's width.
void info_label(ui::Ui& ui, std::string_view text);
void warning_label(ui::Ui& ui, std::string_view text);
void warning_label_owned(ui::Ui& ui, std::string text);
void error_label(ui::Ui& ui, std::string_view text);
void error_label_owned(ui::Ui& ui, std::string text);

} // namespace zevo::ui5
