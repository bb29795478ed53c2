// The editor of a split-screen box: CONTENT (the library source it shows
// with that source's own rows, how the picture fills the box, its shape),
// POSITION & SIZE (its rectangle) and CAPTIONS (the text above and below
// it). It edits the box and the library entry in place and says so through
// the changed flag; the edit cycle around it records, publishes and saves.
#pragma once

#include "zevo-app/palette/layer_pickers.hpp"
#include "zevo-app/palette/text_style.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zevo {
class App;
struct Caption;
struct Slot;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// What the box entry lends the editor for one frame.
struct SlotPanelInputs {
    App& app;
    std::size_t box;
    std::span<const SourceChoice> sources;
    // The box's source, updated when "Shows" picks another, so the rows
    // after it show the new one in the same frame.
    std::optional<std::uint64_t>& current;
    bool& changed;
    std::span<const InstalledFont> fonts;
};

// The box of the active scene at `box`; none without a split screen or
// beyond its boxes.
Slot* slot_at(App& app, std::size_t box);

void slot_panel(const SlotPanelInputs& in, const std::array<ui::Ui*, 3>& targets);

// "Shows": the combo "palette-slot-source" salted with the box index; a
// click records the entry's id in `chosen`. No entry clears the source.
bool slot_source_combo(ui::Ui& ui, std::string_view closed, std::size_t box, std::span<const SourceChoice> sources,
                       std::optional<std::uint64_t> current, std::optional<std::uint64_t>& chosen);

// The CAPTIONS column.
void slot_captions(const SlotPanelInputs& in, ui::Ui& ui);

// The caption being edited for a box: false "Above", true "Below", kept in
// the toolkit's memory by box index for the run.
bool caption_side(ui::Ui& ui, std::size_t box);
// A gap typed or dragged as percent of the frame height (0 to 10) as the
// fraction stored; none for a value that is no finite number.
std::optional<float> gap_fraction(double percent);

// The box entry: nothing without a split screen or for a box beyond it;
// else the editor, then the box source's drawing-room rows. True when the
// settings changed.
bool slot_entry(App& app, ui::Ui& ui, std::size_t box);

} // namespace zevo::palette
