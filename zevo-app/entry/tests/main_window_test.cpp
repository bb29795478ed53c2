// The main window's frame: "Show help instantly" decides the pause before a
// hover tip, on and off again.
#include "zevo-app/window/panels.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

class MainWindowFrame : public testing::AppFixture {};

TEST_F(MainWindowFrame, ShowHelpInstantlyTakesThePauseBeforeAHoverTipAway) {
    config.explain = false;
    auto app = make_app(fake_parts());
    ui::testing::Harness h({800, 600});
    window::apply_tip_delay(*app, h.ctx());
    EXPECT_FLOAT_EQ(h.ctx().style().tooltip_delay, 0.5f) << "off: half a second";
    app->config_mut().explain = true;
    window::apply_tip_delay(*app, h.ctx());
    EXPECT_FLOAT_EQ(h.ctx().style().tooltip_delay, 0.0f) << "on: no pause";
    app->config_mut().explain = false;
    window::apply_tip_delay(*app, h.ctx());
    EXPECT_FLOAT_EQ(h.ctx().style().tooltip_delay, 0.5f);
    app->on_exit();
}

} // namespace
} // namespace zevo
