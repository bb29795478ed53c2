// One element copied from a scene onto the in-app element clipboard.
#pragma once

#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/note.hpp"
#include "zevo-core/config/split_screen.hpp"
#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/overlay/border.hpp"

#include <string>
#include <variant>

namespace zevo {

// A name card travels with its library name; pasting adds a new card.
struct ClipLowerThird {
    std::string name;
    LowerThird card;
};

// A copied background travels as a box showing the scene's main source.
using ClipEntry = std::variant<Layer, Slot, BorderSettings, ClipLowerThird, Note>;

} // namespace zevo
