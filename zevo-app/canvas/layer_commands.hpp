// What the Layers panel and the add-layer menu ask of the active scene's
// layers: add one of a kind, add the shared sketchpad page, delete,
// duplicate, or move one place towards the back or the front.
#pragma once

#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <variant>

namespace zevo {
class App;
}

namespace zevo::layers_panel {

namespace layer_command {
// A new front-most layer of that kind, with the kind's defaults.
struct AddKind {
    NewLayerKind kind = NewLayerKind::Image;
    bool operator==(const AddKind&) const = default;
};
// A front-most web-page layer showing the app's own sketchpad room.
struct AddSketchpad {
    bool operator==(const AddSketchpad&) const = default;
};
// Every layer with the id goes, and with it its group memberships and its
// place in the selection.
struct Delete {
    std::uint64_t id = 0;
    bool operator==(const Delete&) const = default;
};
// A whole copy named "{name} copy", put in front of every other layer.
struct Duplicate {
    std::uint64_t id = 0;
    bool operator==(const Duplicate&) const = default;
};
// One place earlier in the list: one step towards the back.
struct MoveUp {
    std::uint64_t id = 0;
    bool operator==(const MoveUp&) const = default;
};
// One place later in the list: one step towards the front.
struct MoveDown {
    std::uint64_t id = 0;
    bool operator==(const MoveDown&) const = default;
};
} // namespace layer_command

// The variant's index is the command's stored tag (0 to 5).
using LayerCommand = std::variant<layer_command::AddKind, layer_command::AddSketchpad, layer_command::Delete,
                                  layer_command::Duplicate, layer_command::MoveUp, layer_command::MoveDown>;

// The tag callers keep for "no command chosen".
inline constexpr std::uint8_t no_layer_command = 6;

inline std::uint8_t layer_command_tag(const LayerCommand& command) {
    return static_cast<std::uint8_t>(command.index());
}

// Applies the command to the active scene and hands the scene to the
// publisher, which saves. An id the scene does not have changes nothing
// (Delete still tidies the groups and the selection). No undo step.
void apply_layer_command(App& app, const LayerCommand& command);

} // namespace zevo::layers_panel
