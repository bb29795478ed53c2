// The editor of a presenter note: TEXT (the mark-up buttons and the note's
// text), FORMAT (alignment, line height, size and font) and APPEARANCE
// (text and box colours, the box's opacity). The note's place is dragged on
// the stage. It edits the note in place and says so through the changed
// flag; the edit cycle around it records, publishes and saves.
#pragma once

#include "zevo-app/palette/text_style.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace zevo {
class App;
struct Note;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

struct NotePanelInputs {
    bool& changed;
    Note& note;
    std::span<const InstalledFont> fonts;
};

void note_panel(const NotePanelInputs& in, const std::array<ui::Ui*, 3>& targets);

// The note entry: the note of the active scene with that id; nothing for
// none. True when the settings changed.
bool note_entry(App& app, ui::Ui& ui, std::uint64_t note_id);

} // namespace zevo::palette
