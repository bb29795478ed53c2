// The quick colour chooser: one row of six preset swatches, a hex field and
// a "More colours…" button that the caller answers with a fuller chooser of
// its own. It edits the caller's colour in place.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-core/color.hpp"

#include <array>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

// The swatches, left to right.
inline constexpr std::array<Rgb, 6> colour_swatches = {
    Rgb{255, 255, 255}, Rgb{255, 209, 102}, Rgb{156, 144, 255},
    Rgb{31, 208, 138},  Rgb{255, 77, 100},  Rgb{17, 20, 27},
};

struct ColourPopupResult {
    // A swatch was clicked or a valid hex colour typed in this frame.
    bool changed = false;
    // The "More colours…" button.
    ui::Response more_colours{};
};

// `salt` tells the rows of one Ui apart: the hex field's text is kept under
// the Ui's id with ("ui5-hex", salt). The selection marks are drawn against
// the colour as it was when the call began.
ColourPopupResult colour_popup(ui::Ui& ui, std::string_view salt, Rgb& colour);
ColourPopupResult colour_popup(ui::Ui& ui, ui::Id salt, Rgb& colour);

} // namespace zevo::ui5
