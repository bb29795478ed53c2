/*
 * Turns the stored placement into window coordinates and a header drag back into a placement. A
 * free position is kept as fractions of the travel, so it adapts when the stage is resized. When a
 * free position is present it takes precedence over the docked side.
 */
#include "zevo-app/palette/placement.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/prefs.hpp"

#include <algorithm>

namespace zevo::palette {

InspectorPlace inspector_place(const ui::Rect& stage, const UiPrefs& prefs) {
    const ui::Vec2 size = stage.size();
    if (prefs.inspector_pos) {
        const float fx = std::clamp(prefs.inspector_pos->first, 0.0f, 1.0f);
        const float fy = std::clamp(prefs.inspector_pos->second, 0.0f, 1.0f);
        // On a stage 1000 wide the travel is 640, so a fraction of 0.5 puts the window 320 from
        // the left.
        const float left = stage.min.x + fx * std::max(size.x - inspector_width, 0.0f);
        const float top = stage.min.y + fy * std::max(size.y - header_height, 0.0f);
        return {{left, top}, std::max(stage.max.y - top - dock_margin, free_min_height)};
    }
    const float left =
        prefs.inspector_left ? stage.min.x + dock_margin : stage.max.x - dock_margin - inspector_width;
    return {{left, stage.min.y + dock_margin}, size.y - 2 * dock_margin};
}

std::pair<float, float> dragged_position(const ui::Rect& stage, ui::Vec2 window_pos, ui::Vec2 delta) {
    const ui::Vec2 size = stage.size();
    // At least 1, so a stage narrower than the window causes no division by zero.
    const float w1 = std::max(size.x - inspector_width, 1.0f);
    const float h1 = std::max(size.y - header_height, 1.0f);
    const float x = std::clamp(window_pos.x + delta.x - stage.min.x, 0.0f, w1) / w1;
    const float y = std::clamp(window_pos.y + delta.y - stage.min.y, 0.0f, h1) / h1;
    return {x, y};
}

void dock_cycle(UiPrefs& prefs) {
    // The free position must be read before it is reset below; otherwise a free window would dock
    // left.
    prefs.inspector_left = prefs.inspector_left ? false : !prefs.inspector_pos.has_value();
    prefs.inspector_pos.reset();
}

DockRow dock_row(const UiPrefs& prefs) {
    if (prefs.inspector_pos)
        return {"arrowright", i18n::key("Dock this panel on the right")};
    if (prefs.inspector_left)
        return {"arrowright", i18n::key("Dock this panel on the right")};
    return {"arrowleft", i18n::key("Move this panel to the left")};
}

} // namespace zevo::palette
