// The pictures of the tour's left column: what each one takes from the
// App, the camera picture's texture kept in place, and the mock rows.
#include "zevo-app/settings/wizard/illustrations.hpp"

#include "zevo-app/capture/slots.hpp"
#include "zevo-app/settings/tests/tour_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zevo::wizard {
namespace tour_illustrations_tests {

using tour_testing::Tour;

// A pick is the zero-based index of a scene card. No pick and pick 1 both give arrangement 0,
// while picks 0 and 5 share custom_arrangement, so the mapping cannot be inverted to find out what
// was picked.
TEST(TourIllustrations, TheStartingScenePictureShowsWhatThePickBuilds) {
    struct Case {
        std::optional<std::uint8_t> pick;
        SplitArrangement arrangement;
    };
    // "Just me" and "Slides" make one full picture, as their cards show.
    const Case cases[] = {{std::nullopt, 0},      {0, custom_arrangement}, {1, 0}, {2, 6}, {3, 2}, {4, 4},
                          {5, custom_arrangement}};
    // The pick is widened to int for the failure message, because a std::uint8_t would stream as a
    // character; -1 stands for no pick.
    for (const Case& c : cases)
        EXPECT_EQ(illustration_arrangement(c.pick), c.arrangement) << (c.pick ? int(*c.pick) : -1);
}

TEST(TourIllustrations, TheToolbarMockHasTheModesRows) {
    const std::span<const ToolbarRow> expert = toolbar_rows(true);
    const std::span<const ToolbarRow> starter = toolbar_rows(false);
    // The sizes are asserted, not just expected, because the fixed indexes below would read past
    // the end of a shorter span.
    ASSERT_EQ(expert.size(), 14u);
    ASSERT_EQ(starter.size(), 8u);
    // The height is rows times row height plus 20: 14 * 24 + 20 = 356 for Expert and 8 * 32 + 20 =
    // 276 for Starter, whose fewer rows are taller.
    EXPECT_EQ(toolbar_height(true), 14 * 24 + 20);
    EXPECT_EQ(toolbar_height(false), 8 * 32 + 20);
    // The group titles (no icon) open each half.
    EXPECT_EQ(expert[0], (ToolbarRow{{}, "Add"}));
    // A title at index 7 splits the fourteen Expert rows into seven and seven; Starter's at index
    // 4 splits eight into four and four. Adding a row to either half moves these indexes.
    EXPECT_EQ(expert[7], (ToolbarRow{{}, "Live"}));
    EXPECT_EQ(expert[13], (ToolbarRow{"countdown", "Countdown"}));
    EXPECT_EQ(starter[4], (ToolbarRow{{}, "Live"}));
    EXPECT_EQ(starter[7], (ToolbarRow{"record", "Record"}));
}

TEST(TourIllustrations, TheMockCameraListsBeforeAndAfterTheInstall) {
    using Kind = MockRowKind;
    const std::vector<std::string> none;
    const std::vector<std::string> two = {"Front camera", "Desk camera"};
    EXPECT_EQ(install_rows(none, "Zevo.Studio"),
              (std::array<MockRow, 3>{{{"Integrated Camera", Kind::Selected},
                                       {"Integrated Camera", Kind::Plain},
                                       {"Zevo.Studio", Kind::AfterInstall}}}));
    EXPECT_EQ(install_rows(two, "Desk").front(), (MockRow{"Front camera", Kind::Selected}));
    EXPECT_EQ(ready_rows(two, "Desk"), (std::array<MockRow, 3>{{{"Front camera", Kind::Plain},
                                                                {"Desk", Kind::Selected},
                                                                {"Integrated Camera", Kind::Plain}}}));
    // A name loses 40 of the row's width, and 90 more in an AfterInstall row: 304 − 40 = 264 and
    // 304 − 40 − 90 = 174.
    EXPECT_EQ(mock_name_width(304, Kind::Plain), 264);
    EXPECT_EQ(mock_name_width(304, Kind::Selected), 264);
    EXPECT_EQ(mock_name_width(304, Kind::AfterInstall), 174);
    // 100 − 40 − 90 would be −30; the width stops at 0 so that a narrow row never yields a
    // negative one.
    EXPECT_EQ(mock_name_width(100, Kind::AfterInstall), 0);

    // The index is zero-based, so 1 is the second name and 2 is already one past the end. Out of
    // range and an empty list both fall back to the bare word.
    EXPECT_EQ(camera_badge_text(two, 1), "Preview · Desk camera");
    EXPECT_EQ(camera_badge_text(two, 2), "Preview");
    EXPECT_EQ(camera_badge_text(none, 0), "Preview") << "no dot with nothing after it";
}

// The pictures over a real App's data, with a camera slot of the test's
// own in place of the worker's.
class TourPicture : public Tour {
protected:
    // The two pairs are corners, so the panel is 400 wide and 660 high. The expected positions and
    // widths in these tests derive from that 400, for example the camera frame's 400 − 56 = 344.
    static constexpr ui::Rect panel{{100, 50}, {500, 710}};

