// The "Learn more" link that panels place beside their headings: a click
// opens the built-in guide at one section.
#pragma once

#include "zevo-app/net/guide.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::help_doc {

// A hyperlink of the layer, as tall as a button, the text in the link
// colour, underlined with the hand cursor while hovered. A click opens the
// guide at `topic` through `opener`; a failure goes to the failure slot
// that the status line empties.
ui::Response learn_more_link(ui::Ui& ui, std::string_view topic,
                             const Opener& opener = app_paths::open_with_shell);

} // namespace zevo::help_doc
