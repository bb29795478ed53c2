// The accessibility labels of the kit's buttons that show only an icon or a
// colour: the window header's close button, the guide buttons and the
// colour rows' swatches. Each label is translated anew whenever it is
// needed, so a change of language shows from the next frame on.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-core/color.hpp"

#include <functional>
#include <string>

namespace zevo::ui2_widgets {

// "Close", translated.
std::string close_label();
// "Open the guide for this section", translated; the same for every section.
std::string guide_label();
// The translated "Choose a colour", then " — rgb(R, G, B)" with the
// components in decimal: "Choose a colour — rgb(255, 0, 0)".
std::string colour_row_accessible_name(Rgb colour);

// Describes `response` as a button named by `label`, with the button's real
// enabled state (disabled inside a disabled scope). `label` runs only when
// the description is wanted: for the frame's event, or while the context
// collects its tree.
void describe_button(const ui::Response& response, const std::function<std::string()>& label);

} // namespace zevo::ui2_widgets
