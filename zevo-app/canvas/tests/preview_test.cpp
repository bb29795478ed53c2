// The preview picture: its 16:9 fit, the upload of the slot's picture, the
// live mark in both looks, the placeholder and the notice while the stage
// floats.
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/canvas/stage.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zevo::canvas {
namespace preview_tests {

TEST(FitPicture, TheLargestCentredSixteenByNineOrTheWholeNearlyFittingArea) {
    // For 1000 by 400 the height limits: 400 * 16 / 9 = 711.11 wide, with (1000 - 711.11) / 2 =
    // 144.44 left on each side. For 400 by 1000 the width limits, giving 225 high at y 387.5. An
    // exact fit of 1000 by 563 would be 562.5 high, near enough for the whole area to be used. An
    // area of no height is treated as 1 high, so the result is never empty: 1.78 by 1, centred on
    // the area.
    const struct {
        ui::Rect area;
        ui::Rect want;
    } cases[] = {
        {ui::Rect::from_min_size({0, 0}, {1000, 400}),
         ui::Rect::from_min_size({144.44444f, 0}, {711.1111f, 400})},
        {ui::Rect::from_min_size({10, 20}, {1000, 563}), ui::Rect::from_min_size({10, 20}, {1000, 563})},
        {ui::Rect::from_min_size({0, 0}, {400, 1000}), ui::Rect::from_min_size({0, 387.5f}, {400, 225})},
        {ui::Rect::from_min_size({0, 0}, {100, 0}),
         ui::Rect::from_min_size({49.11111f, -0.5f}, {1.7777778f, 1})},
    };
    for (const auto& c : cases) {
        const ui::Rect got = fit_picture(c.area);
        SCOPED_TRACE(::testing::Message() << c.area.width() << " x " << c.area.height());
        EXPECT_NEAR(got.min.x, c.want.min.x, 1e-3);
        EXPECT_NEAR(got.min.y, c.want.min.y, 1e-3);
        EXPECT_NEAR(got.width(), c.want.width(), 1e-3);
        EXPECT_NEAR(got.height(), c.want.height(), 1e-3);
    }
}

// Draws the preview alone, without rail or palette, and judges it by its paint calls, its uploaded
// textures and the widget tree. Each test calls start before it draws.
class PreviewTest : public testing::AppFixture {
protected:
    // The look is a global shared by every test in the program, so a test that switches to the
    // light one must not leave it on for the next.
    void TearDown() override { theme::IS_LIGHT.store(0); }

    void start() { app = make_app(fake_parts()); }

    // A null picture stands for the time before the first one has arrived.
    void frame(const RgbaImage* picture) {
        h.frame([&](ui::Ui& ui) { show_picture(*app, ui, picture); });
    }

    // The rectangles stroked 3 points wide in that colour.
    std::vector<ui::Rect> frames_in(ui::Color32 colour) const {
        std::vector<ui::Rect> found;
        // Stroke width and exact colour together pick out the live mark, so other outlines on the
        // stage are not counted.
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Rect))
            if (call.stroke.width == 3.0f && call.stroke.color == colour)
                found.push_back(call.rect);
        return found;
    }

    ui::testing::Harness h{{1280, 720}};
    std::unique_ptr<App> app;
    RgbaImage picture = RgbaImage::make(32, 18);
};

TEST_F(PreviewTest, ThePictureIsUploadedAsThePreviewTextureAndDescribed) {
    start();
    // The picture is handed over twice so that the texture count below can show that the second
    // upload reuses the first texture.
    for (int i = 0; i < 2; ++i)
        frame(&picture);
    const ui::testing::FakeTextures::Entry* uploaded = h.textures().find("preview");
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ(uploaded->width, 32);
    EXPECT_EQ(uploaded->height, 18);
    EXPECT_EQ(h.textures().count(), 1u) << "one texture, replaced in place";
    EXPECT_TRUE(app->preview_texture());

    const std::vector<ui::PaintCall> images = h.paint().of_kind(ui::PaintKind::Image);
    ASSERT_EQ(images.size(), 1u);
    const ScreenRect r = *app->editing().canvas_screen_rect;
    // The image must cover exactly the rectangle that the app records for the stage, because
    // pointer positions are turned into places on the picture through that rectangle.
    EXPECT_EQ(images[0].rect, ui::Rect::from_min_size({r.x, r.y}, {r.w, r.h}));
    EXPECT_EQ(images[0].texture.value, *app->preview_texture());
    EXPECT_NE(h.find("Canvas showing scene “A”. Not published — press Go Live."), nullptr);
    EXPECT_NE(h.find(stage_description), nullptr);
    EXPECT_TRUE(frames_in({255, 77, 100, 255}).empty()) << "no live mark while not published";
}

