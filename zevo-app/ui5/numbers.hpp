// The kit's two number inputs: a stepper (a typed value with an optional
// unit and two chevrons that step it) and a slider (a rail with a knob and
// a typed value beside it). Both change the caller's number in place and
// say whether it changed in this frame. Typed text is read without any
// locale; text that is no finite number changes nothing and stays until the
// field loses focus; typed values clamp to the range.
#pragma once

#include "zevo-app/ui/interaction.hpp"

#include <cstdint>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// The allowed values, min <= max.
template <class T> struct Bounds {
    T min{};
    T max{};
};

// `width` x 36: the value (one decimal place when `step` has a fraction,
// else none), then `suffix`, then the chevrons up and down by `step`. The
// field's text and the chevrons keep their identity under `id_text`.
bool stepper(ui::Ui& ui, std::string_view id_text, double& value, Bounds<double> range, double step,
             std::string_view suffix, float width);

// A rail taking the room left of an 84 x 36 value box, named by the value
// with `decimals` places followed directly by `suffix` ("50%"). The pointer
// sets any value of the range; with the rail focused the arrow keys move it
// by a hundredth of the range.
bool slider(ui::Ui& ui, float& value, Bounds<float> range, std::string_view suffix, std::uint16_t decimals);
// The same slider, answering with the response of its whole row (rail and
// box), marked changed when the value changed, so a caller can hang a
// hover text on it.
ui::Response slider_row(ui::Ui& ui, float& value, Bounds<float> range, std::string_view suffix,
                        std::uint16_t decimals);

} // namespace zevo::ui5
