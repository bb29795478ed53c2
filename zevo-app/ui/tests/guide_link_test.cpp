// The guide's "Learn more" link through headless frames: a click opens the
// guide at its topic once, a failure reaches the status line's slot, and
// hovering underlines it with the hand cursor and its tip.
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zevo::help_doc::learn_more_link;
using zevo::ui::PaintCall;
using zevo::ui::PaintKind;
using zevo::ui::Response;
using zevo::ui::testing::Harness;

struct GuideLink : ::testing::Test {
    zevo::testing::TempDir folder;
    zevo::testing::ScopedEnv env;
    Harness h;
    GuideLink() {
        // Sends the guide's folder into the temporary directory, which is where the opened address
        // is expected to point.
        env.set("APPDATA", folder.path().string());
        // The failure slot is not part of the fixture, so a message left by an earlier test is
        // drained before this one starts.
        zevo::help_doc::take_failure();
    }

    Response pass(const zevo::help_doc::Opener& opener) {
        Response response;
        // The lambda refers to this call's locals, so each pass hands the harness a new one. A
        // bare h.frame() would run the old lambda after those locals are gone.
        h.frame([&](zevo::ui::Ui& ui) { response = learn_more_link(ui, "border", opener); });
        return response;
    }

    // Hover, press and release over the link; the responses of the passes.
    std::vector<Response> click(const zevo::help_doc::Opener& opener) {
        // The link's place is known only after it has been laid out once, so this pass runs before
        // the pointer moves and its response is not returned.
        const Response first = pass(opener);
        std::vector<Response> responses;
        h.move_to(first.rect.center());
        responses.push_back(pass(opener));
        h.press();
        responses.push_back(pass(opener));
        h.release();
        responses.push_back(pass(opener));
        // One more pass after the release, so a test can see that the click is reported once. The
        // returned responses are 0 hover, 1 press, 2 release and 3 afterwards.
        responses.push_back(pass(opener));
        return responses;
    }
};

TEST_F(GuideLink, ClickOpensTheGuideAtTheTopic) {
    std::vector<std::string> opened;
    const auto responses = click([&](const std::string& address) -> zevo::Result<void> {
        opened.push_back(address);
        return {};
    });
    EXPECT_TRUE(responses[0].hovered);
    EXPECT_FALSE(responses[1].clicked);
    EXPECT_TRUE(responses[2].clicked);
    EXPECT_FALSE(responses[3].clicked);
    ASSERT_EQ(opened.size(), 1u) << "opened once, in the pass of the click";
    EXPECT_TRUE(opened[0].starts_with("file://" + folder.path().string()));
    // The topic passed to the link becomes the fragment of the address.
    EXPECT_TRUE(opened[0].ends_with(".html#border"));
    EXPECT_EQ(zevo::help_doc::take_failure(), std::nullopt);
    EXPECT_TRUE(h.opened_urls().empty()) << "through the opener given, not the desktop's";
}

TEST_F(GuideLink, FailureGoesToTheStatusLineSlot) {
    click([](const std::string&) -> zevo::Result<void> { return zevo::fail("no browser"); });
    EXPECT_EQ(zevo::help_doc::take_failure(), "Could not open the guide: no browser");
    // Taking the failure empties the slot, so the same message is not shown twice.
    EXPECT_EQ(zevo::help_doc::take_failure(), std::nullopt);
}

TEST_F(GuideLink, IsALinkAsTallAsAButtonThatUnderlinesWithTheHandCursorAndATip) {
    const auto opener = [](const std::string&) -> zevo::Result<void> { return {}; };
    const auto link = h.ctx().style().hyperlink;
    // The link's own colour picks its underline out from other lines painted in the frame.
    const auto lines_of_link = [&] {
        std::vector<PaintCall> lines;
        for (const PaintCall& c : h.paint().of_kind(PaintKind::Line))
            if (c.stroke.color == link)
                lines.push_back(c);
        return lines;
    };
    const Response idle = pass(opener);
    EXPECT_FLOAT_EQ(idle.rect.height(), h.ctx().style().interact_y);
    const zevo::ui::TreeNode* node = h.find("Learn more", zevo::ui::WidgetRole::Link);
    ASSERT_NE(node, nullptr);
    const PaintCall* text = nullptr;
    for (const PaintCall& c : h.paint().calls())
        if (c.kind == PaintKind::Text && c.text == "Learn more")
            text = &c;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fill, link);
    EXPECT_NEAR(text->rect.center().y, idle.rect.center().y, 0.01f) << "centred in the row";
    // Copied now because text points into the paint calls of this pass, and the passes below paint
    // anew.
    const float text_bottom = text->rect.max.y;
    EXPECT_TRUE(lines_of_link().empty());
    // Checked before the pointer moves, so the hand cursor found later is due to the hover.
    EXPECT_NE(h.window_requests().cursor, zevo::ui::Cursor::Hand);

    h.move_to(idle.rect.center());
    pass(opener);
    const auto underline = lines_of_link();
    ASSERT_EQ(underline.size(), 1u);
    EXPECT_FLOAT_EQ(underline[0].points[0].y, text_bottom) << "under the text";
    EXPECT_EQ(h.window_requests().cursor, zevo::ui::Cursor::Hand);

    const std::string tip = "Open the guide at this section, in your browser";
    EXPECT_EQ(h.find(tip), nullptr) << "the tip waits";
    // The harness's clock is moved by hand, and the tip needs another pass after the delay to be
    // drawn.
    h.advance(h.ctx().style().tooltip_delay);
    pass(opener);
    EXPECT_NE(h.find(tip), nullptr);
}

} // namespace
