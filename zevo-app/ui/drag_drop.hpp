// Drag and drop: a drag source puts a payload of any type into its window's
// slot; a target under the pointer sees it and takes it when the pointer is
// let go over it. The payload lives as long as the press that carries it:
// it is gone after the frame of the release, whether or not anyone took it.
// Read as another type than it was set with, it reads as nothing.
//
// A drop between windows: the source's window sees the release (the
// pointer is held by the window the press began in), and reports where the
// pointer was let go and where the window sits on the desktop, so that the
// App can find the window under that desktop position and hand it the drop.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <memory>
#include <optional>
#include <utility>

namespace zevo::ui {

class Ctx;

namespace detail {

// Its address tells the payload types apart.
template <class T> inline constexpr char payload_tag = 0;

void put_payload(Ctx& ctx, const void* tag, std::shared_ptr<const void> payload);
std::shared_ptr<const void> held_payload(const Ctx& ctx, const void* tag);
std::shared_ptr<const void> hovered_payload(const Response& target, const void* tag);
std::shared_ptr<const void> take_released_payload(const Response& target, const void* tag);

} // namespace detail

// Replaces the window's payload; a drag source calls it while dragged.
template <class T> void set_payload(Ctx& ctx, T payload) {
    detail::put_payload(ctx, &detail::payload_tag<T>, std::make_shared<const T>(std::move(payload)));
}

// The payload the window holds, if it is a T.
template <class T> std::shared_ptr<const T> payload(const Ctx& ctx) {
    return std::static_pointer_cast<const T>(detail::held_payload(ctx, &detail::payload_tag<T>));
}

// The payload, if it is a T and the pointer is over `target` (which need
// not sense anything: the source holds the press).
template <class T> std::shared_ptr<const T> hovered_payload(const Response& target) {
    return std::static_pointer_cast<const T>(detail::hovered_payload(target, &detail::payload_tag<T>));
}

// The payload, if it is a T and the pointer was let go over `target` in
// this frame; taken, so that one drop lands once.
template <class T> std::shared_ptr<const T> released_payload(const Response& target) {
    return std::static_pointer_cast<const T>(detail::take_released_payload(target, &detail::payload_tag<T>));
}

void clear_payload(Ctx& ctx);

// The item holds the press and is dragged by it (until the release).
bool is_being_dragged(const Ctx& ctx, Id id);

// The pointer was let go in this frame while the window held a payload
// that nobody took.
struct PayloadRelease {
    // The pointer's last position in the window, in its points.
    std::optional<Vec2> pointer;
    // The top-left corner of the window's inner area on the desktop.
    std::optional<Vec2> window_pos;

    // Where on the desktop the pointer was let go, when both are known.
    std::optional<Vec2> desktop_pos() const {
        if (!pointer || !window_pos)
            return std::nullopt;
        return *window_pos + *pointer;
    }
};
std::optional<PayloadRelease> payload_release(const Ctx& ctx);

} // namespace zevo::ui
