/*
 * Carries out one layer command on the active scene. apply_layer_command takes the settings for
 * writing, lets std::visit pick the matching Apply overload, and then publishes the scene.
 * Commands name layers by id, and one whose id is not found leaves the layer list as it was.
 */
#include "zevo-app/canvas/layer_commands.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace zevo::layers_panel {

namespace {

using namespace layer_command;

// The list position of the first layer with the id, or the list's size.
std::size_t position_of(const Profile& scene, std::uint64_t id) {
    const auto found = std::ranges::find(scene.layers, id, &Layer::id);
    return static_cast<std::size_t>(found - scene.layers.begin());
}

void forget_selected(CanvasEditing& editing, std::uint64_t id) {
    const CanvasItem gone{CanvasKind::Layer, id};
    if (editing.selected.same(gone))
        editing.selected = {};
    // Left as it is otherwise: the stage tidies a one-member selection on
    // its next frame.
    std::erase_if(editing.multi_selection, [&](const CanvasItem& item) { return item.same(gone); });
}

struct Apply {
    App& app;
    AppConfig& settings;
    std::string base_url;

    void operator()(const AddKind& add) const {
        Profile& scene = settings.active_profile_mut();
        scene.layers.push_back(Layer::make_of_kind(add.kind, scene.next_layer_id()));
    }

    void operator()(const AddSketchpad&) const {
        // The room is settled first because both the layer's name and its address are built from
        // it.
        const std::string room = settings.ensure_sketchpad_room();
        Profile& scene = settings.active_profile_mut();
        Layer layer = Layer::make_of_kind(NewLayerKind::Web, scene.next_layer_id());
        layer.name = "Sketchpad " + room;
        std::get<WebLayer>(layer.kind).url = source::sketchpad_view_url(base_url, room);
        scene.layers.push_back(std::move(layer));
    }

    void operator()(const Delete& del) const {
        Profile& scene = settings.active_profile_mut();
        std::erase_if(scene.layers, [&](const Layer& layer) { return layer.id == del.id; });
        // Groups are pruned only once the layer is gone, and the selection is cleaned so that it
        // does not keep naming a deleted id.
        scene.prune_groups();
        forget_selected(app.editing(), del.id);
    }

    void operator()(const Duplicate& dup) const {
        Profile& scene = settings.active_profile_mut();
        const std::size_t at = position_of(scene, dup.id);
        if (at == scene.layers.size())
            return;
        Layer copy = scene.layers[at];
        // The copy needs its own id, since lookups stop at the first match and would never reach
        // it. It goes to the end of the list, not beside its source.
        copy.id = scene.next_layer_id();
        copy.name += " copy";
        scene.layers.push_back(std::move(copy));
    }

    void operator()(const MoveUp& up) const {
        Profile& scene = settings.active_profile_mut();
        const std::size_t at = position_of(scene, up.id);
        // Index 0 has no earlier neighbour, and an index equal to the size means the id was not
        // found.
        if (at > 0 && at < scene.layers.size())
            std::swap(scene.layers[at], scene.layers[at - 1]);
    }

    void operator()(const MoveDown& down) const {
        Profile& scene = settings.active_profile_mut();
        const std::size_t at = position_of(scene, down.id);
        // Adding to the index instead of subtracting from the size avoids unsigned wrap-around on
        // an empty list, and also rules out an id that was not found.
        if (at + 1 < scene.layers.size())
            std::swap(scene.layers[at], scene.layers[at + 1]);
    }
};

} // namespace

void apply_layer_command(App& app, const LayerCommand& command) {
    AppConfig& settings = app.config_mut();
    std::visit(Apply{app, settings, settings.sketchpad_base_url}, command);
    // Runs after each command, even one that changed nothing.
    app.publish_scene();
}

} // namespace zevo::layers_panel
