// The editor of a layer element, in three sections: CONTENT (what the
// layer shows, by kind), POSITION & SIZE (whether it is shown, and its
// rectangle with fit and crop or its corner and nudge) and STYLE (opacity,
// flips and rotation of pictures, or the text style of text). It edits the
// layer in place and says so through the changed flag; the edit cycle
// around it records, publishes and saves.
#pragma once

#include "zevo-app/palette/layer_pickers.hpp"
#include "zevo-app/palette/text_style.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zevo {
class App;
namespace weather {
struct PlaceSearchState;
}
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// The salts of the three "Format" fields, by kind.
enum class FormatKind : int { Clock = 1, Countdown = 2, Elapsed = 3 };
// The identity salt of a layer's "Format" field: "palette-format", the
// layer's id and the kind's number, so no two layers, and no two kinds,
// share one field's edit state.
std::tuple<std::string_view, std::uint64_t, int> format_field_salt(std::uint64_t layer_id, FormatKind kind);

// What the entry lends the editor for one frame.
struct LayerPanelInputs {
    App& app;
    std::size_t scene;
    std::size_t layer;
    bool& choose_image;
    bool& choose_video;
    bool& changed;
    std::uint64_t layer_id;
    weather::PlaceSearchState& places;
    std::string sketchpad_base;
    std::span<const SourceChoice> sources;
    std::span<const InstalledFont> fonts;
};

// Draws CONTENT into target 0, POSITION & SIZE into 1 and STYLE into 2;
// the headings only in the columns (no section filter).
void layer_panel(const LayerPanelInputs& in, const std::array<ui::Ui*, 3>& targets);

// The "Room" row's control: the room code, "Draw at:" linking the room's
// address and "Copy", which puts that address on the clipboard.
void layer_room_row(ui::Ui& ui, std::string_view code, std::string_view address);

} // namespace zevo::palette