TEST_F(PreviewTest, TheLiveMarkTakesTheColourOfEachLook) {
    start();
    app->go_live();
    // Without this the loop would fail on missing marks and hide that going live was the cause.
    ASSERT_TRUE(app->live());
    const struct {
        std::uint8_t light;
        ui::Color32 colour;
    } looks[] = {{0, {255, 77, 100, 255}}, {1, {200, 16, 46, 255}}};
    for (const auto& look : looks) {
        // The look changes between frames of the same running app, so the colour has to be looked
        // up at each draw and not kept from the start.
        theme::IS_LIGHT.store(look.light);
        frame(&picture);
        const ScreenRect r = *app->editing().canvas_screen_rect;
        const std::vector<ui::Rect> marks = frames_in(look.colour);
        ASSERT_EQ(marks.size(), 1u) << int(look.light);
        // The inset is half of the 3 point stroke, so the line stays within the picture. With a
        // left edge at 0 the stroke is centred on 1.5 and covers 0 to 3.
        EXPECT_EQ(marks[0], ui::Rect::from_min_size({r.x, r.y}, {r.w, r.h}).shrink(1.5f));
    }
    EXPECT_NE(h.find("Canvas showing scene “A”. Publishing to other apps."), nullptr);
    app->stop_live();
}

TEST_F(PreviewTest, BeforeTheFirstPictureAPlaceholderAndNoStage) {
    start();
    for (int i = 0; i < 2; ++i)
        frame(nullptr);
    // Text, size and colour must all match in one paint call; matches spread over several calls do
    // not count.
    bool waiting = false;
    for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
        waiting = waiting || (call.text == "Waiting for the first frame…" && call.font_size == 14.0f &&
                              call.fill == ui::Color32{120, 120, 120, 255});
    EXPECT_TRUE(waiting);
    EXPECT_EQ(h.textures().find("preview"), nullptr);
    EXPECT_EQ(h.find(stage_description), nullptr);
}

TEST_F(PreviewTest, WhileTheStageFloatsTheCentralAreaShowsOnlyTheNotice) {
    start();
    app->set_canvas_floating(true);
    for (int i = 0; i < 2; ++i)
        h.frame([&](ui::Ui& ui) { show_central_area(*app, ui); });
    const std::vector<ui::PaintCall> texts = h.paint().of_kind(ui::PaintKind::Text);
    // Exactly one text in the whole window shows that nothing else is drawn beside the notice, and
    // it makes texts[0] below valid.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "The canvas is in its own window. Close that window to bring it back.");
    EXPECT_EQ(texts[0].font_size, 13.0f);
    EXPECT_EQ(texts[0].fill, (ui::Color32{150, 150, 150, 255}));
    EXPECT_TRUE(h.paint().of_kind(ui::PaintKind::Image).empty());
    EXPECT_EQ(h.find(stage_description), nullptr);

    // Back in the main window: the area is recorded and the picture shown.
    app->set_canvas_floating(false);
    // show_central_area takes no picture as an argument but gets it from the publisher's preview
    // slot, so one must be published before the frame is drawn.
    app->publisher().preview()->publish(picture);
    h.frame([&](ui::Ui& ui) { show_central_area(*app, ui); });
    EXPECT_EQ(app->editing().canvas_area_rect, (ScreenRect{0, 0, 1280, 720}));
    EXPECT_EQ(h.paint().of_kind(ui::PaintKind::Image).size(), 1u);
}

} // namespace preview_tests
} // namespace zevo::canvas
