// Opening the settings window on a page from a button elsewhere (a notice's
// "Install it", Go live without the camera, an editor's "Fill them"). The
// button points the user at the page that mends what it names, so in
// Starter mode, whose sidebar does not list Expert-only pages, the window
// shows that page all the same; its sidebar keeps the Starter rows. A page
// reached otherwise (a search result, the page left from Expert mode) still
// falls back to Scene in Starter mode.
#pragma once

#include "zevo-app/app/panel_state.hpp"

namespace zevo {
class App;
}

namespace zevo::settings {

// Opens the window on `page`, clearing the hint of an earlier search.
void open_page(App& app, SettingsPage page);

// Whether `page` is the one a button opened the window on and the window
// has stayed on it since. Closing the window or moving to another page
// ends that (`forget_asked_page`).
bool page_was_asked_for(const App& app, SettingsPage page);
void forget_asked_page(const App& app);

} // namespace zevo::settings
