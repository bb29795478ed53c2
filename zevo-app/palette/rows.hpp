// The rows every inspector editor is built from, in two forms chosen by the
// section filter: stacked (a caption above a 36-point row) while a section
// of the inspector window draws, and the row form (a 72-point label column
// beside the control, 26 points high) in the Parameters window's columns.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui2/segmented.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

inline constexpr float label_column = 72;
inline constexpr float hint_indent = 78;

// The slider width a row sets for its control: the room less 96 stacked or
// less 70 in the row form, never below 80.
float row_slider_width(float available, bool stacked);

// Opens a row's label column: a `height`-point strut, then the label (none
// when empty) padded to `width` (no pad when the label is wider), so that
// the next item starts right there.
void label_column_text(ui::Ui& row, float height, std::string_view shown, float width);

// One labelled row (no label for an empty one); `contents` draws the
// control and its result is handed back. The control (the first item of
// the contents that takes clicks or drags) is named by the translated label.
bool field_row(ui::Ui& ui, std::string_view label, const std::function<bool(ui::Ui&)>& contents);

// A row holding one hint, translated and wrapped in the readable weak text
// colour; indented to the controls in the row form.
void hint_row(ui::Ui& ui, std::string_view english);
void hint_line(ui::Ui& ui, std::string_view english);

// The inspector's slider: the kit's in the stacked form, the toolkit's
// plain one (the suffix after a space) in the row form. Its response is
// marked changed when the value changed, and carries any hover text.
ui::Response slider(ui::Ui& ui, float& value, float min, float max, std::string_view suffix,
                    std::uint16_t decimals);

// A column's heading and 4 points of space, in the row form only.
void column_heading(ui::Ui& ui, std::string_view english);

// A labelled row holding one segmented choice; true when it changed.
bool segmented_row(ui::Ui& ui, std::string_view label, std::uint8_t& value,
                   std::span<const ui2_widgets::SegmentOption> options);
template <class Enum>
bool enum_segmented_row(ui::Ui& ui, std::string_view label, Enum& value,
                        std::span<const ui2_widgets::SegmentOption> options) {
    auto shown = static_cast<std::uint8_t>(value);
    if (!segmented_row(ui, label, shown, options))
        return false;
    value = static_cast<Enum>(shown);
    return true;
}

} // namespace zevo::palette
