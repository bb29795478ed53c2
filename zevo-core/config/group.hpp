// Named groups of a scene's layers and split-screen boxes, so that the
// editors can select and move them together.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zevo {

// The layer of the same scene whose `id` equals this one.
struct LayerMember {
    std::uint64_t id = 0;
    bool operator==(const LayerMember&) const = default;
};
// The box at this position in the scene's split screen, counted from 0.
struct SlotMember {
    std::uint64_t index = 0;
    bool operator==(const SlotMember&) const = default;
};
// Stored externally tagged: {"Layer": 7} or {"Slot": 0}.
using GroupMember = std::variant<LayerMember, SlotMember>;

struct Group {
    std::uint64_t id = 0; // unique among the scene's groups
    std::string name;
    std::vector<GroupMember> members; // in order
    bool operator==(const Group&) const = default;
};

} // namespace zevo
