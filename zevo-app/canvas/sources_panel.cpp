#include "zevo-app/canvas/sources_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <algorithm>

namespace zevo::sources_panel {

bool show(App& app, ui::Ui& ui) {
    // Until the source library's editor is here, the panel lists what the
    // pickers will offer.
    for (const screen::DisplayInfo& display : app.displays())
        ui::label(ui, display.label);
    for (const window_capture::WindowInfo& window : app.windows())
        ui::label(ui, window.title);
    return false;
}

std::vector<SourceUsage> usage_counts(std::span<const NamedSource> sources, std::span<const Profile> scenes) {
    // Each scene's ids come ascending and without duplicates.
    std::vector<std::vector<std::uint64_t>> used;
    used.reserve(scenes.size());
    for (const Profile& scene : scenes)
        used.push_back(scene.used_source_ids());
    std::vector<SourceUsage> counts;
    counts.reserve(sources.size());
    for (const NamedSource& source : sources) {
        const auto uses = std::ranges::count_if(used, [&](const std::vector<std::uint64_t>& ids) {
            return std::ranges::binary_search(ids, source.id);
        });
        counts.push_back({source.id, static_cast<std::size_t>(uses)});
    }
    return counts;
}

} // namespace zevo::sources_panel
