// The titled blocks of the settings pages: the section (an upper-case
// caption over a card in the compact panels, one framed group with a
// heading row elsewhere), the small upper-case heading that stands above a
// card, and the "Layer display order" section with its add button.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui2/card_body.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// The section at the next place of a vertical layout; `content` runs once,
// inside its card or group. With ui5::COMPACT_PANEL set: a 44-point strip
// (33 without an anchor) holding the caption and the guide button, then a
// card that takes NEXT_CARD_MARGIN, then 16 points. Otherwise: a group with
// the title unchanged and the help button, then 12 points; NEXT_CARD_MARGIN
// stays pending for the next card.
void section(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
             const CardContents& content);

// A strip of the available width, 12 + 32 points high with an anchor or a
// slot (`slot_width` above 0), else 12 + 21: the caption at the left, the
// guide button and a slot of `slot_width` by 32 at the right for a
// caller's control, which `slot` (when given) adds to it.
void section_header(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
                    float slot_width, const CardContents& slot = {});

// The add button of the layer-order section: its label, and where the
// section puts the button's rectangle in the frame it is clicked (left as
// it was in every other frame).
struct AddLayerButton {
    std::string_view label{};
    std::optional<ui::Rect> clicked_rect{};
    // The button as drawn in this frame, for a popup that hangs from it.
    std::optional<ui::Response> drawn{};
};

// The width of the slot that holds the add button labelled `label`: the
// label in "inter-semibold" 13 plus 48.
float add_layer_slot_width(std::string_view label);

// The section header with the add button in its slot, then a card (margin
// from NEXT_CARD_MARGIN, else the default) around `add_contents`, then 16
// points.
void layer_order_section(ui::Ui& ui, std::string_view title, std::optional<std::string_view> guide_anchor,
                         float slot_width, AddLayerButton& add_button, const CardContents& add_contents);

} // namespace zevo::ui2_widgets
