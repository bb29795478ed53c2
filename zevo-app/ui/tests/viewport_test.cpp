// Pop-outs through headless frames: a context of their own whose window is
// named by the viewport id, alive while the passes show them, sized by the
// first-size rule, told of a close until they cancel it, with input of
// their own; without a host their body runs in the asking context.
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;
using testing::HeadlessViewport;

// The pop-out's whole window as one panel named after it.
void popout_panel(Ctx& ctx, const std::function<void(Ui&)>& body) {
    // Naming the panel after the viewport makes the window recorded in the tree equal to the
    // viewport id, which the first test compares. In the main context that id is empty, so this
    // helper is for pop-out bodies.
    central_panel(ctx, ctx.viewport().id, PanelStyle{}, body);
}

TEST(Viewports, APopOutDrawsOnAContextOfItsOwnThatItsWindowIsNamedBy) {
    Harness h;
    int clicks = 0;
    Ctx* seen = nullptr;
    h.frame([&](Ui& ui) {
        label(ui, "Main text");
        show_viewport(ui.ctx(), "ui-test-popout", ViewportSetup{"Test pop-out", Vec2{300, 200}},
                      [&](Ctx& ctx, bool) {
                          // Kept so that the context the body was given can be compared with the
                          // harness's pop-out after the frame.
                          seen = &ctx;
                          popout_panel(ctx, [&](Ui& inner) {
                              if (button(inner, "Inside").clicked)
                                  ++clicks;
                          });
                      });
    });
    ASSERT_EQ(h.viewports().size(), 1u);
    HeadlessViewport& popout = *h.viewports().front();
    EXPECT_EQ(popout.id(), "ui-test-popout");
    EXPECT_EQ(popout.setup().title, "Test pop-out");
    EXPECT_EQ(seen, &popout.ctx());
    EXPECT_NE(seen, &h.ctx());
    EXPECT_EQ(popout.ctx().viewport().id, "ui-test-popout");
    EXPECT_TRUE(h.ctx().viewport().id.empty()) << "the main window has none";

    // Each context has a tree of its own, so the button is looked up through the pop-out and must
    // be missing from the main tree, and the main label the other way round.
    const TreeNode* inside = popout.find("Inside", WidgetRole::Button);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->window, "ui-test-popout");
    EXPECT_EQ(h.find("Inside"), nullptr) << "not in the main window's tree";
    EXPECT_EQ(popout.find("Main text"), nullptr);
    // The harness's click also searches the pop-outs, unlike its find(), which has just come back
    // empty for the same label.
    ASSERT_TRUE(h.click("Inside")) << "clicks reach widgets in pop-outs";
    EXPECT_EQ(clicks, 1);
}

TEST(Viewports, APassThatDoesNotShowAPopOutClosesIt) {
    Harness h;
    bool show_first = true;
    bool show_second = true;
    // The body reads both flags by reference on every pass, so changing one takes effect at the
    // next frame(). "second" is shown ahead of "first" so that the order of calls differs from the
    // order of the names.
    h.frame([&](Ui& ui) {
        if (show_second)
            show_viewport(ui.ctx(), "second", {}, [](Ctx&, bool) {});
        if (show_first)
            show_viewport(ui.ctx(), "first", {}, [](Ctx&, bool) {});
        // Shown twice in one pass: the second time is left out.
        if (show_first)
            show_viewport(ui.ctx(), "first", {}, [](Ctx&, bool) { ADD_FAILURE() << "ran twice"; });
    });
    std::vector<std::string> ids;
    for (const HeadlessViewport* v : h.viewports())
        ids.push_back(v->id());
    EXPECT_EQ(ids, (std::vector<std::string>{"second", "first"})) << "in the order shown";

    // Points into the pop-out, so it may be used only while every pass keeps showing it; it is not
    // touched after show_first is cleared.
    Ctx* first = &h.viewport("first")->ctx();
    // A value left in the context's memory marks it. It tells a kept context from a new one even
    // if the new one should land at the same address.
    first->memory().insert(Id::root("kept"), std::int64_t{7});
    h.frame();
    EXPECT_EQ(&h.viewport("first")->ctx(), first) << "the same context from pass to pass";
    EXPECT_EQ(first->memory().get<std::int64_t>(Id::root("kept")), 7);

    show_first = false;
    h.frame();
    EXPECT_EQ(h.viewport("first"), nullptr);
    ASSERT_EQ(h.viewports().size(), 1u);
    show_first = true;
    // One pass without the pop-out was enough to drop it, so this pass builds a new one whose
    // memory lacks the mark.
    h.frame();
    ASSERT_NE(h.viewport("first"), nullptr);
    EXPECT_FALSE(h.viewport("first")->ctx().memory().get<std::int64_t>(Id::root("kept"))) << "opened anew";
}

