// Copy, delete and paste of canvas elements through the in-app element
// clipboard, so that elements copied from one scene can be pasted into any
// scene while the program runs.
#pragma once

#include "zevo-app/app/clip_entry.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/item.hpp"
#include "zevo-base/result.hpp"

#include <cstddef>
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
// Removes the selection's elements from the active scene (one undo step);
// the clipboard stays as it was.
void delete_selected(App& app);
// Deletes the current item alone, also during a multi-selection (one undo
// step), and says so. The backdrop of a split screen is refused with a
// hint; the drawing overlay is switched off instead.
void delete_item(App& app);
// The undo step taken before a newly picked file replaces a layer's.
void push_set_source_undo(App& app);
// Inserts the clipboard's elements into the active scene (one undo step)
// and selects them; in the scene they came from they land a little offset.
void paste(App& app);

// Inserts one entry into a scene; a refusal text goes to the status line.
std::optional<CanvasItem> paste_entry(App& app, std::size_t scene, ClipEntry entry);
// Inserts one entry into a scene of the settings: the inserted element, or
// a refusal text (empty when there is nothing to say).
Result<CanvasItem> insert_entry(AppConfig& settings, std::size_t scene, ClipEntry entry);

} // namespace zevo::canvas
