#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/ui/guide_link.hpp"
#include "zevo-app/ui/tests/ui_frame.hpp"

#include <string>
#include <vector>

namespace {

using zevo::Response;
using zevo::help_doc::learn_more_link;

struct GuideLink : zevo::testing::UiFixture {
    zevo::testing::TempDir folder;
    zevo::testing::ScopedEnv env;
    GuideLink() {
        env.set("APPDATA", folder.path().string());
        zevo::help_doc::take_failure();
    }

    // Hover, press and release over the link; the responses of the passes.
    std::vector<Response> click(const zevo::help_doc::Opener& opener) {
        ImVec2 centre;
        frame([&] {
            learn_more_link("border", opener);
            centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                            (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
        });
        std::vector<Response> responses;
        for (const bool down : {false, true, false}) {
            pointer(centre, down);
            frame([&] { responses.push_back(learn_more_link("border", opener)); });
        }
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
    ASSERT_EQ(opened.size(), 1u) << "opened once, in the pass of the click";
    EXPECT_TRUE(opened[0].starts_with("file://" + folder.path().string()));
    EXPECT_TRUE(opened[0].ends_with(".html#border"));
    EXPECT_EQ(zevo::help_doc::take_failure(), std::nullopt);
}

TEST_F(GuideLink, FailureGoesToTheStatusLineSlot) {
    click([](const std::string&) -> zevo::Result<void> { return zevo::fail("no browser"); });
    EXPECT_EQ(zevo::help_doc::take_failure(), "Could not open the guide: no browser");
    EXPECT_EQ(zevo::help_doc::take_failure(), std::nullopt);
}

TEST_F(GuideLink, HoverUnderlinesAndShowsTheHandCursor) {
    const auto link = zevo::theme::current_style().hyperlink;
    zevo::testing::Drawn idle, hovered;
    frame([&] { idle = capture([] { learn_more_link("border"); }); });
    pointer(ImVec2((idle.min.x + idle.max.x) / 2, (idle.min.y + idle.max.y) / 2), false);
    frame([&] { hovered = capture([] { learn_more_link("border"); }); });
    ASSERT_TRUE(idle.has(link));
    // The underline adds a line of the link colour under the text.
    EXPECT_GT(zevo::testing::bounds(hovered.of(link)).max_y, zevo::testing::bounds(idle.of(link)).max_y);
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
}

} // namespace
