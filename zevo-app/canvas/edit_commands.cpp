/*
 * Carries elements between scenes and the clipboard. Leaving a scene goes through snapshot_item,
 * which copies the element by value into a ClipEntry; arriving goes through insert_entry, which
 * finds it a place and returns the item that names it there. The commands around these two share
 * the editing state: the selected item, the multi-selection, the clipboard and the scene it was
 * filled from. Undo steps are pushed before the config is changed. Boxes are named by position but
 * layers and notes by id, so only the removal of a box makes it necessary to renumber groups and
 * selections.
 */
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

const Layer* find_scene_layer(const Profile& scene, std::uint64_t id) {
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

// Gives null both when the scene has no split screen and when the position lies past the last box.
const Slot* find_box(const Profile& scene, std::uint64_t position) {
    if (!scene.dual || position >= scene.dual->slots.size())
        return nullptr;
    return &scene.dual->slots[position];
}

// Coordinates are fractions of the frame. An x of 0.50 becomes 0.53, while 0.95 stops at 0.96,
// which keeps the top-left corner inside the picture. The size is not altered, so the far edge may
// still reach outside.
void nudge(LayerRect& rect) {
    rect.x = std::min(rect.x + 0.03f, 0.96f);
    rect.y = std::min(rect.y + 0.03f, 0.96f);
}

// Moves a pasted element off the one it was copied from.
void shift_for_same_scene(ClipEntry& entry) {
    // A border or a lower third matches none of these branches and stays as it is: a scene has one
    // place for each, so pasting replaces what is there and nothing could lie hidden beneath.
    if (auto* box = std::get_if<Slot>(&entry)) {
        nudge(box->rect);
    } else if (auto* note = std::get_if<Note>(&entry)) {
        nudge(note->rect);
    } else if (auto* layer = std::get_if<Layer>(&entry)) {
        // The result points to an optional rectangle. A null pointer means that the layer is moved
        // by its placement offsets instead; an empty optional means a layer with no rectangle
        // stored, which is left alone.
        if (auto* rect = media_rect(*layer)) {
            if (*rect)
                nudge(**rect);
        } else {
            layer->placement.offset_x += 0.02f;
            layer->placement.offset_y += 0.02f;
        }
    }
}

// The selection's snapshots with the items that gave them, in order.
struct Snapshots {
    // Entry i was taken from item i. copy_to_scene relies on this to name the element that
    // arrived, so the two lists must grow together.
    std::vector<ClipEntry> entries;
    std::vector<CanvasItem> items;
};

Snapshots snapshots_of(const AppConfig& settings, const std::vector<CanvasItem>& items) {
    Snapshots out;
    for (const CanvasItem& item : items) {
        // An item with nothing to copy is skipped in both lists at once, which keeps their
        // positions matched.
        if (auto entry = snapshot_item(settings, item)) {
            out.entries.push_back(std::move(*entry));
            out.items.push_back(item);
        }
    }
    return out;
}

// Inserts the entries into a scene unshifted; the positions of those that
// arrived.
std::vector<std::size_t> insert_all(App& app, std::size_t target, std::vector<ClipEntry> entries) {
    // Positions are collected instead of a count so that the caller can find the item behind each
    // arrival. If the second of three entries is refused, the result is 0 and 2.
    std::vector<std::size_t> inserted;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (paste_entry(app, target, std::move(entries[i])))
            inserted.push_back(i);
    return inserted;
}

// Groups name boxes by position: the removed one leaves its groups and
// the boxes after it move down one place, so no group takes in another box.
void forget_box_in_groups(Profile& scene, std::uint64_t position) {
    for (Group& group : scene.groups) {
        // The removed box has to leave before the renumbering. When box 1 goes, a member 2 becomes
        // 1, and erasing afterwards would throw that one out as well.
        std::erase(group.members, GroupMember{SlotMember{position}});
        for (GroupMember& member : group.members)
            if (auto* box = std::get_if<SlotMember>(&member); box && box->index > position)
                --box->index;
    }
}

// Removes the items from the scene; selected boxes go from the highest
// position down so that no removal shifts another selected box.
void remove_items(Profile& scene, const std::vector<CanvasItem>& items) {
    // Boxes are only gathered in the loop, since erasing one at once would shift the positions
    // still to come. Layers and notes go by id and can be removed straight away.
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
            // The border is only switched off; its look stays stored in the scene.
            scene.border.enabled = false;
            break;
        case CanvasKind::LowerThird:
            // Only the scene's link is cut; the card itself stays in the library.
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
        // Duplicates must go, and unique finds them only in sorted order. For 2, 0, 2 the removals
        // are 2 and then 0; a second 2 would hit the box that had just moved into that place.
        std::sort(boxes.begin(), boxes.end(), std::greater<>());
        boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
        auto& slots = scene.dual->slots;
        for (std::uint64_t position : boxes) {
            if (position >= slots.size())
                continue;
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(position));
            forget_box_in_groups(scene, position);
        }
        // An emptied split screen is dropped altogether, so the scene counts as having none and
        // insert_box starts a new one for the next box.
        if (slots.empty())
            scene.dual.reset();
    }
    // Runs once at the end, so that it sees the scene as all the removals have left it.
    scene.prune_groups();
}

