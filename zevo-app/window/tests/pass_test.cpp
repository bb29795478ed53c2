// The whole per-frame pass over an App on the test's clock: the panels'
// sizes and fills, the rail with its hairline, compact form and float
// menu, the toast, the hotkey capture's Escape and the change check after
// an explicit save.
#include "zevo-app/window/pass.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/window/panels.hpp"
#include "zevo-app/window/rail.hpp"
#include "zevo-app/window/tests/pass_fixture.hpp"
#include "zevo-app/window/toast.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zevo::window {
namespace {

using namespace std::chrono_literals;
using ui::Rect;
using ui::Vec2;

// Adds lookups for the tests below: where a named area lies, whether a rectangle was painted in a
// given fill, and where the App last put the canvas. They read the harness and App as the passes
// left them, so a test runs start() and at least one pass() before it asks.
class Pass : public window_testing::PassFixture {
protected:
    // The light flag is global and outlives the App, and the first test ends on the light theme.
    // Without the reset, later tests in the same process would begin light.
    void TearDown() override {
        PassFixture::TearDown();
        theme::IS_LIGHT.store(0);
    }
    // Gives nullopt when no area has that root id, which is how tests check that a panel is
    // absent. Dereference the result only where the area must exist.
    std::optional<Rect> area(std::string_view name) const {
        const ui::Id id = ui::Id::root(name);
        for (const ui::AreaInfo& a : ui::areas(h->ctx()))
            if (a.id == id)
                return a.rect;
        return std::nullopt;
    }
    // Both rectangle and fill must match exactly, with no tolerance: a panel half a point off
    // counts as unpainted.
    bool painted_rect(const Rect& r, ui::Color32 fill) const {
        for (const ui::PaintCall& c : h->paint().of_kind(ui::PaintKind::Rect))
            if (c.rect == r && c.fill == fill)
                return true;
        return false;
    }
    // The App keeps the canvas as origin and size, while Rect takes two corners, hence the sums.
    Rect canvas_area() const {
        const ScreenRect& r = app->editing().canvas_area_rect;
        return Rect{{r.x, r.y}, {r.x + r.w, r.y + r.h}};
    }
};

TEST_F(Pass, ThePanelsTakeTheirRoomsAndFills) {
    // The strip takes what the 48 bar and a 16:9 canvas beside the 92 rail leave. At 1600 × 1200
    // that is 1200 − 48 − 848 = 304, cut to 150; at 1600 × 900 it is 4, raised to 92.
    struct Case {
        Vec2 size;
        float strip;
    };
    // 1600: 1000 − 48 − round(1508 × 9 / 16) = 104; 1200: 800 − 48 − 623
    // = 129; kept within 92..150 when the window is much taller or lower.
    for (const Case c :
         {Case{{1600, 1000}, 104}, Case{{1200, 800}, 129}, Case{{1600, 1200}, 150}, Case{{1600, 900}, 92}}) {
        SCOPED_TRACE(c.size.x);
        start(c.size);
        for (const int light : {0, 1}) {
            config.ui.theme = light ? "light" : "dark";
            // The running App is switched through its own config, so one App goes from dark to
            // light without a restart.
            app->config_mut().ui.theme = config.ui.theme;
            pass();
            pass();
            const Rect bar{{0, 0}, {c.size.x, 48}};
            const Rect strip{{0, 48}, {c.size.x, 48 + c.strip}};
            const Rect rail{{0, 48 + c.strip}, {92, c.size.y}};
            const Rect canvas{{92, 48 + c.strip}, c.size};
            EXPECT_EQ(area("title-bar"), bar);
            EXPECT_EQ(area("scene-strip"), strip);
            EXPECT_EQ(area("rail"), rail);
            EXPECT_EQ(canvas_area(), canvas);
            const ui::Color32 band = light ? ui::Color32{244, 245, 248, 255} : ui::Color32{15, 17, 22, 255};
            EXPECT_TRUE(painted_rect(bar, band)) << light;
            EXPECT_TRUE(painted_rect(strip, band)) << light;
            EXPECT_TRUE(painted_rect(rail, band)) << light;
            EXPECT_TRUE(painted_rect(canvas, ui::Color32{8, 9, 12, 255}));
        }
        // The old App is closed and destroyed before the next start(). An assignment alone would
        // build the new App first, leaving two alive at once over the same fixture.
        app->on_exit();
        app.reset();
    }
    // Compact: 55.
    config.ui.strip_compact = true;
    start({1600, 1000});
    pass();
    EXPECT_EQ(area("scene-strip"), (Rect{{0, 48}, {1600, 103}}));
}

TEST_F(Pass, WithTheRailFloatingTheSnappedCanvasIs16By9) {
    start({1600, 1000});
    app->panels().rail_floating = true;
    // Through the start's 1.5 s, then until the height settles; the pass's
    // size requests are carried out as the window would.
    for (int i = 0; i < 40; ++i) {
        // Forty steps of 100 ms make 4 s, which leaves 2.5 s after the start for the height to
        // settle.
        pass(100ms);
        // A requested size is only recorded by the harness; copying it into the window state lets
        // the next pass lay out at the size it asked for.
        if (const auto asked = h->window_requests().inner_size)
            h->window_state().inner_size = *asked;
    }
    EXPECT_FALSE(area("rail")) << "no rail panel while it floats";
    const Rect canvas = canvas_area();
    EXPECT_EQ(canvas.width(), h->window_state().inner_size.x);
    // Half a point is allowed because heights are rounded to whole points. At a width of 1600 the
    // canvas must be within 0.5 of 900 high.
    EXPECT_NEAR(canvas.width() * 9 / 16, canvas.height(), 0.5f) << canvas.width() << "x" << canvas.height();
}

TEST_F(Pass, TheRailDrawsItsHairlineAndGoesCompactBelow900) {
    start({1600, 1000});
    pass();
    pass();
    // The rail is 92 wide, so the line sits at x = 91.5 and its stroke of 1 covers 91 to 92, flush
    // with the panel's edge.
    const Rect rail = *area("rail");
    // The panel's inner rectangle ends 8 in: the line runs 0.5 inside the
    // panel's right edge, 8 beyond its top and bottom margins.
    bool line = false;
    for (const ui::PaintCall& c : h->paint().of_kind(ui::PaintKind::Line))
        if (c.points.size() == 2 && c.points[0] == Vec2{rail.max.x - 0.5f, rail.min.y} &&
            c.points[1] == Vec2{rail.max.x - 0.5f, rail.max.y} && c.stroke.width == 1 &&
            c.stroke.color == theme::active()[5])
            line = true;
    EXPECT_TRUE(line);

    // Resizes the same App's window and measures the Flip card after two passes. A height of 0
    // means the card was not found, which the check on the full form rules out.
    const auto flip_height = [&](float window_height) {
        h->window_state().inner_size = {1600, window_height};
        pass();
        pass();
        const ui::TreeNode* flip = h->find("Flip", ui::WidgetRole::CheckBox);
        return flip ? flip->rect.height() : 0.0f;
    };
    const float full = flip_height(900);
    const float compact = flip_height(899);
    EXPECT_GT(full, 0);
    EXPECT_LT(compact, full);
    // The limit itself belongs to the full form: 899 is compact, 900 is not.
    EXPECT_TRUE(rail::compact(899));
    EXPECT_FALSE(rail::compact(900));
}

TEST_F(Pass, TheFlipCardStaysAtTheFootWhileTheLiveControlsScroll) {
    config.ui.mode = "expert";
    // At 700 high the strip is at its least, 92, so the rail runs from 140 to 700, leaving 560 for
    // controls and card.
    start({1600, 700});
    pass();
    pass();
    const Rect rail = *area("rail");
    const ui::TreeNode* flip = h->find("Flip", ui::WidgetRole::CheckBox);
    ASSERT_TRUE(flip);
    EXPECT_NEAR(flip->rect.max.y, rail.max.y - 8, 1.0f) << "at the rail's foot";
    // The live controls run into a scroll area that ends above the card.
    h->move_to({46, rail.min.y + 60});
    const float before = h->find("Freeze") ? h->find("Freeze")->rect.min.y : 0;
    // The pointer was moved over the controls first so that the wheel reaches their scroll area. A
    // negative y moves the content up, so Freeze ends with a smaller min.y.
    h->scroll({0, -3});
    pass();
    pass();
    ASSERT_TRUE(h->find("Freeze"));
    EXPECT_LT(h->find("Freeze")->rect.min.y, before) << "the controls scrolled";
    EXPECT_NEAR(h->find("Flip", ui::WidgetRole::CheckBox)->rect.max.y, rail.max.y - 8, 1.0f);
}

TEST_F(Pass, ASecondaryClickOnTheRailsBackgroundFloatsItFromTheNextPass) {
    start({1600, 1000});
    pass();
    pass();
    const Rect rail = *area("rail");
    // Between the live controls and the rule above the Flip card.
    const Vec2 bare{46, rail.max.y - 120};
    h->move_to(bare);
    pass();
    // Press and release each get their own pass, so the click spans frames as a real one does.
    h->press(ui::PointerButton::Secondary);
    pass();
    h->release(ui::PointerButton::Secondary);
    pass();
    pass();
    const ui::TreeNode* row = h->find("Float this toolbar");
    ASSERT_TRUE(row);
    h->move_to(row->rect.center());
    pass();
    h->press();
    pass();
    h->release();
    pass();
    EXPECT_TRUE(app->panels().rail_floating);
    // The choice is made in a pass that has the rail panel in it, so the flag is already set while
    // the area is still listed. Only the next pass leaves out both panel and menu.
    EXPECT_TRUE(area("rail")) << "the rail floats from the next pass";
    pass();
    EXPECT_FALSE(area("rail"));
    EXPECT_FALSE(h->find("Float this toolbar"));
}

TEST_F(Pass, TheToastIsCentredOnTheCanvasAndRecentredOnceMeasured) {
    // No first-use tip, which the toast would go above.
    config.ui.coach_first_run_done = true;
    start({1600, 1000});
    pass();
    pass(5s); // the start's own status toast is gone
    pass();
    ASSERT_FALSE(app->toast_text());
    // The start's toast has left its measured width in memory. Removing it makes the next toast
    // lay itself out as if never measured, at the assumed width of 360.
    h->ctx().memory().remove(toast_width_id());
    app->set_status("Blanked.");
    pass();
    const Rect stage = canvas_area();
    const Rect first = *area("toast");
    // The canvas spans 92 to 1600, so its centre is 846 and the toast starts at 846 − 180 = 666.
    EXPECT_FLOAT_EQ(first.min.x, stage.center().x - 180) << "as if 360 wide";
    EXPECT_FLOAT_EQ(first.min.y, stage.max.y - 72);
    EXPECT_EQ(h->ctx().repaint_after(), 0.0) << "measured at another width: at once";
    pass();
    const Rect second = *area("toast");
    EXPECT_FLOAT_EQ(second.center().x, stage.center().x);
    EXPECT_NE(h->find("Blanked."), nullptr);
    // Alive through 4.5 s, then gone.
    pass(4400ms);
    EXPECT_TRUE(area("toast"));
    // Counted from the pass that first showed the toast, 16 + 4400 = 4416 ms had gone by at the
    // check above; this step makes it 4517, just past 4500.
    pass(101ms);
    EXPECT_EQ(app->toast_text(), std::nullopt);
    pass();
    EXPECT_FALSE(area("toast"));
}

TEST_F(Pass, OnlyANewStatusThatIsNoSceneSwitchToasts) {
    start({1600, 1000});
    pass();
    pass(5s);
    app->set_status("Switched to “B”.");
    pass();
    EXPECT_EQ(app->toast_text(), std::nullopt);
    app->set_status("Blanked.");
    pass();
    EXPECT_EQ(app->toast_text(), "Blanked.");
    pass(5s);
    EXPECT_EQ(app->toast_text(), std::nullopt);
    // The earlier toast has run out by now, so what holds this one back is the unchanged text, not
    // a toast still showing.
    app->set_status("Blanked.");
    pass();
    EXPECT_EQ(app->toast_text(), std::nullopt) << "the same status twice toasts once";
}

TEST_F(Pass, EscapeDuringARebindCancelsItAndReachesNoLaterStep) {
    start({1600, 1000});
    pass();
    // The drawing page is always there, so the stage keeps it selected.
    app->editing().selected = CanvasItem{CanvasKind::Annotation, 0};
    app->begin_rebind(RebindTarget{RebindKind::Blank});
    // The capture takes the key first. The selection made above is the witness: had the same
    // Escape gone on to the window keys, it would have been cleared.
    h->tap(ui::Key::Escape);
    pass();
    EXPECT_EQ(app->rebind_target(), std::nullopt);
    EXPECT_FALSE(app->editing().selected.is_none()) << "the window keys never saw the Escape";
    h->tap(ui::Key::Escape);
    pass();
    EXPECT_TRUE(app->editing().selected.is_none()) << "the next Escape clears the selection";
}

TEST_F(Pass, ShowHelpInstantlyTakesThePauseBeforeAHoverTipAway) {
    config.explain = false;
    start();
    pass();
    EXPECT_FLOAT_EQ(h->ctx().style().tooltip_delay, 0.5f) << "off: half a second";
    // The delay follows the setting on a running App, in both directions, so switching it off
    // again must bring the half second back.
    app->config_mut().explain = true;
    pass();
    EXPECT_FLOAT_EQ(h->ctx().style().tooltip_delay, 0.0f) << "on: no pause";
    app->config_mut().explain = false;
    pass();
    EXPECT_FLOAT_EQ(h->ctx().style().tooltip_delay, 0.5f);
}

TEST_F(Pass, AnExplicitSaveIsNotWrittenAgainByTheChangeCheck) {
    start({1600, 1000});
    pass();
    pass(2100ms);
    const auto file = dir.file("Zevox2/config.json");
    app->config_mut().profiles[0].name = "Renamed";
    app->save_config();
    ASSERT_EQ(on_disk().profiles[0].name, "Renamed");
    // With the file gone, a second write would show up as the file existing again.
    std::filesystem::remove(file);
    pass(2100ms);
    EXPECT_FALSE(std::filesystem::exists(file)) << "written a second time";
    // The counterpart: the same 2100 ms step does write a real change, so the missing file above
    // was not just a check that had yet to run.
    app->config_mut().profiles[0].name = "Again";
    pass(2100ms);
    ASSERT_TRUE(std::filesystem::exists(file)) << "an unsaved change is still written";
    EXPECT_EQ(on_disk().profiles[0].name, "Again");
}

} // namespace
} // namespace zevo::window
