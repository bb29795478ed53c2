// What a scene shows while it is blanked or counting down a break, and the
// music that plays meanwhile. Default member values are those of a new
// scene.
#pragma once

#include "zevo-core/color.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo {

// "Color", unlike the background effect's "Colour".
enum class BlankMode { Color, Image };

// What sits behind the countdown digits.
struct Backdrop {
    BlankMode mode = BlankMode::Color;
    Rgb color{0, 0, 0};                    // in Color mode
    std::optional<std::string> image_path; // in Image mode

    bool operator==(const Backdrop&) const = default;
};

struct MusicSettings {
    bool enabled = false;
    std::optional<std::string> path;
    std::optional<std::string> device; // audio output device; none: the default device
    float volume = 0.6f;               // 0..1
    std::uint32_t fade_in_ms = 1500;
    std::uint32_t fade_out_ms = 1500;
    bool loop_music = true;

    bool operator==(const MusicSettings&) const = default;
};

// The screen shown instead of the camera while blanked.
struct BlankSettings {
    BlankMode mode = BlankMode::Color;
    Rgb color{0, 0, 0};
    std::optional<std::string> image_path;
    MusicSettings music;
    bool unmute_on_stop = true; // microphone back on when unblanking

    bool operator==(const BlankSettings&) const = default;
};

// The break countdown.
struct CountdownBehaviour {
    std::uint32_t duration_secs = 300; // default length of a break
    Backdrop backdrop;
    bool use_blank_backdrop = false; // the blank screen's look instead of `backdrop`
    bool mute_mic = true;            // while counting
    bool unmute_on_stop = true;      // when the countdown ends or is stopped
    MusicSettings music;

    bool operator==(const CountdownBehaviour&) const = default;
};

} // namespace zevo
