// An App on the test's clock with the rail as the main window draws it: the
// live toolbar in a column at the window's left edge, then the window keys
// for the main window's context.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/clocked_app_fixture.hpp"
#include "zevo-app/live/live_toolbar.hpp"
#include "zevo-app/live/shortcuts.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::testing {

class RailFixture : public ClockedAppFixture {
protected:
    static constexpr ui::Vec2 window{800, 900};
    static constexpr ui::Rect rail{{8, 8}, {84, 900}};

    void SetUp() override {
        ClockedAppFixture::SetUp();
        clock = App::Clock::time_point{} + std::chrono::hours(10);
    }

    void start(bool expert) {
        config.ui.mode = expert ? "expert" : "starter";
        AppParts parts = clocked_parts();
        parts.open_with_shell = [this](std::string_view target) -> Result<void> {
            if (refuse_opening)
                return fail("no browser");
            opened.emplace_back(target);
            return {};
        };
        app = make_app(std::move(parts));
    }

    void frame(bool compact = false) {
        // Kept by the harness for the frames of its clicks: nothing by reference.
        h.frame([this, compact](ui::Ui& ui) {
            ui.child_at(rail, ui::Layout::top_down(),
                        [this, compact](ui::Ui& column) { live_toolbar::show(*app, column, compact); });
            shortcuts::handle_window_keys(*app, ui.ctx());
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Taps a key and runs the frame that sees it.
    void key(ui::Key k, ui::Modifiers mods = {}) {
        h.tap(k, mods);
        frame();
    }

    // The described tiles of the rail in order: (role, label).
    std::vector<std::string> tiles() {
        std::vector<std::string> out;
        for (const ui::TreeNode& n : h.tree())
            if (n.info &&
                (n.info->role == ui::WidgetRole::Button || n.info->role == ui::WidgetRole::CheckBox))
                out.push_back(n.info->label);
        return out;
    }

    ui::testing::Harness h{window};
    std::vector<std::string> opened;
    bool refuse_opening = false;
};

} // namespace zevo::testing
