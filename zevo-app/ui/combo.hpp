// The combo box: a button showing the current choice with an arrow at its
// right end; a click opens its list in the context's one popup, below the
// button where the list fits above the bottom of the screen and above it
// otherwise. A list taller than the style's combo height scrolls. Picking a
// row, a press elsewhere or Escape closes it.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::ui {

class Ui;
struct WidgetLook;

// Paints the arrow into `slot`, the square at the button's right end grown
// by the state's expansion, in `look` (the open look while the list shows,
// else the pointer's); `above` says the list opened above the button.
using ComboArrow =
    std::function<void(Ui& ui, const Rect& slot, const WidgetLook& look, bool open, bool above)>;

struct ComboSetup {
    std::string label{};          // for the accessibility tree
    std::optional<float> width{}; // the style's combo width when unset
    ComboArrow arrow{};           // a plain chevron when unset
};

// The button and, while open, the list that `rows` draws (rows are
// usually `selectable_row`s of menu.hpp; the builder applies a pick).
Response combo_box(Ui& ui, Id id, std::string_view selected_text, const ComboSetup& setup,
                   const std::function<void(Ui&)>& rows);

// A combo box over `choices`: a pick sets `selected` and marks the
// response changed.
Response combo(Ui& ui, Id id, std::size_t& selected, std::span<const std::string> choices,
               const ComboSetup& setup);

} // namespace zevo::ui
