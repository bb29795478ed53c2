// The Sources panel: the source library and the pickers fed by the
// application's display, window and camera lists.
#pragma once

#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zevo {
class App;
}

namespace zevo::ui {
class Ui;
}

namespace zevo::sources_panel {

// Draws the panel into `ui`; true when it changed the settings.
bool show(App& app, ui::Ui& ui);

// How many scenes use a source of the library.
struct SourceUsage {
    std::uint64_t id = 0;
    std::size_t scenes = 0;
    bool operator==(const SourceUsage&) const = default;
};

// For each source, in order, the number of `scenes` that use it; a scene
// that uses a source in several places counts once.
std::vector<SourceUsage> usage_counts(std::span<const NamedSource> sources, std::span<const Profile> scenes);

} // namespace zevo::sources_panel
