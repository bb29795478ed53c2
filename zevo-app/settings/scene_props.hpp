// The Scene page's "Source" section: the active scene's name, whether it
// shows one source or two side by side, and the editor that fits the
// choice below them. Also the two sliders of the pointer halo card, which
// edit the same scene.
#pragma once

namespace zevo {
class App;
struct Profile;
struct PointerHalo;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::scene_props {

// One source to two: a fresh split screen of arrangement 0 whose first box
// shows the scene's main source (absent or not); any earlier split screen
// goes and the main source stays as it was.
void to_two_sources(Profile& scene);
// Two sources to one: the split screen goes, and its first box's source
// becomes the main source only while the scene has none.
void to_one_source(Profile& scene);

// The section's body for the active scene: the name row, the source-count
// row, then the main-picture editor or, after 12 points, the split editor.
void scene_editor(App& app, ui::Ui& ui);

// The "scene-name" field on the active scene's name: every change is saved
// as typed (empty and repeated names too) without handing the scene to the
// publisher; Escape puts back the name the field started from.
void scene_name_field(App& app, ui::Ui& ui);
// "One source" | "Two sources": a pick that does not match the scene
// converts it, publishes and saves.
void source_count_switch(App& app, ui::Ui& ui);

// The halo card's "Size" (0.5 to 35 %, one decimal) and "Opacity" (0 to
// 100 %) sliders; true when they changed the halo.
bool halo_radius_field(ui::Ui& ui, PointerHalo& halo);
bool halo_opacity_field(ui::Ui& ui, PointerHalo& halo);

} // namespace zevo::scene_props
