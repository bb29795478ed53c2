/*
 * Holds the dark and light colour tables and turns them into what the program draws with. A
 * preference string becomes a mode in mode_for, the mode and the desktop's answer pick a table in
 * table_for_mode, and style_for spreads that table's roles over a widget style. Table colours are
 * stored premultiplied, so code that needs straight alpha goes through to_straight. Role lookup by
 * number or name relies on two lists kept in the same order. Whoever installs a table must also
 * set IS_LIGHT, because active() looks at nothing else.
 */
#include "zevo-app/ui/theme.hpp"

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-platform/desktop_prefs.hpp"

namespace zevo::theme {

namespace {

constexpr Color32 c(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return Color32{r, g, b, a};
}

using Member = Color32 Theme::*;
// Entry i is the field that role number i reads, so the order must match ROLE_NAMES; swapping two
// entries here alone would make a name return another role's colour. The compiler rejects a
// surplus entry but not a shortfall, which would leave null member pointers at the end for role()
// to follow.
constexpr std::array<Member, role_count> MEMBERS = {
    &Theme::track,         &Theme::bg,
    &Theme::surface,       &Theme::surface_alt,
    &Theme::surface_hover, &Theme::divider,
    &Theme::border,        &Theme::border_strong,
    &Theme::text,          &Theme::text_secondary,
    &Theme::text_muted,    &Theme::text_disabled,
    &Theme::accent,        &Theme::accent_text,
    &Theme::accent_deep,   &Theme::accent_soft,
    &Theme::accent_line,   &Theme::on_accent,
    &Theme::accent_fill,   &Theme::live,
    &Theme::warning_soft,  &Theme::warning_line,
    &Theme::focus,         &Theme::danger,
    &Theme::danger_soft,   &Theme::danger_line,
    &Theme::success,       &Theme::success_soft,
    &Theme::success_line,  &Theme::warning,
    &Theme::info,          &Theme::signal_green,
    &Theme::signal_yellow, &Theme::signal_red,
    &Theme::tint,          &Theme::shade,
};

} // namespace

// A name's position is its role number: "accent" is 12 and "shade" is 35. A new role needs its
// field, its entry in both lists and a higher role_count together.
const std::array<std::string_view, role_count> ROLE_NAMES = {
    "track",         "bg",
    "surface",       "surface_alt",
    "surface_hover", "divider",
    "border",        "border_strong",
    "text",          "text_secondary",
    "text_muted",    "text_disabled",
    "accent",        "accent_text",
    "accent_deep",   "accent_soft",
    "accent_line",   "on_accent",
    "accent_fill",   "live",
    "warning_soft",  "warning_line",
    "focus",         "danger",
    "danger_soft",   "danger_line",
    "success",       "success_soft",
    "success_line",  "warning",
    "info",          "signal_green",
    "signal_yellow", "signal_red",
    "tint",          "shade",
};

// Where alpha is below 255 the other bytes are already scaled by it: divider (14, 14, 14, 14) is
// white at alpha 14, not a dark grey. Changing such an alpha means rescaling its colour bytes too.
// A role left out of the initialiser would silently be transparent black.
const Theme DARK{
    .dark = true,
    .track = c(8, 9, 12, 255),
    .bg = c(15, 17, 22, 255),
    .surface = c(21, 24, 33, 255),
    .surface_alt = c(28, 32, 41, 255),
    .surface_hover = c(37, 42, 53, 255),
    .divider = c(14, 14, 14, 14),
    .border = c(23, 23, 23, 23),
    .border_strong = c(38, 38, 38, 38),
    .text = c(237, 239, 244, 255),
    .text_secondary = c(167, 173, 187, 255),
    .text_muted = c(139, 146, 163, 255),
    .text_disabled = c(71, 77, 90, 255),
    .accent = c(124, 108, 255, 255),
    .accent_text = c(156, 144, 255, 255),
    .accent_deep = c(91, 75, 224, 255),
    .accent_soft = c(19, 17, 41, 41),
    .accent_line = c(68, 59, 140, 140),
    .on_accent = c(255, 255, 255, 255),
    .accent_fill = c(106, 90, 240, 255),
    .live = c(224, 36, 63, 255),
    .warning_soft = c(31, 22, 8, 31),
    .warning_line = c(115, 81, 32, 115),
    .focus = c(169, 158, 255, 255),
    .danger = c(255, 77, 100, 255),
    .danger_soft = c(36, 8, 12, 36),
    .danger_line = c(166, 38, 55, 166),
    .success = c(31, 208, 138, 255),
    .success_soft = c(4, 26, 17, 33),
    .success_line = c(18, 124, 82, 153),
    .warning = c(255, 181, 71, 255),
    .info = c(79, 182, 255, 255),
    .signal_green = c(31, 208, 138, 255),
    .signal_yellow = c(232, 216, 74, 255),
    .signal_red = c(255, 59, 85, 255),
    .tint = c(15, 15, 15, 15),
    .shade = c(2, 3, 4, 158),
};

// The divider, border and tint overlays are near-black here, so they darken what lies below, where
// the dark table's are white and lighten it. The three signal colours and on_accent are the same
// in both tables.
const Theme LIGHT{
    .dark = false,
    .track = c(220, 223, 230, 255),
    .bg = c(244, 245, 248, 255),
    .surface = c(255, 255, 255, 255),
    .surface_alt = c(236, 238, 242, 255),
    .surface_hover = c(225, 228, 234, 255),
    .divider = c(0, 1, 1, 15),
    .border = c(1, 1, 3, 26),
    .border_strong = c(2, 3, 5, 43),
    .text = c(17, 20, 27, 255),
    .text_secondary = c(77, 84, 100, 255),
    .text_muted = c(95, 102, 118, 255),
    .text_disabled = c(179, 184, 195, 255),
    .accent = c(91, 75, 245, 255),
    .accent_text = c(110, 95, 255, 255),
    .accent_deep = c(74, 58, 216, 255),
    .accent_soft = c(9, 8, 26, 28),
    .accent_line = c(45, 37, 122, 128),
    .on_accent = c(255, 255, 255, 255),
    .accent_fill = c(91, 75, 245, 255),
    .live = c(200, 16, 46, 255),
    .warning_soft = c(26, 16, 2, 31),
    .warning_line = c(61, 36, 0, 102),
    .focus = c(91, 75, 245, 255),
    .danger = c(200, 16, 46, 255),
    .danger_soft = c(18, 1, 4, 23),
    .danger_line = c(109, 8, 25, 140),
    .success = c(8, 122, 75, 255),
    .success_soft = c(0, 12, 7, 26),
    .success_line = c(4, 61, 37, 128),
    .warning = c(154, 91, 0, 255),
    .info = c(31, 111, 184, 255),
    .signal_green = c(31, 208, 138, 255),
    .signal_yellow = c(232, 216, 74, 255),
    .signal_red = c(255, 59, 85, 255),
    .tint = c(0, 1, 2, 18),
    .shade = c(10, 11, 16, 89),
};

std::atomic<std::uint8_t> IS_LIGHT{0};

StraightColor to_straight(Color32 p) {
    // Fully transparent has no colour to recover, and the division below would be by zero.
    if (p.a == 0)
        return {};
    const auto un = [a = p.a](std::uint8_t v) {
        // Adding half the alpha rounds to nearest. The dark accent_soft (19, 17, 41, 41) gives (19
        // * 255 + 20) / 41 = 118, then 106 and 255, at alpha 41. A byte larger than its alpha is
        // no valid premultiplied colour and would pass 255, so it is capped before the narrowing
        // cast could wrap it.
        const unsigned value = (static_cast<unsigned>(v) * 255u + a / 2u) / a;
        return static_cast<std::uint8_t>(value > 255u ? 255u : value);
    };
    return {un(p.r), un(p.g), un(p.b), p.a};
}

std::optional<Color32> Theme::role(std::size_t index) const {
    if (index >= role_count)
        return std::nullopt;
    return this->*MEMBERS[index];
}

// Scans the names for an exact, case-sensitive match; the position found is the index into
// MEMBERS.
std::optional<Color32> Theme::role(std::string_view name) const {
    for (std::size_t i = 0; i < role_count; ++i)
        if (ROLE_NAMES[i] == name)
            return this->*MEMBERS[i];
    return std::nullopt;
}

// Depends only on its arguments, not on the installed look, so a style can be built for either
// table at any time. Fields not assigned here keep the defaults of ui::Style.
ui::Style style_for(const Theme& t, bool reduced_motion) {
    using ui::FontFamily;
    ui::Style s;
    s.dark = t.dark;
    s.noninteractive = {t.bg, 1.0f, t.divider, 1.0f, t.text};
    s.inactive = {t.surface_alt, 1.0f, t.border, 1.0f, t.text};
    s.hovered = {t.surface_hover, 1.0f, t.border_strong, 1.5f, t.text};
    // The pressed state takes the focus colour for its outline, which fill_imgui_style also hands
    // to the toolkit as its navigation highlight.
    s.active = {t.surface_hover, 2.0f, t.focus, 2.0f, t.text};
    s.open = {t.surface_hover, 1.0f, t.border_strong, 1.0f, t.text};
    s.selection_fill = t.accent;
    s.selection_outline = t.on_accent;
    s.cursor = t.accent;
    s.hyperlink = t.accent_text;
    s.faint_bg = t.surface_alt;
    s.extreme_bg = t.surface;
    s.code_bg = t.surface_alt;
    s.warning_text = t.warning;
    s.error_text = t.danger;
    s.window_fill = t.surface;
    s.window_outline = t.border;
    s.panel_fill = t.bg;
    // Given unmultiplied: black at 150 in the dark look, (20, 24, 40) at 55 in the light one.
    const Color32 shadow =
        t.dark ? ui::from_unmultiplied_linear(0, 0, 0, 150) : ui::from_unmultiplied_linear(20, 24, 40, 55);
    s.window_shadow = {{0, 20}, 48, 0, shadow};
    s.popup_shadow = s.window_shadow;
    // Zero time makes animations finish at once, which is how reduced motion reaches the widgets
    // that follow the style.
    s.animation_time = reduced_motion ? 0.0f : 0.16f;
    s.text_styles = {{
        {"Small", FontFamily::Proportional, 13},
        {"Body", FontFamily::Proportional, 14},
        {"Monospace", FontFamily::Monospace, 13},
        {"Button", FontFamily::InterMedium, 14},
        {"Heading", FontFamily::InterSemibold, 18},
        {"heading-xxl", FontFamily::InterSemibold, 22},
        {"display", FontFamily::InterBold, 28},
    }};
    return s;
}

// Starts from the current style and overrides part of it with dark roles, whichever look is
// installed; sizes, fonts and the other fields carry over.
ui::Style copy_style(const ui::Style& current) {
    const Theme& d = DARK;
    ui::Style s = current;
    s.noninteractive.fill = d.track;
    s.noninteractive.text_width = 1.0f;
    s.noninteractive.text = d.text;
    s.inactive.fill = d.surface_alt;
    s.inactive.text_width = 1.0f;
    s.inactive.text = d.text;
    s.hovered.fill = d.surface_hover;
    s.active.outline_width = 2.0f;
    s.active.outline = d.focus;
    s.selection_outline_width = 1.5f;
    s.selection_outline = Color32{255, 255, 255, 255};
    s.selection_fill = d.accent;
    s.hyperlink = d.accent_text;
    // From here the backgrounds sit one step darker than in style_for: windows use bg instead of
    // surface, panels use track instead of bg, and the faint fill uses surface instead of
    // surface_alt.
    s.faint_bg = d.surface;
    s.extreme_bg = d.bg;
    s.window_fill = d.bg;
    s.panel_fill = d.track;
    s.dark = true;
    return s;
}

// The comparison is exact, so "Light" or an empty preference gives 0, the dark mode.
int mode_for(std::string_view preference) {
    if (preference == "system")
        return 2;
    return preference == "light" ? 1 : 0;
}

// The system's answer counts in mode 2 only: mode 1 is light even if the desktop prefers dark, and
// an unknown mode such as 7 falls through to dark.
const Theme& table_for_mode(int mode, std::optional<bool> system_light) {
    if (mode == 1)
        return LIGHT;
    if (mode == 2 && system_light.value_or(false))
        return LIGHT;
    return DARK;
}

std::array<float, 4> clear_color() {
    return {9.0f / 255.0f, 9.0f / 255.0f, 9.0f / 255.0f, 180.0f / 255.0f};
}

bool reduce_motion() {
    // Compared with false rather than negated, because a missing answer is not equal to false and
    // so leaves animations on, while negating an empty optional would turn them off.
    return platform::desktop_preferences().animations_enabled == false;
}

std::optional<bool> system_prefers_light() {
    return platform::desktop_preferences().prefers_light;
}

} // namespace zevo::theme
