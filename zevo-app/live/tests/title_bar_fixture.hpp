// An App with the title bar drawn as the main window's host draws it: a top
// panel 48 points high, 12-point margins left and right, none above and
// below, filled with the window colour, over the harness's fake window.
// The App runs on the test's clock; the desktop's opener is a recorder.
#pragma once

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/live/header.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-platform/desktop_prefs.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::testing {

class TitleBarFixture : public AppFixture {
protected:
    static constexpr ui::Vec2 window{1280, 800};

    void SetUp() override {
        AppFixture::SetUp();
        // A report window's probe asks a port nobody listens on.
        config.server_url = "https://127.0.0.1:9/";
        // No tour at start: tests that want it open it.
        config.ui.tour_done = true;
    }
    void TearDown() override {
        if (app)
            app->on_exit();
        theme::IS_LIGHT.store(0);
        platform::set_desktop_preferences_reader({});
    }

    void start() {
        AppParts parts = fake_parts();
        parts.now = [this] { return clock; };
        parts.open_with_shell = [this](std::string_view target) -> Result<void> {
            if (refuse_opening)
                return fail("no browser");
            opened.emplace_back(target);
            return {};
        };
        adjust(parts);
        app = make_app(std::move(parts));
    }
    virtual void adjust(AppParts&) {}

    // One frame of the whole bar.
    void bar() {
        h.frame([this](ui::Ui& ui) {
            ui::PanelStyle style;
            style.fill = theme::active()[1];
            ui::top_panel(ui.ctx(), "title-bar", 48, style, [this](ui::Ui& panel) {
                const ui::Rect row = panel.max_rect().expand2({-12, 0});
                panel.child_at(row, ui::Layout::left_to_right(), [this](ui::Ui& inner) {
                    header::drag_area(theme::active(), h.ctx(), *app, inner);
                });
            });
        });
    }
    void bars(int n = 2) {
        for (int i = 0; i < n; ++i)
            bar();
    }
    // One piece alone, in a row at the top left.
    void piece(const std::function<void(ui::Ui&)>& draw) {
        h.frame([draw](ui::Ui& ui) {
            ui.child_at(ui::Rect{{20, 8}, {900, 56}}, ui::Layout::left_to_right(ui::Align::Center), draw);
        });
    }

    // Desktop animations off (or on again).
    static void reduce_motion(bool reduced) {
        platform::set_desktop_preferences_reader([reduced] {
            platform::DesktopPreferences prefs;
            prefs.animations_enabled = !reduced;
            return prefs;
        });
    }

    // The texts painted in the last frame.
    bool painted(std::string_view text) const {
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            if (c.text == text)
                return true;
        return false;
    }
    std::optional<ui::PaintCall> painted_text(std::string_view text) const {
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            if (c.text == text)
                return c;
        return std::nullopt;
    }

    // Rests the pointer on the widget with that label until its tip shows.
    void hover_until_tip(std::string_view label, const std::function<void()>& draw) {
        const ui::TreeNode* n = h.find(label);
        ASSERT_NE(n, nullptr) << label;
        h.move_to(n->rect.center());
        draw();
        h.advance(h.ctx().style().tooltip_delay + 0.05);
        draw();
        draw();
    }

    App::Clock::time_point clock = App::Clock::time_point{} + std::chrono::hours(10);
    std::vector<std::string> opened;
    bool refuse_opening = false;
    ui::testing::Harness h{window};
    std::unique_ptr<App> app;
};

} // namespace zevo::testing
