// What the scene strip's items asked for in one frame. Cards, pills, the
// scene menu and its submenus only store here; the strip carries the
// requests out after the whole row is drawn, so drawing never changes the
// settings. A kind stored again replaces its value: at most one action of
// each kind happens per frame.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/transition/transition.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace zevo::strip {

struct MoveToSetRequest {
    std::size_t index = 0;
    std::string set_name{};
    bool operator==(const MoveToSetRequest&) const = default;
};

// None clears the scene's tab colour.
struct TabColourRequest {
    std::size_t index = 0;
    std::optional<Rgb> colour{};
    bool operator==(const TabColourRequest&) const = default;
};

struct TransitionRequest {
    std::size_t index = 0;
    TransitionKind kind = TransitionKind::Cut;
    bool operator==(const TransitionRequest&) const = default;
};

// Scene indexes are positions in the scene list as drawn in this frame.
struct StripRequests {
    std::optional<std::size_t> switch_to{};
    std::optional<std::size_t> open_settings{};
    std::optional<std::size_t> duplicate{};
    std::optional<std::size_t> delete_scene{};
    std::optional<std::size_t> rename{};
    std::optional<MoveToSetRequest> move_to_set{};
    std::optional<std::size_t> export_scene{};
    std::optional<std::size_t> save_as_preset{};
    std::optional<std::size_t> set_shortcut{};
    std::optional<std::size_t> remove_shortcut{};
    std::optional<TabColourRequest> pending_tab_colour{};
    std::optional<TransitionRequest> pending_transition{};
    bool new_scene = false;
    // Where a dragged scene would go: 0 to the number of scenes.
    std::optional<std::size_t> drop_target{};
    // A pointer button came up while a scene was being dragged.
    bool released = false;

    bool empty() const { return *this == StripRequests{}; }
    bool operator==(const StripRequests&) const = default;
};

} // namespace zevo::strip
