/*
 * The untyped half of drag and drop, working on the one slot the context keeps. Looking at a
 * payload leaves it there, while taking it empties the slot, which is how later calls in the frame
 * know it was dropped.
 */
#include "zevo-app/ui/drag_drop.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/drag_drop_slot.hpp"

namespace zevo::ui {

namespace detail {

void put_payload(Ctx& ctx, const void* tag, std::shared_ptr<const void> payload) {
    DragDropSlot& slot = ctx.drag_drop_slot();
    slot.tag = tag;
    slot.payload = std::move(payload);
}

std::shared_ptr<const void> held_payload(const Ctx& ctx, const void* tag) {
    const DragDropSlot& slot = ctx.drag_drop_slot();
    // The tag must match, because the typed wrappers cast the result without a further check.
    if (slot.payload == nullptr || slot.tag != tag)
        return nullptr;
    return slot.payload;
}

std::shared_ptr<const void> hovered_payload(const Response& target, const void* tag) {
    if (target.ctx == nullptr || !target.contains_pointer)
        return nullptr;
    return held_payload(*target.ctx, tag);
}

std::shared_ptr<const void> take_released_payload(const Response& target, const void* tag) {
    if (target.ctx == nullptr || !target.contains_pointer || !target.ctx->press_released())
        return nullptr;
    std::shared_ptr<const void> payload = held_payload(*target.ctx, tag);
    // A payload of another type stays in the slot for other targets.
    if (payload != nullptr)
        target.ctx->drag_drop_slot().clear_payload();
    return payload;
}

} // namespace detail

void clear_payload(Ctx& ctx) {
    ctx.drag_drop_slot().clear_payload();
}

bool is_being_dragged(const Ctx& ctx, Id id) {
    return ctx.dragged_id() == id;
}

// Ask after the targets have run, or a payload about to be taken still counts as unclaimed.
std::optional<PayloadRelease> payload_release(const Ctx& ctx) {
    if (ctx.drag_drop_slot().payload == nullptr || !ctx.press_released())
        return std::nullopt;
    return PayloadRelease{ctx.drag_drop_slot().last_pointer, ctx.window().state().inner_position};
}

} // namespace zevo::ui
