// The main window's frame is the window's pass: the title bar, the strip,
// the rail and the canvas area are laid out in it.
#include "zevo-app/entry/main_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

class MainWindowFrame : public testing::AppFixture {};

TEST_F(MainWindowFrame, AFrameLaysOutTheMainWindowsPanels) {
    config.ui.tour_done = true;
    auto app = make_app(fake_parts());
    ui::testing::Harness h({1600, 1000});
    h.frame([&](ui::Ui& ui) { app::app_frame(*app, ui.ctx()); });
    for (const char* panel : {"title-bar", "scene-strip", "rail", "canvas-area"}) {
        bool found = false;
        for (const ui::AreaInfo& a : ui::areas(h.ctx()))
            found = found || a.id == ui::Id::root(panel);
        EXPECT_TRUE(found) << panel;
    }
    ASSERT_TRUE(h.ctx().repaint_after());
    EXPECT_LE(*h.ctx().repaint_after(), 0.033) << "the pass's tick, or sooner";
    app->on_exit();
}

} // namespace
} // namespace zevo
