// What one context keeps for drag and drop: the payload a drag carries,
// under a tag of its type, and where the pointer last was. The context
// updates it at the edges of each frame; only drag and drop reads it.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/input.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace zevo::ui {

struct DragDropSlot {
    // One address per payload type; null while nothing is carried.
    const void* tag = nullptr;
    std::shared_ptr<const void> payload;
    // The pointer's last position in the window, kept after it left: a
    // drag that ends outside the window still says where it ended.
    std::optional<Vec2> last_pointer;

    void note_events(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Kind::PointerMove || e.kind == InputEvent::Kind::PointerButton)
                last_pointer = e.pos;
    }
    void clear_payload() {
        tag = nullptr;
        payload.reset();
    }
};

} // namespace zevo::ui
