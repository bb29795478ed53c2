// What a card tells the rows inside it while its body draws: its outer
// rectangle, so row separators run from edge to edge, and a row count that
// starts at 0 for every card, so its first row has no separator above it.
// UI thread only; set through ui5::MarkerScope or directly by the card.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <cstdint>
#include <optional>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// Inner margins of a card, in points.
struct CardMargin {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const CardMargin&) const = default;
};

// The card's rectangle, margins included, while its body draws.
inline thread_local std::optional<ui::Rect> ROW_SPAN;
// Rows drawn in the current card so far.
inline thread_local std::uint32_t ROW_COUNTER = 0;
// The widest the content column of a card row gets.
inline thread_local float CONTROL_COLUMN_CAP = 400.0f;
// The margin the next card takes (and clears) instead of its own.
inline thread_local std::optional<CardMargin> NEXT_CARD_MARGIN;

// The start of every card row: counts the row and, for every row but the
// card's first, takes a 25-point strip with a hairline 12.5 points below
// its top across ROW_SPAN (or the strip when no card set it).
void row_separator(ui::Ui& ui);

} // namespace zevo::ui2_widgets
