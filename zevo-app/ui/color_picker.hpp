// The toolkit's own colour picker for an opaque colour: a saturation and
// value square beside a hue bar, with no options menu, no number inputs and
// no preview. The layer places it and keeps the colour opaque.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

namespace zevo::ui {

class Ui;

// The picker `width` points wide (its square fills what the hue bar
// leaves). A change the user makes is written into `colour` at alpha 255
// and marks the response changed, in every frame the colour moves.
Response color_picker(Ui& ui, Id id, Color32& colour, float width);

} // namespace zevo::ui
