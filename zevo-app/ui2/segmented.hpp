// The kit's choice among a few mutually exclusive options ("seg2"): one
// rounded track with a segment per option, the segment of the current value
// shown selected. Roomy (32-point segments, equal widths, the track up to
// 324 points) while a compact panel or the floating inspector draws;
// otherwise short and as wide as its labels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

struct SegmentOption {
    std::uint8_t value = 0;
    // Shown as given (the caller translates it). It names the segment's id
    // within the Ui, so the options of one control need distinct labels.
    std::string_view label{};
};

// Picks among `options`: true in the frame the user picked a segment whose
// value differed from `value`, which then holds the picked one. No key
// handling of its own: focus moves by the layer's Tab, and activation of
// the focused segment counts as its click.
bool segmented(ui::Ui& ui, std::uint8_t& value, std::span<const SegmentOption> options);

// The same control, for a caller that acts on every pick: the value of the
// segment clicked in this frame, the selected one included (`value` then
// holds it).
std::optional<std::uint8_t> segmented_click(ui::Ui& ui, std::uint8_t& value,
                                            std::span<const SegmentOption> options);

} // namespace zevo::ui2_widgets
