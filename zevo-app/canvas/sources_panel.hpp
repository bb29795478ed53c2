// The Sources panel: the shared source library with each entry's
// description and how many scenes use it, the commands that show an entry
// in the active scene or delete it from every scene, and the source editor
// of the selected entry below the list.
#pragma once

#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo

namespace zevo::ui {
class Ui;
struct FrameStyle;
} // namespace zevo::ui

namespace zevo::sources_panel {

// Draws the panel into `ui`: the list, this frame's show and delete
// requests, the editor and a chosen file. True when it changed the
// settings; it records no undo step and neither publishes nor saves.
bool show(App& app, ui::Ui& ui);
// The same inside `frame`.
bool show_closure(const ui::FrameStyle& frame, ui::Ui& ui, App& app);

// The library as a list to pick from, one row per entry with its name and
// description (a hint while the library is empty); the entry clicked in
// this frame, else none. It changes nothing itself.
std::optional<std::uint64_t> library_picker(App& app, ui::Ui& ui);

// How many scenes use a source of the library.
struct SourceUsage {
    std::uint64_t id = 0;
    std::size_t scenes = 0;
    bool operator==(const SourceUsage&) const = default;
};

// For each source, in order, the number of `scenes` that use it; a scene
// that uses a source in several places counts once.
std::vector<SourceUsage> usage_counts(std::span<const NamedSource> sources, std::span<const Profile> scenes);

// "used by no scene", "used by 1 scene", "used by 3 scenes".
std::string usage_text(std::size_t scenes);

// Takes the entry out of the library and out of every scene that shows it:
// main pictures and Source layers (shown or hidden) lose it. Split-screen
// boxes keep the id and draw an empty box.
void delete_source(AppConfig& config, std::uint64_t id);

} // namespace zevo::sources_panel
