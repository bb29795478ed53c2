// The identity of one element on the editing canvas: the scene's
// background, a split-screen box, a layer, the frame border, the name card,
// the drawing overlay or a presenter note.
#pragma once

#include <cstdint>

namespace zevo {

// The stored values of the kinds; None stands for "no item".
enum class CanvasKind : std::uint8_t {
    Background = 0,
    Box = 1,   // index: position in the split screen's boxes
    Layer = 2, // index: the layer's id
    Border = 3,
    LowerThird = 4,
    Annotation = 5,
    Note = 6, // index: the note's id
    None = 7,
};

struct CanvasItem {
    CanvasKind kind = CanvasKind::None;
    std::uint64_t index = 0;

    bool is_none() const { return kind == CanvasKind::None; }
    // The same element: equal kinds and, for boxes, layers and notes only,
    // equal indexes.
    bool same(const CanvasItem& other) const {
        if (kind != other.kind)
            return false;
        const bool indexed = kind == CanvasKind::Box || kind == CanvasKind::Layer || kind == CanvasKind::Note;
        return !indexed || index == other.index;
    }
};

} // namespace zevo
