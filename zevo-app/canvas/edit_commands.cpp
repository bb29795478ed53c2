#include "zevo-app/canvas/edit_commands.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/boxes.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace zevo::canvas {

namespace {

const Layer* find_layer(const Profile& scene, std::uint64_t id) {
    for (const Layer& layer : scene.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

const Note* find_note(const Profile& scene, std::uint64_t id) {
    for (const Note& note : scene.notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

const Slot* find_box(const Profile& scene, std::uint64_t position) {
    if (!scene.dual || position >= scene.dual->slots.size())
        return nullptr;
    return &scene.dual->slots[position];
}

void nudge(LayerRect& rect) {
    rect.x = std::min(rect.x + 0.03f, 0.96f);
    rect.y = std::min(rect.y + 0.03f, 0.96f);
}

// Moves a pasted element off the one it was copied from.
void shift_for_same_scene(ClipEntry& entry) {
    if (auto* box = std::get_if<Slot>(&entry)) {
        nudge(box->rect);
    } else if (auto* note = std::get_if<Note>(&entry)) {
        nudge(note->rect);
    } else if (auto* layer = std::get_if<Layer>(&entry)) {
        if (auto* rect = media_rect(*layer)) {
            if (*rect)
                nudge(**rect);
        } else {
            layer->placement.offset_x += 0.02f;
            layer->placement.offset_y += 0.02f;
        }
    }
}

std::vector<ClipEntry> snapshots_of(const AppConfig& settings, const std::vector<CanvasItem>& items) {
    std::vector<ClipEntry> out;
    for (const CanvasItem& item : items)
        if (auto entry = snapshot_item(settings, item))
            out.push_back(std::move(*entry));
    return out;
}

// Groups name boxes by position: the removed one leaves its groups and
// the boxes after it move down one place, so no group takes in another box.
void forget_box_in_groups(Profile& scene, std::uint64_t position) {
    for (Group& group : scene.groups) {
        std::erase(group.members, GroupMember{SlotMember{position}});
        for (GroupMember& member : group.members)
            if (auto* box = std::get_if<SlotMember>(&member); box && box->index > position)
                --box->index;
    }
}

// Removes the items from the scene; selected boxes go from the highest
// position down so that no removal shifts another selected box.
void remove_items(Profile& scene, const std::vector<CanvasItem>& items) {
    std::vector<std::uint64_t> boxes;
    for (const CanvasItem& item : items) {
        switch (item.kind) {
        case CanvasKind::Background:
            scene.source_id.reset();
            break;
        case CanvasKind::Box:
            boxes.push_back(item.index);
            break;
        case CanvasKind::Layer:
            std::erase_if(scene.layers, [&](const Layer& l) { return l.id == item.index; });
            break;
        case CanvasKind::Border:
            scene.border.enabled = false;
            break;
        case CanvasKind::LowerThird:
            scene.lower_third_id.reset();
            break;
        case CanvasKind::Note:
            std::erase_if(scene.notes, [&](const Note& n) { return n.id == item.index; });
            break;
        case CanvasKind::Annotation:
        case CanvasKind::None:
            break;
        }
    }
    if (!boxes.empty() && scene.dual) {
        std::sort(boxes.begin(), boxes.end(), std::greater<>());
        boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
        auto& slots = scene.dual->slots;
        for (std::uint64_t position : boxes) {
            if (position >= slots.size())
                continue;
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(position));
            forget_box_in_groups(scene, position);
        }
        if (slots.empty())
            scene.dual.reset();
    }
    scene.prune_groups();
}

// "“Title”" for one element, "3 elements" for several.
std::string what_of(const AppConfig& settings, const CanvasEditing& editing, std::size_t count) {
    if (count == 1)
        return fmt::format("“{}”", editing.selected.is_none() ? std::string()
                                                              : item_label(settings, editing.selected));
    return fmt::format("{} {}", count, i18n::tr("elements"));
}

} // namespace

std::optional<ClipEntry> snapshot_item(const AppConfig& settings, CanvasItem item) {
    const Profile& scene = settings.active_profile_ref();
    switch (item.kind) {
    case CanvasKind::Background:
        if (!scene.source_id)
            return std::nullopt;
        return main_source_box(*scene.source_id);
    case CanvasKind::Box:
        if (const Slot* box = find_box(scene, item.index))
            return *box;
        return std::nullopt;
    case CanvasKind::Layer:
        if (const Layer* layer = find_layer(scene, item.index))
            return *layer;
        return std::nullopt;
    case CanvasKind::Border:
        return scene.border;
    case CanvasKind::LowerThird:
        if (const auto* card = LowerThirdLibrary::find(settings.lower_thirds.cards, scene.lower_third_id))
            return ClipLowerThird{card->name, card->card};
        return std::nullopt;
    case CanvasKind::Note:
        if (const Note* note = find_note(scene, item.index))
            return *note;
        return std::nullopt;
    case CanvasKind::Annotation:
    case CanvasKind::None:
        return std::nullopt;
    }
    return std::nullopt;
}

void copy_selected(App& app) {
    CanvasEditing& editing = app.editing();
    std::vector<ClipEntry> entries = snapshots_of(app.config(), editing.selection());
    if (entries.empty())
        return;
    const std::size_t count = entries.size();
    editing.clipboard_scene = app.config().active_profile;
    editing.element_clipboard = std::move(entries);
    app.set_status(fmt::format("{} {} — {}", i18n::tr("Copied"), what_of(app.config(), editing, count),
                               i18n::tr("Ctrl+V pastes it into any scene.")));
}

void delete_selected(App& app) {
    CanvasEditing& editing = app.editing();
    const std::vector<CanvasItem> items = editing.selection();
    const std::size_t count = snapshots_of(app.config(), items).size();
    if (count == 0)
        return;
    const std::string what = what_of(app.config(), editing, count);
    app.push_undo("delete-element");
    remove_items(app.config_mut().active_profile_mut(), items);
    editing.selected = {};
    editing.multi_selection.clear();
    app.publish_scene();
    app.set_status(fmt::format("{} {}.", i18n::tr("Deleted"), what));
}

void delete_item(App& app) {
    CanvasEditing& editing = app.editing();
    const CanvasItem item = editing.selected;
    if (item.is_none())
        return;
    const std::string label = item_label(app.config(), item);
    if (item.kind == CanvasKind::Background && app.config().active_profile_ref().dual) {
        app.set_status(std::string(i18n::tr(
            "This is the split screen's backdrop — delete its boxes instead, or change its colour below.")));
        return;
    }
    if (item.kind == CanvasKind::Annotation) {
        // Switching the drawing overlay off publishes and saves by itself.
        app.set_annotation_overlay(false);
        editing.selected = {};
        return;
    }
    app.push_undo("delete-element");
    remove_items(app.config_mut().active_profile_mut(), {item});
    editing.selected = {};
    // The rest of a multi-selection keeps naming the elements it named: the
    // boxes after a removed one have moved down one place.
    std::erase_if(editing.multi_selection, [&](const CanvasItem& member) { return member.same(item); });
    if (item.kind == CanvasKind::Box)
        for (CanvasItem& member : editing.multi_selection)
            if (member.kind == CanvasKind::Box && member.index > item.index)
                --member.index;
    app.publish_scene();
    app.set_status(fmt::format("{} “{}”.", i18n::tr("Deleted"), label));
}

void push_set_source_undo(App& app) {
    app.push_undo("set-source");
}

void paste(App& app) {
    CanvasEditing& editing = app.editing();
    if (!editing.element_clipboard || editing.element_clipboard->empty())
        return;
    std::vector<ClipEntry> entries = *editing.element_clipboard;
    const std::size_t count = entries.size();
    app.push_undo("paste-element");
    const std::size_t scene = app.config().active_profile;
    const bool same_scene = scene == editing.clipboard_scene;
    std::vector<CanvasItem> pasted;
    for (ClipEntry& entry : entries) {
        if (same_scene)
            shift_for_same_scene(entry);
        if (auto item = paste_entry(app, scene, std::move(entry)))
            pasted.push_back(*item);
    }
    if (pasted.empty())
        return;
    select_items(editing, std::move(pasted));
    app.publish_scene();
    if (count == 1)
        app.set_status(std::string(i18n::tr("Pasted")) + ".");
    else
        app.set_status(fmt::format("{} {}.", count, i18n::tr("elements pasted")));
}

std::optional<CanvasItem> paste_entry(App& app, std::size_t scene, ClipEntry entry) {
    auto inserted = insert_entry(app.config_mut(), scene, std::move(entry));
    if (inserted)
        return *inserted;
    if (!inserted.error().empty())
        app.set_status(std::string(i18n::tr(inserted.error())));
    return std::nullopt;
}

Result<CanvasItem> insert_entry(AppConfig& settings, std::size_t scene_index, ClipEntry entry) {
    if (scene_index >= settings.profiles.size())
        return fail("");
    Profile& scene = settings.profiles[scene_index];
    if (auto* layer = std::get_if<Layer>(&entry)) {
        layer->id = scene.next_layer_id();
        scene.layers.push_back(std::move(*layer));
        return CanvasItem{CanvasKind::Layer, scene.layers.back().id};
    }
    if (auto* box = std::get_if<Slot>(&entry))
        return insert_box(settings, scene_index, std::move(*box));
    if (auto* border = std::get_if<BorderSettings>(&entry)) {
        scene.border = std::move(*border);
        scene.border.enabled = true;
        return CanvasItem{CanvasKind::Border, 0};
    }
    if (auto* card = std::get_if<ClipLowerThird>(&entry)) {
        scene.lower_third_id = settings.lower_thirds.add(std::move(card->card), card->name);
        return CanvasItem{CanvasKind::LowerThird, 0};
    }
    Note& note = std::get<Note>(entry);
    note.id = scene.next_note_id();
    scene.notes.push_back(std::move(note));
    return CanvasItem{CanvasKind::Note, scene.notes.back().id};
}

} // namespace zevo::canvas
