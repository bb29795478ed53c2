// A row of mutually exclusive segments in one rounded track, like radio
// buttons sharing a frame: the title bar's Starter | Expert switch.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

struct SegmentOption {
    std::uint8_t value = 0;
    // Shown as given: the caller translates it. Equal labels share one id.
    std::string label;
};

// Segments `height` high (the track 4 more) with their labels in
// "inter-semibold" 13. True when the user picked a segment whose value
// differs from `current`, which then holds it; a value that matches no
// option shows no segment selected.
bool segmented_control(ui::Ui& ui, std::uint8_t& current, std::span<const SegmentOption> options,
                       float height);

} // namespace zevo::ui5
