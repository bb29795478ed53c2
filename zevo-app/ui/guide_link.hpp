// The "Learn more" link that panels place beside their headings: a click
// opens the built-in guide at one section.
#pragma once

#include "zevo-app/net/guide.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-app/ui/response.hpp"

#include <string_view>

namespace zevo::help_doc {

// Draws the link into the current window (as tall as a button, the text in
// the link colour). A click opens the guide at `topic` through `opener`; a
// failure goes to the failure slot that the status line empties.
Response learn_more_link(std::string_view topic, const Opener& opener = app_paths::open_with_shell);

} // namespace zevo::help_doc
