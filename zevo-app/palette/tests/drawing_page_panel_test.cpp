// The drawing-page editor on an application object: the overlay switch
// switches the overlay once and saves without an undo step, "Turn it on" restarts a server that runs
// without a drawing token, Copy link fills the clipboard and the status
// line, the name and the website switch are stored; and, without a
// window, the link's host and the shown name.
#include "zevo-app/palette/drawing_page_panel.hpp"
#include "zevo-app/palette/tests/editor_fixture.hpp"
#include "zevo-app/palette/tests/log_lines.hpp"
#include "zevo-app/remote/server.hpp"

#include <gtest/gtest.h>

namespace zevo::palette {
namespace drawing_page_tests {

using palette_testing::EditorFixture;
using ui::Key;
using ui::WidgetRole;

TEST(DrawingPageLink, TakesThePreferredAddressOrTheMachineName) {
    const std::vector<std::string> both{"10.0.0.5", "192.168.1.20"};
    EXPECT_EQ(drawing_page_link(both, "desk-pc", 9000, "tok"), "http://192.168.1.20:9000/annotate?t=tok");
    EXPECT_EQ(drawing_page_link({}, "desk-pc", 9000, "tok"), "http://desk-pc:9000/annotate?t=tok");
}

TEST(DrawingPageName, IsTrimmedAndTheMachineNameWhenBlank) {
    EXPECT_EQ(shown_instance_name("   ", "desk-pc"), "desk-pc");
    EXPECT_EQ(shown_instance_name("", "desk-pc"), "desk-pc");
    EXPECT_EQ(shown_instance_name("  Studio A ", "desk-pc"), "Studio A");
}

class DrawingPageTest : public EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        config.remote_port = 0; // any free port
        config.sketchpad_room = "ABC234";
    }
    static constexpr CanvasItem page{CanvasKind::Annotation, 0};
};

TEST_F(DrawingPageTest, TheOverlaySwitchSavesWithoutAStep) {
    start();
    show(page);
    ASSERT_TRUE(find("The drawing page is served by the remote control server, which is not running."));
    const palette_testing::LogLines overlay("annotate");
    click("On air");
    EXPECT_TRUE(app->config().annotate_on);
    EXPECT_TRUE(on_disk().annotate_on);
    EXPECT_EQ(app->undo_count(), 0u);
    EXPECT_EQ(overlay.lines(), std::vector<std::string>{"overlay on"}) << "the overlay is switched once";
    click("Overlay: Off"); // each segment keeps its own text after the row's caption
    EXPECT_FALSE(app->config().annotate_on);
    EXPECT_FALSE(on_disk().annotate_on);
    EXPECT_EQ(app->undo_count(), 0u);
    EXPECT_EQ(overlay.lines(), (std::vector<std::string>{"overlay on", "overlay off"}));
    click("Clear ink");
    EXPECT_EQ(app->status(), "Ink cleared.");
    EXPECT_EQ(app->undo_count(), 0u);
}

TEST_F(DrawingPageTest, TurnItOnRestartsAServerThatRunsWithoutAToken) {
    start();
    app->start_remote();
    ASSERT_TRUE(app->remote_server());
    app->config_mut().annotate_token.clear();
    show(page);
    ASSERT_TRUE(find("Turn it on")) << "no link without a token";
    click("Turn it on");
    ASSERT_TRUE(app->remote_server());
    EXPECT_FALSE(app->config().annotate_token.empty());
    EXPECT_EQ(on_disk().annotate_token, app->config().annotate_token);
    EXPECT_TRUE(on_disk().remote_enabled);
    EXPECT_FALSE(find("Turn it on"));
    const std::size_t steps = app->undo_count();
    click("Link for a tablet or phone"); // "Copy link", named by its row
    ASSERT_FALSE(h.copied_texts().empty());
    const std::string& link = h.copied_texts().back();
    EXPECT_TRUE(link.ends_with("/annotate?t=" + app->config().annotate_token)) << link;
    EXPECT_TRUE(link.find(fmt::format(":{}/", *app->remote_port())) != std::string::npos) << link;
    EXPECT_EQ(app->status(), "Address copied.");
    EXPECT_EQ(app->undo_count(), steps);
}

TEST_F(DrawingPageTest, TheNameAndTheWebsiteSwitchAreStoredWithoutAStep) {
    start();
    app->start_remote();
    show(page);
    type_into(find("Name on the drawing page", WidgetRole::TextField), "   ");
    EXPECT_EQ(app->config().instance_name, "   ") << "the setting keeps the spaces";
    EXPECT_EQ(on_disk().instance_name, "   ");
    click("Let the sketchpad website switch this on and off");
    EXPECT_TRUE(app->config().web_annotation_control);
    EXPECT_TRUE(on_disk().web_annotation_control);
    EXPECT_EQ(app->undo_count(), 0u);
}

} // namespace drawing_page_tests
} // namespace zevo::palette
