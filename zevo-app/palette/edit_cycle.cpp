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

} // namespace

void amend_before(const std::function<void(AppConfig&)>& fix) {
    if (BEFORE && *BEFORE)
        fix(**BEFORE);
}

bool edit_cycle(App& app, CanvasItem drawn, const std::function<bool()>& draw, bool had_input) {
    std::optional<AppConfig> before;
    if (had_input)
        before = app.config();
    bool changed = false;
    {
        const ui5::MarkerScope<std::optional<AppConfig>*> lent(BEFORE, &before);
        changed = draw();
    }
    if (!changed || !app.editing().selected.same(drawn))
        return false;
    if (before)
        app.push_undo("palette-edit", *before, edit_key(drawn));
    app.publish_scene();
    return before.has_value();
}

} // namespace zevo::palette
