// The source picker: the small window that asks what the scene's main
// picture, one box of its split screen or an "Another source" layer is to
// show. It offers the library's entries and a row of new sources (and, for
// the main picture, a background video). A choice is one undo step
// "set-source": the element shows it, becomes the current item, and the
// scene is published; the window then closes. It opens while the stage's
// fill target is set and closes by itself once the target is gone.
#pragma once

#include "zevo-app/app/item.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo {
class App;
struct AppConfig;
struct Profile;
struct SourceLibrary;
} // namespace zevo
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::source_picker {

// What the content gave in one frame: the chosen library entry, and the
// video file picked to go behind everything. Both start empty every frame.
struct Choice {
    std::optional<std::uint64_t> entry{};
    std::optional<std::string> video{};
};

// Whether the active scene still has the element: the main picture while
// there is no split screen, a box the split screen has, or an "Another
// source" layer with that id. Nothing else can be filled.
bool target_valid(const AppConfig& settings, CanvasItem target);

// The source the element shows now; none also for an element the scene
// does not have.
std::optional<std::uint64_t> current_source(const Profile& scene, CanvasItem target);

// The window's content for `target`.
void show(CanvasItem target, App& app, Choice& choice, ui::Ui& ui);

// One selectable line per library entry, the element's current source
// selected; a click makes that entry the chosen one.
void library_list(const SourceLibrary& library, std::optional<std::uint64_t> current,
                  std::optional<std::uint64_t>& chosen, ui::Ui& ui);

// The buttons of new sources. Each adds a new library entry at once (also
// when an equal one exists) and makes it the chosen one; "Image…" first asks
// for the picture, and "Video…" (the main picture only) picks the file of
// the background video instead. A cancelled dialog changes nothing.
void new_kinds(App& app, std::optional<std::uint64_t>& chosen, CanvasItem target,
               std::optional<std::string>& video, ui::Ui& ui);

// Carries out a frame's choice for `target`: the undo step, the change,
// the selection and the publish. An element that went away meanwhile keeps
// its place untouched. True when something was chosen.
bool apply_choice(App& app, CanvasItem target, const Choice& choice);

} // namespace zevo::source_picker

namespace zevo::canvas {

// Once a frame: while the fill target is set and still valid, the window
// titled "Choose what fills “…”"; its choice, its close button or Escape
// close it. An invalid target is cleared without showing anything.
void show_source_picker(App& app, ui::Ctx& ctx);

} // namespace zevo::canvas