// "“Title”" for the one element copied, "3 elements" for several.
std::string what_of(const AppConfig& settings, const Snapshots& copied) {
    // The label is looked up in the current settings, so this has to be called while the copied
    // item still exists there.
    if (copied.items.size() == 1)
        return fmt::format("“{}”", item_label(settings, copied.items.front()));
    return fmt::format("{} {}", copied.items.size(), i18n::tr("elements"));
}

} // namespace

// Works on the active scene only and returns a copy, so later edits to the scene do not reach the
// clipboard. An empty result means that the item has gone or has nothing that can be copied.
std::optional<ClipEntry> snapshot_item(const AppConfig& settings, CanvasItem item) {
    const Profile& scene = settings.active_profile_ref();
    switch (item.kind) {
    case CanvasKind::Background:
        if (!scene.source_id)
            return std::nullopt;
        // The main picture is copied as a box covering the whole frame, so it is pasted as a box
        // and does not replace the target scene's main source.
        return main_source_box(*scene.source_id);
    case CanvasKind::Box:
        if (const Slot* box = find_box(scene, item.index))
            return *box;
        return std::nullopt;
    case CanvasKind::Layer:
        if (const Layer* layer = find_scene_layer(scene, item.index))
            return *layer;
        return std::nullopt;
    case CanvasKind::Border:
        return scene.border;
    case CanvasKind::LowerThird:
        // Takes the card's name and content instead of its id, so pasting does not depend on the
        // library entry still being there.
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
    Snapshots copied = snapshots_of(app.config(), editing.selection());
    // With nothing to copy, the earlier clipboard is kept.
    if (copied.entries.empty())
        return;
    const std::string what = what_of(app.config(), copied);
    // Remembered so that paste can tell whether it would cover the originals and has to shift the
    // copies.
    editing.clipboard_scene = app.config().active_profile;
    editing.element_clipboard = std::move(copied.entries);
    app.set_status(
        fmt::format("{} {} — {}", i18n::tr("Copied"), what, i18n::tr("Ctrl+V pastes it into any scene.")));
}

void cut_selected(App& app) {
    CanvasEditing& editing = app.editing();
    // A copy of the list, because the selection is cleared below. The snapshots must also be taken
    // before the removal, as they are read from the scene.
    const std::vector<CanvasItem> items = editing.selection();
    Snapshots cut = snapshots_of(app.config(), items);
    if (cut.entries.empty())
        return;
    editing.clipboard_scene = app.config().active_profile;
    editing.element_clipboard = std::move(cut.entries);
    app.push_undo("delete-element");
    remove_items(app.config_mut().active_profile_mut(), items);
    // Cleared after the removal, since a stored box position could now name a different box.
    editing.selected = {};
    editing.multi_selection.clear();
    app.publish_scene();
}

void delete_item(App& app) {
    CanvasEditing& editing = app.editing();
    const CanvasItem item = editing.selected;
    if (item.is_none())
        return;
    // The label is read now because the item can no longer be looked up once it is removed, and
    // the closing message needs it.
    const std::string label = item_label(app.config(), item);
    // With a split screen the background is only what lies behind the boxes, so the request ends
    // in a message, before any undo step is pushed.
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
    // When box 1 is deleted, a selected box 3 becomes 2 and box 0 keeps its place. `item` is a
    // copy, so its index is still there although the selection has been reset.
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
    // Works on a copy, because each entry is shifted and then moved away, while the clipboard must
    // remain whole for the next paste. Pasting twice into the same scene therefore gives the same
    // shift both times, not a growing one.
    std::vector<ClipEntry> entries = *editing.element_clipboard;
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
    // The count is the clipboard's, refused entries included; the pasted
    // items show as the selection.
    const std::size_t count = entries.size();
    select_items(editing, std::move(pasted));
    app.publish_scene();
    if (count == 1)
        app.set_status(std::string(i18n::tr("Pasted")) + ".");
    else
        app.set_status(fmt::format("{} {}.", count, i18n::tr("elements pasted")));
}

void copy_to_scene(App& app, std::size_t target) {
    // Copying into the active scene is ignored; paste covers that case, with its shift.
    if (target == app.config().active_profile)
        return;
    Snapshots copied = snapshots_of(app.config(), app.editing().selection());
    if (copied.entries.empty() || target >= app.config().profiles.size())
        return;
    const std::string name = app.config().profiles[target].name;
    app.push_undo("copy-element");
    const std::vector<std::size_t> inserted = insert_all(app, target, std::move(copied.entries));
    if (inserted.empty())
        return;
    // Only another scene changed: nothing new goes to air.
    app.save_config();
    // The status names what arrived: a refused entry was not copied.
    if (inserted.size() == 1)
        app.set_status(fmt::format("{} “{}” → “{}”.", i18n::tr("Copied"),
                                   item_label(app.config(), copied.items[inserted.front()]), name));
    else
        app.set_status(
            fmt::format("{} {} {} → “{}”.", i18n::tr("Copied"), inserted.size(), i18n::tr("elements"), name));
}

// Pushes no undo step and saves nothing, which leaves both to the caller. A refused entry still
// puts its message in the status line through paste_entry.
std::size_t copy_entries_to_scene(App& app, std::size_t target, std::vector<ClipEntry> entries) {
    return insert_all(app, target, std::move(entries)).size();
}

// Only the sign of the step counts: above zero the layer moves one place towards the end of the
// list, which the menu calls forward, and otherwise one place towards the start.
void reorder_layer(App& app, std::int32_t step) {
    const CanvasItem item = app.editing().selected;
    if (item.kind != CanvasKind::Layer)
        return;
    std::vector<Layer>& layers = app.config_mut().active_profile_mut().layers;
    const auto at =
        std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.id == item.index; });
    if (at == layers.end())
        return;
    const std::size_t i = static_cast<std::size_t>(at - layers.begin());
    // Held within the list at both ends. With three layers, index 2 stays 2 going forward and 0
    // stays 0 going back, and an unchanged place returns before an undo step is pushed.
    const std::size_t j = step > 0 ? std::min(i + 1, layers.size() - 1) : (i == 0 ? 0 : i - 1);
    if (j == i)
        return;
    app.push_undo("reorder-layer");
    std::swap(layers[i], layers[j]);
    app.publish_scene();
}

