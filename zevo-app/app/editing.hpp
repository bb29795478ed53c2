// The canvas editing state that the application object keeps between
// frames: the selection, an unfinished drag, the element clipboard, the
// design aids, the fonts that measure text-like elements and whether the
// canvas holds the keyboard focus. None of it is saved or goes into undo
// snapshots.
#pragma once

#include "zevo-app/app/clip_entry.hpp"
#include "zevo-app/app/item.hpp"
#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-core/config/layer.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zevo {

// How the stage may move an item, with the rectangle it starts from.
struct PlainGrip { // a box, a note, or a picture-like layer with a rectangle
    LayerRect rect;
    bool operator==(const PlainGrip&) const = default;
};
struct TextGrip { // a text-like layer: moved by its placement, resized by its text size
    LayerRect rect;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    float size_px = 0.0f; // the style's own size, before the drawing scale
    bool operator==(const TextGrip&) const = default;
};
struct CardGrip { // the scene's name card: moved by its offsets, never resized
    LayerRect rect;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    bool operator==(const CardGrip&) const = default;
};
struct FixedGrip { // cannot be moved
    bool operator==(const FixedGrip&) const = default;
};
using ItemGrip = std::variant<FixedGrip, PlainGrip, TextGrip, CardGrip>;

// What a press grabs: the body, or a corner named by its two sides.
enum class DragHandle : std::uint8_t { Move, TopLeft, TopRight, BottomLeft, BottomRight };

// A point of the frame in shares of its width and height.
struct FramePoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const FramePoint&) const = default;
};

// An item taking part in a drag, with its grip when the drag began.
struct DragEntry {
    CanvasItem item;
    ItemGrip grip;
};

// An item drag in progress. Every frame recomputes from the start grips and
// the whole pointer movement, so nothing accumulates.
struct CanvasDrag {
    std::vector<DragEntry> entries; // in selection order
    FramePoint start;               // the press
    FramePoint snap_tolerance;      // fixed for the whole drag
    DragHandle handle = DragHandle::Move;
};

// A point and a rectangle in the interface's points (the picture's place
// in a window, or on the desktop).
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const ScreenPoint&) const = default;
};
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

// A selection rectangle being drawn over the empty stage: where the drag
// began and where the pointer is now.
struct CanvasMarquee {
    ScreenPoint anchor;
    ScreenPoint corner;
};

// The stored value of "no layout guide".
inline constexpr std::uint8_t no_layout_guide = 7;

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
    std::optional<CanvasDrag> drag_state;
    std::optional<std::vector<ClipEntry>> element_clipboard; // absent until the first copy
    std::size_t clipboard_scene = 0;                         // the active scene when the clipboard was filled
    bool canvas_active = false; // the canvas holds the keyboard focus (set every frame)
    // The source library entry that the Sources panel shows in its editor.
    std::optional<std::uint64_t> selected_source;
    StageGesture gesture;
    // The design aids: the grid, and a split-screen arrangement (0 to 6)
    // shown as a guide, no_layout_guide for none. Both attract drags.
    bool show_grid = false;
    std::uint8_t layout_guide = no_layout_guide;
    // The stage outlines every element, not only the selected ones.
    bool show_outlines = true;
    // The canvas toolbar: one of its controls had the keyboard focus in the
    // last frame, and the last instant the pointer was over the central
    // area or a control had the focus (it lingers a while after).
    bool toolbar_focused = false;
    std::optional<std::chrono::steady_clock::time_point> toolbar_active_at;
    // The fonts that text-like elements are measured with, loaded on first
    // use; kept, failures included, for as long as the application runs.
    publisher::FontCache fonts;
    // The stage's selection rectangle while one is drawn.
    std::optional<CanvasMarquee> canvas_marquee;
    // Where the stage's picture lay on the desktop in the last frame that
    // laid it out, and the central area the main window gave the stage.
    std::optional<ScreenRect> canvas_screen_rect;
    ScreenRect canvas_area_rect;
    // The preview notice over the central area: where it was drawn in this
    // pass (none when it was not), and the message the user closed, which
    // stays hidden until the notice says something else.
    std::optional<ScreenRect> notice_rect;
    std::optional<std::string> dismissed_notice;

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
        canvas_marquee.reset();
        fill_target = {};
        gesture.pressed.reset();
        gesture.frames = 0;
    }

    // The settings were replaced: every reference may point at nothing.
    void clear_for_restore() {
        selected = {};
        multi_selection.clear();
        drag_state.reset();
        canvas_marquee.reset();
        gesture = {};
    }
};

} // namespace zevo
