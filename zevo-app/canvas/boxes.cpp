/*
 * Finds a place in a scene for an arriving box: a new split screen, a free place in the existing
 * one, or a Source layer once four boxes are there. The item handed back names a box by position
 * and a layer by id.
 */
#include "zevo-app/canvas/boxes.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"

#include <utility>

namespace zevo::canvas {

namespace {
constexpr std::size_t most_boxes = 4;
}

Slot main_source_box(std::uint64_t source_id) {
    Slot box;
    box.source_id = source_id;
    box.rect = LayerRect{0.0f, 0.0f, 1.0f, 1.0f};
    box.fit = Fit::Fill;
    box.shape = SlotShape::Rectangle;
    return box;
}

Result<CanvasItem> insert_box(AppConfig& settings, std::size_t scene_index, Slot box) {
    const NamedSource* source =
        box.source_id ? SourceLibrary::find(settings.sources.sources, box.source_id) : nullptr;
    std::string label = source ? source->name : std::string(i18n::tr("Box"));

    Profile& scene = settings.profiles[scene_index];
    if (!scene.dual) {
        SplitScreen split;
        // The exchange empties the scene's main source while reading it, so the picture moves into
        // the split. The new box then lands at position 1, or at 0 when there was no main source.
        if (const auto main = std::exchange(scene.source_id, std::nullopt))
            split.slots.push_back(main_source_box(*main));
        split.slots.push_back(std::move(box));
        const std::uint64_t position = split.slots.size() - 1;
        scene.dual = std::move(split);
        return CanvasItem{CanvasKind::Box, position};
    }
    auto& slots = scene.dual->slots;
    if (slots.size() < most_boxes) {
        slots.push_back(std::move(box));
        return CanvasItem{CanvasKind::Box, slots.size() - 1};
    }
    if (!box.source_id)
        return fail(std::string(
            i18n::key("That scene's boxes are full, and an empty box has nothing to carry over.")));
    // Only the source, rectangle and fit cross over to the layer; the box's shape is left behind.
    Layer layer = Layer::make_of_kind(NewLayerKind::Source, scene.next_layer_id());
    layer.name = std::move(label);
    auto& kind = std::get<SourceLayer>(layer.kind);
    kind.source_id = box.source_id;
    kind.media.rect = box.rect;
    kind.media.fit = box.fit;
    scene.layers.push_back(std::move(layer));
    return CanvasItem{CanvasKind::Layer, scene.layers.back().id};
}

} // namespace zevo::canvas