// Turns a failure into a status message. The error is a translation key, translated here; an empty
// one, as given for a scene index out of range, stays silent.
std::optional<CanvasItem> paste_entry(App& app, std::size_t scene, ClipEntry entry) {
    auto inserted = insert_entry(app.config_mut(), scene, std::move(entry));
    if (inserted)
        return *inserted;
    if (!inserted.error().empty())
        app.set_status(std::string(i18n::tr(inserted.error())));
    return std::nullopt;
}

// Changes only the settings it is given, with no undo step, publishing or saving, so each command
// can decide on those for itself. The entry is taken by value and used up.
Result<CanvasItem> insert_entry(AppConfig& settings, std::size_t scene_index, ClipEntry entry) {
    if (scene_index >= settings.profiles.size())
        return fail("");
    Profile& scene = settings.profiles[scene_index];
    if (auto* layer = std::get_if<Layer>(&entry)) {
        // The copied id may already be in use in the target scene, so the scene gives out a new
        // one.
        layer->id = scene.next_layer_id();
        scene.layers.push_back(std::move(*layer));
        return CanvasItem{CanvasKind::Layer, scene.layers.back().id};
    }
    if (auto* box = std::get_if<Slot>(&entry))
        return insert_box(settings, scene_index, std::move(*box));
    if (auto* border = std::get_if<BorderSettings>(&entry)) {
        scene.border = std::move(*border);
        // Switched on even if it was copied while off, so that the pasted border shows.
        scene.border.enabled = true;
        return CanvasItem{CanvasKind::Border, 0};
    }
    if (auto* card = std::get_if<ClipLowerThird>(&entry)) {
        // The card joins the library as part of the paste, and the scene is linked to the id that
        // the library returns.
        scene.lower_third_id = settings.lower_thirds.add(std::move(card->card), card->name);
        return CanvasItem{CanvasKind::LowerThird, 0};
    }
    // The other kinds of entry have returned by now. A new kind added to ClipEntry needs its own
    // branch above, because std::get throws when the entry is not a Note.
    Note& note = std::get<Note>(entry);
    note.id = scene.next_note_id();
    scene.notes.push_back(std::move(note));
    return CanvasItem{CanvasKind::Note, scene.notes.back().id};
}

} // namespace zevo::canvas
