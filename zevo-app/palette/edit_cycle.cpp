#include "zevo-app/palette/edit_cycle.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <optional>

namespace zevo::palette {

std::string edit_key(CanvasItem item) {
    return fmt::format("{}:{}", static_cast<int>(item.kind), item.index);
}

bool edit_cycle(App& app, CanvasItem drawn, const std::function<bool()>& draw, bool had_input) {
    std::optional<AppConfig> before;
    if (had_input)
        before = app.config();
    if (!draw() || !app.editing().selected.same(drawn))
        return false;
    if (before)
        app.push_undo("palette-edit", *before, edit_key(drawn));
    app.publish_scene();
    return before.has_value();
}

} // namespace zevo::palette
