// The state behind a context's one popup: which popup is open, where its
// surfaces were last drawn, the chain of submenus open inside it and the
// menus being drawn at this moment. Only the layer's popup, menu and combo
// files use it; everything else goes through popup.hpp.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zevo::ui {

struct PopupSlot {
    // The open popup, the frame it was opened in (a press in that frame
    // came before it) and the frame it was last drawn (or opened) in.
    std::optional<Id> open;
    std::uint64_t opened_frame = 0;
    std::uint64_t drawn_frame = 0;
    // Where it covered the screen when last drawn.
    Rect rect = Rect::nothing();
    // A context menu's corner: the pointer where it was opened.
    std::optional<Vec2> at;

    // Submenus open inside it, outermost first: the one at index d hangs
    // from a row of the menu at depth d (the popup itself is depth 0).
    struct Submenu {
        Id id;
        Rect rect = Rect::nothing();
        std::uint64_t drawn_frame = 0;
    };
    std::vector<Submenu> chain;

    // The menus whose rows are being drawn now, innermost last; rows read
    // the width to span and their depth from the innermost.
    struct Level {
        Id id;
        std::size_t depth = 0;
        float span = 0;
    };
    std::vector<Level> drawing;

    const Level* level() const { return drawing.empty() ? nullptr : &drawing.back(); }
};

} // namespace zevo::ui
