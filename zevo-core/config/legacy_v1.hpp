// Scenes as settings files of version 1 held them: fixed overlays (a
// watermark picture, a clock, an elapsed-time display and a countdown), a
// blank screen, a border and a pair of mirroring flags instead of a layer
// list. They are only read, from parsed files that are being migrated or
// imported, and then turned into current scenes; nothing writes them.
// Default member values are what a missing key gives. Field order is the
// stored key order.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/border.hpp"
#include "zevo-core/overlay/settings.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo {

// The current text style without alignment and line height.
struct TextStyleV1 {
    std::optional<std::string> font_path;
    float size_px = 32.0f;
    Rgb color{255, 255, 255};
    Anchor anchor = Anchor::BottomLeft;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    bool background = true;
    Rgb background_color{0, 0, 0};
    float background_opacity = 0.5f;
    std::uint32_t padding = 8;

    bool operator==(const TextStyleV1&) const = default;
};

// Where and how the scene's watermark picture is drawn.
struct WatermarkSettingsV1 {
    Anchor anchor = Anchor::BottomRight;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    float scale = 0.22f;
    float opacity = 0.8f;
    bool flip_h = false; // combined with the scene's flip by exclusive or
    bool flip_v = false;

    bool operator==(const WatermarkSettingsV1&) const = default;
};

// Mirroring of everything the scene draws.
struct FlipV1 {
    bool horizontal = false;
    bool vertical = false;

    bool operator==(const FlipV1&) const = default;
};

struct ClockSettingsV1 {
    bool enabled = false;
    std::string format = "%Y-%m-%d %H:%M:%S";
    TextStyleV1 style;
    bool show_when_blank = true;

    bool operator==(const ClockSettingsV1&) const = default;
};

// The clock's keys; only the format differs.
struct ElapsedSettingsV1 {
    bool enabled = false;
    std::string format = "%H:%M:%S";
    TextStyleV1 style;
    bool show_when_blank = true;

    bool operator==(const ElapsedSettingsV1&) const = default;
};

// The break countdown with its own digits and what stays visible meanwhile.
struct CountdownSettingsV1 {
    std::uint32_t duration_secs = 300;
    std::string format = "%M:%S";
    TextStyleV1 style;
    Backdrop backdrop;
    bool use_blank_backdrop = false;
    bool show_watermark = true;
    bool show_clock = false;
    bool show_elapsed = false;
    bool mute_mic = true;
    bool unmute_on_stop = true;
    MusicSettings music;

    bool operator==(const CountdownSettingsV1&) const = default;
};

struct BlankSettingsV1 {
    BlankMode mode = BlankMode::Color;
    Rgb color{0, 0, 0};
    std::optional<std::string> image_path;
    bool show_watermark = true; // the watermark stays while blanked
    MusicSettings music;
    bool unmute_on_stop = true;

    bool operator==(const BlankSettingsV1&) const = default;
};

struct ProfileV1 {
    std::string name;
    std::optional<std::string> watermark_path; // none: no watermark layer
    WatermarkSettingsV1 watermark;
    FlipV1 flip;
    ClockSettingsV1 clock;
    ElapsedSettingsV1 elapsed;
    CountdownSettingsV1 countdown;
    BlankSettingsV1 blank;
    BorderSettings border;
    bool mute_with_blank = false;

    bool operator==(const ProfileV1&) const = default;
};

namespace config {

// The countdown of a version-1 scene that gives none.
inline CountdownSettingsV1 timer_layer_default() {
    return CountdownSettingsV1{};
}

} // namespace config
} // namespace zevo