    // The App must exist before paint() is called, since paint() dereferences it.
    void SetUp() override {
        Tour::SetUp();
        start(TourStep::Camera);
    }
    // The inputs are read from the App again on each call, so a change to its config shows in the
    // next paint without a restart. Only the camera slot is replaced, and steps that show no
    // camera picture can be given nullptr.
    void paint(TourStep step, std::shared_ptr<const CameraFrameSlot> slot) {
        IllustrationInputs in = illustration_inputs(*app);
        in.camera_frame = std::move(slot);
        picture.frame([&](ui::Ui& ui) { paint_illustration(ui, in, step, panel); });
    }
    // Matches the whole text, not a part of it, so "Preview" does not find "Preview · Desk
    // camera". The calls are copied out, which keeps a result usable after another paint.
    std::vector<ui::PaintCall> texts(std::string_view text) const {
        std::vector<ui::PaintCall> found;
        for (const ui::PaintCall& c : picture.paint().calls())
            if (c.kind == ui::PaintKind::Text && c.text == text)
                found.push_back(c);
        return found;
    }
    // The dark frame below the heading.
    static ui::Rect frame() { return ui::Rect::from_min_size({128, 274}, {344, 344 * 9.0f / 16.0f}); }

    // A harness apart from the one the tour itself is drawn in, so the paint calls searched here
    // come from the picture alone. At 600 by 760 it holds the whole panel.
    ui::testing::Harness picture{{600, 760}};
};

TEST_F(TourPicture, WithoutAPictureTheCameraStepWaitsAndStillNamesTheCamera) {
    // The App made in SetUp is dropped first, so that start builds one from the camera list and
    // index set here.
    app.reset();
    two_cameras = true;
    config.source_camera_index = 1;
    start(TourStep::Camera);
    // The tour's own frames may have shown the worker's stand-in picture.
    app->panels().tour_camera_texture.reset();
    // This slot exists but has had nothing stored in it, which is a different case from the
    // nullptr other tests pass.
    paint(TourStep::Camera, std::make_shared<CameraFrameSlot>());
    EXPECT_EQ(texts("Waiting for the camera…").size(), 1u);
    EXPECT_EQ(texts("Preview · Desk camera").size(), 1u);
    EXPECT_FALSE(picture.textures().find("wizard-cam"));
    // Images elsewhere in the panel are allowed; what must not appear is one that fills the camera
    // frame.
    EXPECT_TRUE(picture.paint().of_kind(ui::PaintKind::Image).empty() ||
                std::ranges::none_of(picture.paint().of_kind(ui::PaintKind::Image),
                                     [&](const ui::PaintCall& c) { return c.rect == frame(); }));
    // Passes when no repaint was asked for, or one later than 0.066. The test with a stored
    // picture wants the opposite, a repaint within 0.066.
    EXPECT_FALSE(picture.ctx().repaint_after() && *picture.ctx().repaint_after() <= 0.066)
        << "nothing to wait for";
    // Painting without a picture must not create a texture either; the reset before the paint is
    // what makes this check tell.
    EXPECT_EQ(app->panels().tour_camera_texture, std::nullopt);

    // A camera index outside the list leaves the name, and its dot, out.
    app->config_mut().source_camera_index = 5;
    paint(TourStep::Camera, std::make_shared<CameraFrameSlot>());
    EXPECT_EQ(texts("Preview").size(), 1u);
    EXPECT_TRUE(texts("Preview · ").empty());
}

TEST_F(TourPicture, CameraPicturesGoIntoOneTextureUpdatedInPlace) {
    auto slot = std::make_shared<CameraFrameSlot>();
    RgbaImage first = RgbaImage::make(4, 2);
    // One value for every byte: 10 here and 200 in the second picture, so the two differ
    // throughout and their hashes can be told apart.
    first.pixels.assign(first.pixels.size(), 10);
    slot->store(first);
    paint(TourStep::Camera, slot);
    const ui::testing::FakeTextures::Entry* cam = picture.textures().find("wizard-cam");
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->width, 4);
    EXPECT_EQ(cam->height, 2);
    EXPECT_EQ(cam->filter, ui::TextureFilter::Linear);
    ASSERT_TRUE(app->panels().tour_camera_texture);
    // The App's panel state carries the texture's id from one paint to the next, which is how a
    // later picture finds the texture to update.
    const ui::TextureId id{*app->panels().tour_camera_texture};
    EXPECT_EQ(picture.textures().info(id)->name, "wizard-cam");
    // Held in a named vector because drawn is an iterator into it and is used in the checks that
    // follow.
    const std::vector<ui::PaintCall> images = picture.paint().of_kind(ui::PaintKind::Image);
    const auto drawn = std::ranges::find_if(images, [&](const ui::PaintCall& c) { return c.texture == id; });
    ASSERT_NE(drawn, images.end());
    EXPECT_EQ(drawn->rect, frame());
    // The picture is placed on the full frame but clipped 1 inside it on each side, so it does not
    // cover the frame's outermost edge.
    EXPECT_EQ(drawn->clip, frame().shrink(1));
    EXPECT_EQ(drawn->fill, ui::white);
    ASSERT_TRUE(picture.ctx().repaint_after());
    EXPECT_LE(*picture.ctx().repaint_after(), 0.066);
    EXPECT_TRUE(texts("Waiting for the camera…").empty());
    // Taken by value before the second paint. The entry cam points to may itself be updated, and
    // reading the old hash through it later could compare the new one with itself.
    const std::uint64_t first_hash = cam->hash;

