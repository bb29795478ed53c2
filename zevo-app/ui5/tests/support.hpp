// What the kit's tests share: a look installed for one test, and finding
// calls in a frame's paint log by colour or text.
#pragma once

#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

namespace zevo::ui5::testing {

// Installs a look and puts the dark one back afterwards: the light flag is
// process-wide and other tests expect the dark look.
class InstalledLook {
public:
    InstalledLook(ui::Ctx& ctx, const theme::Theme& look) : ctx_(ctx) { theme::install_style(ctx_, look); }
    ~InstalledLook() { theme::install_style(ctx_, theme::DARK); }
    InstalledLook(const InstalledLook&) = delete;
    InstalledLook& operator=(const InstalledLook&) = delete;

private:
    ui::Ctx& ctx_;
};

// Calls of `kind` filled or stroked in `colour`.
inline std::vector<ui::PaintCall> calls_in(const ui::PaintLog& log, ui::PaintKind kind, ui::Color32 colour) {
    std::vector<ui::PaintCall> found;
    for (const ui::PaintCall& c : log.calls())
        if (c.kind == kind && (c.fill == colour || (c.stroke.width > 0 && c.stroke.color == colour)))
            found.push_back(c);
    return found;
}

// The first text call showing exactly `text`, or null.
inline const ui::PaintCall* text_call(const ui::PaintLog& log, std::string_view text) {
    const auto& calls = log.calls();
    const auto found = std::ranges::find_if(
        calls, [&](const ui::PaintCall& c) { return c.kind == ui::PaintKind::Text && c.text == text; });
    return found == calls.end() ? nullptr : &*found;
}

// Whether the frame painted exactly one focus ring: `rect` grown by 2
// points, with `radius` at every corner, an unfilled 2-point stroke in
// palette colour 22.
inline ::testing::AssertionResult one_focus_ring(const ui::PaintLog& log, const ui::Rect& rect,
                                                 float radius) {
    const std::vector<ui::PaintCall> rings = calls_in(log, ui::PaintKind::Rect, palette(22));
    if (rings.size() != 1)
        return ::testing::AssertionFailure() << rings.size() << " focus rings";
    const ui::PaintCall& ring = rings[0];
    if (ring.rect != rect.expand(2) || ring.radius != ui::CornerRadius(radius) || ring.stroke.width != 2 ||
        ring.fill.a != 0) {
        std::ostringstream out;
        out << "ring (" << ring.rect.min.x << ", " << ring.rect.min.y << ")-(" << ring.rect.max.x << ", "
            << ring.rect.max.y << ") radius " << ring.radius.nw << " stroke " << ring.stroke.width;
        return ::testing::AssertionFailure() << out.str();
    }
    return ::testing::AssertionSuccess();
}

} // namespace zevo::ui5::testing
