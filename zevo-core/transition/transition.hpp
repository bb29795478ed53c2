// How a scene change is animated. Default member values are those of a new
// scene.
#pragma once

#include "zevo-core/color.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo {

enum class TransitionKind { Cut, Fade, Wipe, Blinds, Bars, Zoom, StingerSweep, StingerBurst };

// Where the movement goes: Left travels from the right edge towards the
// left, Up from the bottom edge to the top.
enum class Direction { Left, Right, Up, Down };

// In pushes into the picture, Out pulls back.
enum class ZoomMode { In, Out };

struct Transition {
    TransitionKind kind = TransitionKind::Cut;
    Direction direction = Direction::Right;                 // of Wipe, Blinds, Bars and StingerSweep
    std::uint32_t duration_ms = 400;                        // effective length: effective_duration_ms()
    std::uint32_t blinds = 8;                               // slats of Blinds, effective 2..64
    std::optional<Rgb> via;                                 // Fade passes through this colour half-way
    std::vector<Rgb> bars_colours = default_bars_colours(); // first colour at the front
    ZoomMode zoom_mode = ZoomMode::In;
    float zoom_amount = 1.8f; // effective 1.05..4
    std::optional<std::string> stinger_logo_path;
    Rgb stinger_colour{17, 20, 26};
    float stinger_logo_scale = 0.42f; // artwork width as a share of the picture width, effective 0.05..1

    // (230, 57, 70), (247, 127, 0), (252, 191, 73), (67, 170, 139),
    // (39, 125, 161), (87, 63, 145).
    static std::vector<Rgb> default_bars_colours();

    // Whether the change runs over time at all: every kind but Cut.
    bool is_animated() const;
    // 0 for Cut; otherwise duration_ms within 50..5000.
    std::uint32_t effective_duration_ms() const;

    bool operator==(const Transition&) const = default;
};

} // namespace zevo
