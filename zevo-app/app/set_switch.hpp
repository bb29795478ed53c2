// What the application object itself asks of the scene sets: the switch
// that the remote's set commands run. It is the sets menu's own switch
// (zevo-app/scenes/sets_ui.cpp, which this library builds), so a set chosen
// from the phone, the Stream Deck or the title bar clears the same
// selections and thumbnails and leaves the same undo step; the App reaches
// it without standing on the panels' floor.
#pragma once

#include <string>

namespace zevo {

class App;

namespace sets_ui {

// Makes the named set the live one. The set in use already: nothing. A
// refused switch leaves its reason in the status line and nothing else.
// Otherwise every selection and thumbnail goes, the new set's active scene
// is handed over and its keys registered, the settings are saved, one undo
// step "switch-set" brings the earlier set back, and the toast names the
// set.
void switch_set(App& app, const std::string& name);

} // namespace sets_ui
} // namespace zevo