TEST(Viewports, AFirstSizeIsGivenOnlyWhenItDiffersFromTheLastOneGiven) {
    Harness h;
    // Borrowed by the body, so each change below reaches the setup on the next frame. The steps
    // are 300 x 200 given and used, the user's 420 x 260 kept under the same value, under none and
    // under 300 x 200 again, then 320 x 180 used because it differs from the last size given.
    std::optional<Vec2> first = Vec2{300, 200};
    Vec2 seen;
    h.frame([&](Ui& ui) {
        show_viewport(ui.ctx(), "sized", ViewportSetup{"Sized", first},
                      [&](Ctx& ctx, bool) { seen = ctx.window().inner_size(); });
    });
    EXPECT_EQ(seen, (Vec2{300, 200}));
    HeadlessViewport& popout = *h.viewport("sized");
    // Stands for the user resizing the window, a change that does not come through the setup.
    popout.resize({420, 260});
    h.frame();
    EXPECT_EQ(seen, (Vec2{420, 260})) << "the user's size stays under the same first size";
    first.reset();
    h.frame();
    EXPECT_EQ(seen, (Vec2{420, 260})) << "and without one";
    first = Vec2{300, 200};
    h.frame();
    EXPECT_EQ(seen, (Vec2{420, 260})) << "given again after none, it is still the last one given";
    first = Vec2{320, 180};
    h.frame();
    EXPECT_EQ(seen, (Vec2{320, 180}));
}

TEST(Viewports, ACloseIsToldUntilTheBodyCancelsIt) {
    Harness h;
    bool cancel = false;
    // Gains one entry for each run of the body, so it traces the frames: false before the request,
    // true for two frames that leave it alone, true in the frame that cancels it, false after
    // that.
    std::vector<bool> heard;
    h.frame([&](Ui& ui) {
        show_viewport(ui.ctx(), "closable", {}, [&](Ctx& ctx, bool close) {
            heard.push_back(close);
            // The argument and the window's own flag must agree; they are compared before
            // cancel_close() has a chance to change the window's state.
            EXPECT_EQ(ctx.window().close_requested(), close);
            if (close && cancel)
                ctx.window().cancel_close();
        });
    });
    h.viewport("closable")->request_close();
    h.frame();
    h.frame();
    cancel = true;
    h.frame();
    h.frame();
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true, true, false}));
    // The frame before did cancel, so this shows that a cancel is not carried over into the next
    // pass's requests.
    EXPECT_FALSE(h.viewport("closable")->requests().cancel_close) << "the last frame had nothing to cancel";
}

TEST(Viewports, InputGivenToAPopOutReachesOnlyItsContext) {
    Harness h;
    std::string main_text;
    std::string popout_text;
    // Appends instead of assigning, so text delivered twice or to both contexts would show in the
    // strings. Events of other kinds are passed over.
    const auto typed = [](Ctx& ctx, std::string& into) {
        for (const InputEvent& e : ctx.input().events())
            if (e.kind == InputEvent::Kind::Text)
                into += e.text;
    };
    h.frame([&](Ui& ui) {
        typed(ui.ctx(), main_text);
        show_viewport(ui.ctx(), "typing", {}, [&](Ctx& ctx, bool) { typed(ctx, popout_text); });
    });
    // Both texts are waiting before the same frame, so a mix-up between the contexts could not
    // hide behind their order.
    h.viewport("typing")->type("pop");
    h.type("main");
    h.frame();
    EXPECT_EQ(popout_text, "pop");
    EXPECT_EQ(main_text, "main");
}

TEST(Viewports, WithoutAHostTheBodyRunsInTheAskingContext) {
    Harness h;
    // Cleared before the first frame, so show_viewport() finds no host from the start and makes no
    // pop-out.
    h.ctx().viewport().host = nullptr;
    std::vector<std::pair<Ctx*, bool>> runs;
    h.frame([&](Ui& ui) {
        show_viewport(ui.ctx(), "embedded", {},
                      [&](Ctx& ctx, bool close) { runs.emplace_back(&ctx, close); });
    });
    // The body must run exactly once, with the main context and with no close to report, since it
    // has no window of its own.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, &h.ctx());
    EXPECT_FALSE(runs[0].second);
    EXPECT_TRUE(h.viewports().empty());
}

} // namespace
} // namespace zevo::ui
