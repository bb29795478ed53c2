// The canvas editing state that the application object keeps between
// frames: the selection, an unfinished drag, the element clipboard and
// whether the canvas holds the keyboard focus. None of it is saved or goes
// into undo snapshots.
#pragma once

#include "zevo-app/app/clip_entry.hpp"
#include "zevo-app/app/item.hpp"
#include "zevo-core/config/layer.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zevo {

// An item taking part in a drag, with its rectangle when the drag began.
struct DraggedItem {
    CanvasItem item;
    LayerRect start;
};

// The canvas's gesture in progress: the item a press or menu is about and
// the items under the pointer, with a frame counter of the gesture.
struct StageGesture {
    std::optional<CanvasItem> pressed;
    std::optional<CanvasItem> hovered;
    std::optional<CanvasItem> menu_target;
    std::uint32_t frames = 0;
};

struct CanvasEditing {
    CanvasItem selected;                     // the current item; None: nothing selected
    CanvasItem fill_target;                  // whose content the fill chooser picks; None: closed
    std::vector<CanvasItem> multi_selection; // empty, or two or more items in selection order
    std::optional<std::vector<DraggedItem>> drag_state;
    std::optional<std::vector<ClipEntry>> element_clipboard; // absent until the first copy
    std::size_t clipboard_scene = 0;                         // the active scene when the clipboard was filled
    bool canvas_active = false; // the canvas holds the keyboard focus (set every frame)
    StageGesture gesture;

    // What copying and deleting act on: the multi-selection when it holds
    // two or more items, else the current item alone, else nothing.
    std::vector<CanvasItem> selection() const {
        if (multi_selection.size() >= 2)
            return multi_selection;
        if (!selected.is_none())
            return {selected};
        return {};
    }

    // Another scene is on the canvas: nothing of the old one stays selected.
    void clear_for_scene_switch() {
        selected = {};
        multi_selection.clear();
        drag_state.reset();
        fill_target = {};
        gesture.pressed.reset();
        gesture.frames = 0;
    }

    // The settings were replaced: every reference may point at nothing.
    void clear_for_restore() {
        selected = {};
        multi_selection.clear();
        drag_state.reset();
        gesture = {};
    }
};

} // namespace zevo
