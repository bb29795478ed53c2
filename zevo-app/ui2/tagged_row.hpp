// A settings row whose label carries a small tag after it ("Shows" with
// "The main picture"): the row says what it is, the tag what it is for.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/ui.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui2_widgets {

// The tag: "inter-bold" 11.5 on a fill 20 high and 14 wider than its text,
// 8 after the label.
inline constexpr float row_tag_height = 20;
inline constexpr float row_tag_padding = 14;
inline constexpr float row_tag_gap = 8;

// With ui5::COMPACT_PANEL set: a card row of `label` (and `hint` under it
// when not empty) with the tag painted after the label's first line where
// the label column has room for it, and `contents` in the value column. Otherwise the label in a cell
// `label_width` wide, the tag, then `contents` on the same line. Labels and
// tags are shown as given (the caller translates them); the plain look
// shows no hint. The row's extent, sensing hover.
ui::Response tagged_row(ui::Ui& ui, std::string_view label, std::optional<std::string_view> tag,
                        float label_width, const ui::Ui::Body& contents, std::string_view hint = {});

} // namespace zevo::ui2_widgets
