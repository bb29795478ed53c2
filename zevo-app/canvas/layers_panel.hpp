// The Layers panel: the active scene's layers, back to front, each with its
// visibility box, its move, duplicate and delete buttons and a click that
// selects it on the stage; below them the scene's groups and, for a stage
// selection of layers and boxes, Group or Ungroup.
#pragma once

#include "zevo-app/app/item.hpp"
#include "zevo-core/config/group.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::layers_panel {

// What the footer offers for a multi-selection.
enum class GroupAction : std::uint8_t { None, Group, Ungroup };

struct GroupChoice {
    GroupAction action = GroupAction::None;
    std::uint64_t group_id = 0; // Ungroup: the group whose members are exactly the selection
    bool operator==(const GroupChoice&) const = default;
};

// None unless the selection holds two or more items, all layers or boxes;
// Ungroup when some group has exactly the selected members (the first such
// group), else Group.
GroupChoice group_choice(std::span<const CanvasItem> selection, std::span<const Group> groups);

// "Group {k}" for a scene that has `existing` groups: k counts groups, not
// ids. Not translated: it becomes the group's stored name.
std::string new_group_name(std::size_t existing);

// The selection as group members (layers by id, boxes by position), and a
// group's members as canvas items, both in order.
std::vector<GroupMember> members_of(std::span<const CanvasItem> selection);
std::vector<CanvasItem> items_of(std::span<const GroupMember> members);

// A front-most layer showing the library source `source_id`, named after
// it, in the active scene; the scene is handed to the publisher, which
// saves. The new layer's id; none (and nothing changed) for an id the
// library does not have.
std::optional<std::uint64_t> add_from_source(App& app, std::uint64_t source_id);

// Draws the panel for the active scene and acts on what was done in it
// once the whole panel is drawn. The rows reach across the card's outer
// rectangle when a card published one, else across the panel's own room.
void show(App& app, ui::Ui& ui);

} // namespace zevo::layers_panel
