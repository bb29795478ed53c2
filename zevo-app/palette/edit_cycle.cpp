#include "zevo-app/palette/edit_cycle.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <optional>

namespace zevo::palette {

std::string edit_key(CanvasItem item) {
    return fmt::format("{}:{}", static_cast<int>(item.kind), item.index);
}

namespace {

// The copy of the edit cycle that runs on this thread, while it draws.
thread_local std::optional<AppConfig>* BEFORE = nullptr;

// The copy the last cycle with input took, kept for the next one: while
// the settings still equal it (most frames with input change nothing), it
// serves again, and comparing costs a fraction of a copy of large settings.
// Whatever changed the settings in between, the comparison sees it.
thread_local std::optional<AppConfig> KEPT;

void take_before(std::optional<AppConfig>& before, const AppConfig& now) {
    if (KEPT && *KEPT == now)
        before = std::move(KEPT);
    else
        before = now;
    KEPT.reset();
}

} // namespace

void amend_before(const std::function<void(AppConfig&)>& fix) {
    if (BEFORE && *BEFORE)
        fix(**BEFORE);
}

bool edit_cycle(App& app, CanvasItem drawn, const std::function<bool()>& draw, bool had_input) {
    std::optional<AppConfig> before;
    if (had_input)
        take_before(before, app.config());
    bool changed = false;
    {
        const ui5::MarkerScope<std::optional<AppConfig>*> lent(BEFORE, &before);
        changed = draw();
    }
    const bool recorded = changed && app.editing().selected.same(drawn);
    if (recorded && before)
        app.push_undo("palette-edit", *before, edit_key(drawn));
    const bool had_copy = before.has_value();
    // Kept for the next cycle with input, which compares it with the
    // settings then; a cycle without input leaves the kept copy as it is.
    if (had_copy)
        KEPT = std::move(before);
    if (!recorded)
        return false;
    app.publish_scene();
    return had_copy;
}

} // namespace zevo::palette
