// The body of each settings category: the catalogue's elements drawn in
// order, with the hosted editors in their sections and cards, the card
// headers' switches, the camera-backend banners, the break preview strip
// and the add-layer popup of the Scene page.
#pragma once

#include "zevo-app/settings/catalogue.hpp"

namespace zevo {
class App;
struct Profile;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::settings {

// What the conditions of `category` read in this frame. The camera
// backend's state is asked for (from the App's cache) only on Camera &
// sound while the backend is registered.
PageInputs page_inputs(App& app, SettingsCategory category);

// Draws the elements of `category` for this frame and carries out what
// their switches, banners and the add-layer popup asked for.
void page_body(App& app, ui::Ui& ui, SettingsCategory category);

// The id of the Scene page's add-layer popup.
ui::Id add_layer_popup_id();

// Where the page body put the section or card the settings hint names
// (its top, on screen), the frame it first drew it after the hint was set:
// the window scrolls it into view.
ui::Id scroll_target_id();

// The picture of the break screen as the page wide and a quarter as high:
// the countdown's backdrop (or the blank screen's, when it uses that), the
// picture's file name in image mode, and "Back in" over the break length.
void break_preview_strip(ui::Ui& ui, const Profile& scene);

} // namespace zevo::settings