    // The same 4 by 2 size as the first picture, so this covers replacing pixels and not a change
    // of dimensions.
    RgbaImage second = RgbaImage::make(4, 2);
    second.pixels.assign(second.pixels.size(), 200);
    slot->store(second);
    const std::size_t textures = picture.textures().count();
    paint(TourStep::Camera, slot);
    EXPECT_EQ(app->panels().tour_camera_texture, id.value) << "the same texture";
    EXPECT_EQ(picture.textures().count(), textures) << "none made anew";
    EXPECT_NE(picture.textures().find("wizard-cam")->hash, first_hash) << "its pixels replaced";
}

TEST_F(TourPicture, WithNoCamerasTheInstallPictureListsTheStandInTwiceAndTheNameToCome) {
    paint(TourStep::InstallCamera, nullptr);
    EXPECT_EQ(texts("What your video app will show").size(), 1u);
    EXPECT_EQ(texts("Zoom · Video settings").size(), 1u);
    // The drop-down and the first two rows.
    EXPECT_EQ(texts("Integrated Camera").size(), 3u);
    const std::vector<ui::PaintCall> name = texts("Zevo.Studio");
    // Exactly one match also shows that the new name is missing from the drop-down until the
    // camera is installed.
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].fill, (ui::Color32{154, 158, 172, 255})) << "the row still to come";
    EXPECT_EQ(texts("after install").size(), 1u);
    // Any step value past the last paints this picture too.
    paint(static_cast<TourStep>(9), nullptr);
    EXPECT_EQ(texts("Zoom · Video settings").size(), 1u);
}

