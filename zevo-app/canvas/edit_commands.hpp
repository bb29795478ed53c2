// Copy, delete and paste of canvas elements through the in-app element
// clipboard, so that elements copied from one scene can be pasted into any
// scene while the program runs.
#pragma once

#include "zevo-app/app/clip_entry.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/item.hpp"
#include "zevo-base/result.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo

namespace zevo::canvas {

// A copy of the item as it is in the active scene; none for an item that
// does not exist or cannot be copied (the drawing overlay).
std::optional<ClipEntry> snapshot_item(const AppConfig& settings, CanvasItem item);

// Replaces the clipboard with the selection's elements and says so.
void copy_selected(App& app);
// Fills the clipboard with the selection's elements as Copy does, then
// removes them from the active scene (one undo step), silently.
void cut_selected(App& app);
// Deletes the current item alone, also during a multi-selection (one undo
// step), and says so. The backdrop of a split screen is refused with a
// hint; the drawing overlay is switched off instead.
void delete_item(App& app);
// The undo step taken before a newly picked file replaces a layer's.
void push_set_source_undo(App& app);
// Inserts the clipboard's elements into the active scene (one undo step)
// and selects them; in the scene they came from they land a little offset.
void paste(App& app);

// Copies the selection's elements into another scene (one undo step) and
// says so; the active scene, the selection and the clipboard stay.
void copy_to_scene(App& app, std::size_t target);
// Inserts the entries into a scene unshifted: how many arrived.
std::size_t copy_entries_to_scene(App& app, std::size_t target, std::vector<ClipEntry> entries);
// Moves the current layer one place towards the end of the scene's list
// (step > 0, drawn later: forward) or towards its start; nothing at an end.
void reorder_layer(App& app, std::int32_t step);

// Inserts one entry into a scene; a refusal text goes to the status line.
std::optional<CanvasItem> paste_entry(App& app, std::size_t scene, ClipEntry entry);
// Inserts one entry into a scene of the settings: the inserted element, or
// a refusal text (empty when there is nothing to say).
Result<CanvasItem> insert_entry(AppConfig& settings, std::size_t scene, ClipEntry entry);

} // namespace zevo::canvas
