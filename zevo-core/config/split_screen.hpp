// A scene's split layout: up to four boxes on the frame over a backdrop
// colour, each showing one source of the library, with a caption pinned
// above and below. Positions are shares of the frame (LayerRect).
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/overlay/style.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo {

// A Circle box on a rectangle that is not square on the frame is an oval;
// it is round when h is w * 16/9.
enum class SlotShape { Rectangle, Circle, Squircle };

// Placement against the box: Left at its left edge, Centre centred on it,
// Right with the text's end at its right edge.
enum class CaptionAlign { Left, Centre, Right };

// A line of text pinned to a box. A new caption has no text, the default
// text style, Centre and a gap of 0.012.
struct Caption {
    std::string text;
    TextStyle style;
    CaptionAlign align = CaptionAlign::Centre;
    float gap = 0.012f; // between the box's edge and the caption, share of the frame height

    // False for text that is empty once Unicode white space is trimmed off
    // both ends; such a caption is not drawn.
    bool has_text() const;

    bool operator==(const Caption&) const = default;
};

struct Slot {
    std::optional<std::uint64_t> source_id; // library entry shown; none: an empty box
    LayerRect rect;
    Fit fit = Fit::Fill;
    SlotShape shape = SlotShape::Rectangle;
    Caption above;
    Caption below;

    bool operator==(const Slot&) const = default;
};

// Index of a built-in arrangement (0..6); custom_arrangement for a layout
// that matches none of them.
using SplitArrangement = std::size_t;
inline constexpr SplitArrangement arrangement_count = 7;
inline constexpr SplitArrangement custom_arrangement = 7;

struct SplitScreen {
    std::vector<Slot> slots; // box 1 first
    Rgb backdrop{0, 0, 0};   // fills the frame behind and between the boxes
    // The two boxes of the earlier two-box form: read from files, folded into
    // `slots` by normalize() and never written.
    std::optional<Slot> first;
    std::optional<Slot> second;

    // One empty box per rectangle of the arrangement (the bubble of
    // arrangement 6 a Circle), black backdrop. A value above 6 builds
    // arrangement 0.
    static SplitScreen from_arrangement(SplitArrangement a);
    // The boxes of arrangement a, keeping for each box both layouts have its
    // source, fit, captions and shape (in arrangement 6 the shapes stay those
    // of the arrangement), and the backdrop of `old`.
    static SplitScreen with_arrangement(SplitArrangement a, const SplitScreen& old);
    // The first arrangement whose boxes have exactly the same count,
    // rectangles (compared as floats) and shapes; custom_arrangement if none.
    // Sources, fits and captions do not count.
    SplitArrangement detect_arrangement() const;
    // Repairs a layout read from a file: the legacy boxes move into an empty
    // `slots` and are dropped otherwise; no boxes at all become the two of
    // arrangement 0; more than four are cut to the first four.
    void normalize();

    bool operator==(const SplitScreen&) const = default;
};

} // namespace zevo