TEST_F(TourPicture, LongNamesAreCutInsideTheirRowsAndKeepRoomBesideThePill) {
    // Sixty wide letters are far more than any row can hold, so the limits below are really
    // reached.
    app->config_mut().device_name = std::string(60, 'W');
    paint(TourStep::InstallCamera, nullptr);
    // Rows are the list's width less 12: 400 − 56 − 28 − 12.
    const std::vector<ui::PaintCall> after = texts(app->config().device_name);
    ASSERT_EQ(after.size(), 1u);
    // The search by the full name still succeeds while the painted width is limited to 174: the
    // call keeps the whole text and only its rectangle is cut. The lower bound of 100 catches a
    // name cut to almost nothing.
    EXPECT_LE(after[0].rect.width(), 304 - 40 - 90);
    EXPECT_GT(after[0].rect.width(), 100);

    paint(TourStep::Ready, nullptr);
    EXPECT_EQ(texts("Teams · Video settings").size(), 1u);
    const std::vector<ui::PaintCall> shown = texts(app->config().device_name);
    // The drop-down, the selected row; the note names it whole, wrapped.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_LE(shown[1].rect.width(), 304 - 40);
    // No pill stands beside the selected row, so the name may use up to 264 and has to fill more
    // than 234 of it.
    EXPECT_GT(shown[1].rect.width(), 304 - 40 - 30);
}

TEST_F(TourPicture, TheOtherPicturesTakeTheUsersData) {
    app->config_mut().profiles = {Profile::make("Talk"), Profile::make("Demo"), Profile::make("Q&A")};
    // Zero-based, so the active scene is "Demo". The scene count in the note, 3, comes from the
    // list set above.
    app->config_mut().active_profile = 1;
    paint(TourStep::StartingScene, nullptr);
    EXPECT_EQ(texts("Your first scene").size(), 1u);
    EXPECT_EQ(texts("Demo").size(), 1u) << "no pick: the active scene";
    EXPECT_EQ(texts("Your 3 scene(s) stay in the strip too. Delete the ones you do not need later.").size(),
              1u);
    // A pick takes precedence over the active scene: the badge changes from "Demo" to the name of
    // card 3.
    set_start_pick(3);
    paint(TourStep::StartingScene, nullptr);
    EXPECT_EQ(texts("Two people").size(), 1u);

    paint(TourStep::Welcome, nullptr);
    // Each text must be painted once on its own. This relies on whole-text matching, as "Z" is
    // also the start of four others in the list.
    for (const std::string_view text : {"Zoom", "Teams", "Meet", "OBS", "Zevo.Studio", "Zevo Studio", "Z"})
        EXPECT_EQ(texts(text).size(), 1u) << text;

    paint(TourStep::Ready, nullptr);
    EXPECT_EQ(texts("Choose “Zevo.Studio” once. Your video app remembers it.").size(), 1u);

    paint(TourStep::StarterOrExpert, nullptr);
    EXPECT_EQ(texts("Your left toolbar in Starter").size(), 1u);
    EXPECT_EQ(texts("Capture").size(), 1u);
    // "Countdown" is the last of the Expert rows and has no place in Starter's eight, so its
    // absence shows which row list was drawn.
    EXPECT_TRUE(texts("Countdown").empty()) << "Expert only";
}

} // namespace tour_illustrations_tests
} // namespace zevo::wizard
