// The scene's picture editors in the Source card of the settings window: the
// one source a plain scene shows, the "Sources…" button that shows the
// source library card, and the split-screen editor with its box and caption
// editors. They draw in the settings pages' form style (ui5::COMPACT_PANEL).
#pragma once

#include "zevo-app/ui5/text_style_editor.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo {
class App;
struct SourceLibrary;
} // namespace zevo

namespace zevo::ui {
class Ui;
}

namespace zevo::dual_tab {

// The picker and the library's entries of a scene that shows one source.
// A pick sets the scene's source, publishes and saves; it is not undone
// (choosing what a scene shows is not an edit of the scene's look). Only
// for an active scene without a split screen.
void main_picture_editor(App& app, ui::Ui& ui);

// "Sources…", or "Done" while the library card shows: flips the card, and
// opening it selects the active scene's source there.
void sources_button(App& app, ui::Ui& ui);

// The active scene's split screen: its arrangement, each box and the
// backdrop. Every control of one frame edits a working copy that goes back
// as one "split" undo step, publish and save when anything changed. Draws
// nothing for a scene without a split screen.
void split_editor(App& app, ui::Ui& ui);

// A library entry as the box pickers list it.
using LibraryEntry = std::pair<std::uint64_t, std::string>;

// What the split editor hands the editor of box `index` (from 0).
struct BoxEditing {
    Slot& slot;
    std::size_t index;
    bool& changed;
    std::span<const LibraryEntry> library;
    std::span<const ui5::InstalledFont> fonts;
    bool advanced;
};

// The rows of one box: what it shows, where it sits, its size, fit and
// shape, and the captions above and below it. Sets `changed` on any edit.
void box_editor(const BoxEditing& box, ui::Ui& ui);

// One caption of box `box`; `word` is "Above" or "Below".
struct CaptionEditing {
    std::size_t box;
    std::string_view word;
    Caption& caption;
    bool& changed;
    std::span<const ui5::InstalledFont> fonts;
    bool advanced;
};

// The text field and, once the caption has text, its placement and style.
void caption_field(const CaptionEditing& caption, ui::Ui& ui);

// The library's entries as (id, name), in library order.
std::vector<LibraryEntry> library_entries(const SourceLibrary& library);

// The face of the arrangement picker: the detected arrangement's name, or
// "Custom ({} boxes)" (translated) for a layout that matches none.
std::string arrangement_face(const SplitScreen& split);

// The title of box `index`'s section under the titles of the detected
// arrangement (arrangement 0's for a custom layout), "Box {}" beyond them.
std::string box_title(std::span<const std::string> titles, std::size_t index);

// Whether picking a listed arrangement can drop a box that shows a source:
// more boxes show one than the smallest arrangement has.
bool arrangement_drops_sources(const SplitScreen& split);

// The height that makes a box square on the 16:9 frame (w × 16 / 9, kept
// to 0.02 … 1.0), or none while it is within 0.004 of being so.
std::optional<float> round_height(const LayerRect& rect);

} // namespace zevo::dual_tab
