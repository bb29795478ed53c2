// The camera's rows of the source editor: which rows each state of the
// treatment and of smart zoom shows, the mode picks, the file choosers and
// the background-removal error, with the stored values kept throughout.
#include "zevo-app/canvas/camera_rows.hpp"

#include "zevo-app/canvas/source_editor.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zevo::sources_panel {
namespace camera_rows_tests {

using ui::WidgetRole;
using ui::testing::Harness;

// Draws the camera's rows in a test harness against one `CameraSource` owned by the fixture, then
// checks the drawn labels, the reported change and the stored values. Tests set `camera`, `error`
// or `answer` first, call `show` to draw, and look labels up afterwards, because lookups see what
// was last drawn. Clicks go through `click_changes`, which draws, clicks and returns whether the
// rows reported a change. File dialogs are answered by the fixture, which also records each
// request. The last test leaves `camera` alone and reaches the rows through `source_editor`.
constexpr std::string_view softened_hint =
    "Layers, border and the countdown all sit on top of this — only the camera picture behind you is "
    "softened.";
// Expected for the picture, video and colour modes alike. Lookups use the full text, so a change
// of wording in the rows has to be made here too.
constexpr std::string_view replaced_hint =
    "Layers, border and the countdown all sit on top of this — only the camera picture behind you is "
    "replaced. Works best with a plain, evenly lit background and good separation from what's behind you — "
    "the same conditions a real green screen wants.";
constexpr std::string_view loops_hint = "Loops silently — its own audio never plays.";

// Holds the values handed to `camera_rows` on each frame. They outlive single frames, so a test
// can click several times and see what has accumulated in `camera`.
class CameraRowsTest : public ::testing::Test {
protected:
    CameraRowsTest() : h({900, 900}) {
        // Picture, video, colour and strength are all filled in at once, so a test can work in one
        // mode and still check that the values of the others survive.
        camera.blur.image_path = "/pictures/beach.png";
        camera.blur.video_path = "/videos/waves.mp4";
        camera.blur.colour = Rgb{1, 2, 3};
        camera.blur.strength = 0.4f;
        camera.smart_zoom_amount = 2.2f;
        // Takes the place of the system dialog: the request is kept for inspection and the current
        // `answer` is returned. The lambda reads `answer` when it is called, so a test may change
        // it between clicks.
        files.seam = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            requests.push_back(request);
            return answer;
        };
    }

    // Two frames; `changed` is whether any frame since the last call
    // reported a change.
    void show(int frames = 2) {
        changed = false;
        // The function given to `frame` uses only members. `click_changes` relies on it running
        // again during a click, after `show` has returned, so it must not refer to locals of
        // `show`.
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) {
                // Starts false in each frame, and the result is merged with `|=`, so a change
                // reported in the first frame is not lost when the second reports none.
                bool now = false;
                camera_rows(ui, camera, error, files, now);
                changed |= now;
            });
    }
    bool click_changes(std::string_view label) {
        show();
        // Discards whatever the drawing frames reported, so the returned value covers the click
        // alone.
        changed = false;
        // An EXPECT rather than an ASSERT, because a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(h.click(label)) << label;
        return changed;
    }
    bool shows(std::string_view label) const { return h.find(label) != nullptr; }

    Harness h;
    CameraSource camera;
    std::optional<std::string> error;
    FileChoosers files;
    std::vector<platform::FileDialogRequest> requests;
    // An empty optional is a cancelled dialog, which is what a test gets until it stores a path
    // here.
    platform::FileDialogAnswer answer = std::optional<std::string>{};
    bool changed = false;
};

TEST_F(CameraRowsTest, WithTheTreatmentOffTheRowsEndAfterSmartZoomAndKeepTheStoredValues) {
    const CameraSource before = camera;
    error = "The segmentation model could not be loaded.";
    show();
    for (const char* label : {"The webcam chosen under Device when you select the camera on the canvas.",
                              "Treat the background", "Learn more", "Smart zoom"})
        EXPECT_TRUE(shows(label)) << label;
    for (const char* label : {"Zoom:", "Background:", "Blur", "Strength:", "Edge softness:"})
        EXPECT_FALSE(shows(label)) << label;
    EXPECT_FALSE(shows(*error)) << "the error only while the treatment is on";
    EXPECT_FALSE(shows(softened_hint));
    EXPECT_FALSE(changed);

    // On, off and on again: the mode's settings come back as they were.
    EXPECT_TRUE(click_changes("Treat the background"));
    EXPECT_TRUE(camera.blur.enabled);
    show();
    EXPECT_TRUE(shows("Strength:"));
    EXPECT_TRUE(shows(*error));
    EXPECT_TRUE(click_changes("Treat the background"));
    // The third click leaves the treatment on: off, on, off, on. That is why `expected` differs
    // from `before` in `enabled` alone.
    EXPECT_TRUE(click_changes("Treat the background"));
    CameraSource expected = before;
    expected.blur.enabled = true;
    // Comparing the whole source also catches a change to fields this test never names, such as
    // the zoom amount.
    EXPECT_EQ(camera, expected);
}

TEST_F(CameraRowsTest, TheZoomRowShowsOnlyWithSmartZoomOn) {
    show();
    EXPECT_FALSE(shows("Zoom:"));
    EXPECT_TRUE(click_changes("Smart zoom"));
    show();
    ASSERT_TRUE(shows("Zoom:"));
    ASSERT_NE(h.find("×", WidgetRole::Slider), nullptr);
    // Compared exactly, so the slider has to carry the stored 2.2 without rounding it.
    EXPECT_EQ(h.find("×", WidgetRole::Slider)->info->number, 2.2f);
    EXPECT_TRUE(click_changes("Smart zoom"));
    show();
    EXPECT_FALSE(shows("Zoom:"));
    EXPECT_FLOAT_EQ(camera.smart_zoom_amount, 2.2f) << "kept while hidden";
}

TEST_F(CameraRowsTest, EachModeShowsItsOwnRowsAndHint) {
    camera.blur.enabled = true;
    struct Case {
        BackgroundMode mode;
        std::vector<std::string_view> shown;
        std::vector<std::string_view> absent;
    };
    const std::vector<Case> cases = {
        {BackgroundMode::Blur,
         {"Strength:", softened_hint},
         {"Choose picture…", "Choose video…", loops_hint}},
        {BackgroundMode::Image,
         {"Choose picture…", "/pictures/beach.png", replaced_hint},
         {"Strength:", loops_hint, softened_hint}},
        {BackgroundMode::Video,
         {"Choose video…", "/videos/waves.mp4", loops_hint, replaced_hint},
         {"Choose picture…", "Strength:"}},
        {BackgroundMode::Colour, {"Colour:", replaced_hint}, {"Strength:", loops_hint, "Choose video…"}},
    };
    for (const Case& c : cases) {
        camera.blur.mode = c.mode;
        show();
        // The mode's number doubles as an index into `names`, so both must keep the same order.
        // For Video it is 2, and only `names[2]` may be selected.
        const int mode = static_cast<int>(c.mode);
        for (std::string_view label : {"Background:", "Edge softness:"})
            EXPECT_TRUE(shows(label)) << mode << ": " << label;
        for (std::string_view label : c.shown)
            EXPECT_TRUE(shows(label)) << mode << ": " << label;
        for (std::string_view label : c.absent)
            EXPECT_FALSE(shows(label)) << mode << ": " << label;
        const std::string_view names[] = {"Blur", "Image", "Video", "Colour"};
        for (int i = 0; i < 4; ++i) {
            const ui::TreeNode* choice = h.find(names[i], WidgetRole::Selectable);
            ASSERT_NE(choice, nullptr) << names[i];
            EXPECT_EQ(choice->selected, i == mode) << mode << ": " << names[i];
        }
    }
}

TEST_F(CameraRowsTest, PickingAnotherModeChangesItAndTheSelectedOneReportsNothing) {
    camera.blur.enabled = true;
    // The fixture sets no mode, so this clicks the one a new `CameraSource` starts with.
    EXPECT_FALSE(click_changes("Blur"));
    EXPECT_EQ(camera.blur.mode, BackgroundMode::Blur);
    EXPECT_TRUE(click_changes("Colour"));
    EXPECT_EQ(camera.blur.mode, BackgroundMode::Colour);
    EXPECT_FLOAT_EQ(camera.blur.strength, 0.4f);
    EXPECT_EQ(camera.blur.image_path, "/pictures/beach.png");
}

TEST_F(CameraRowsTest, TheFileButtonsAskWithTheirFiltersAndStoreAPickedPath) {
    camera.blur.enabled = true;
    camera.blur.mode = BackgroundMode::Image;
    camera.blur.image_path.reset();
    show();
    const ui::TreeNode* missing = h.find("No picture chosen yet");
    ASSERT_NE(missing, nullptr);
    // Finds the fill of the first painted text that matches exactly. If none matches, a default
    // colour is returned and the comparison has to show the failure.
    const auto text_colour = [&](std::string_view text) {
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
            if (call.text == text)
                return call.fill;
        return ui::Color32{};
    };
    EXPECT_EQ(text_colour("No picture chosen yet"), (ui::Color32{230, 170, 90, 255})) << "amber, as it is";

    // Cancelled: nothing changes.
    EXPECT_FALSE(click_changes("Choose picture…"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter.name, "Images");
    EXPECT_EQ(requests[0].filter.extensions, (std::vector<std::string>{"png", "jpg", "jpeg", "bmp"}));
    EXPECT_EQ(camera.blur.image_path, std::nullopt);

    answer = std::optional<std::string>{"/pictures/office.jpg"};
    EXPECT_TRUE(click_changes("Choose picture…"));
    EXPECT_EQ(camera.blur.image_path, "/pictures/office.jpg");
    show();
    EXPECT_TRUE(shows("/pictures/office.jpg"));
    EXPECT_FALSE(shows("No picture chosen yet"));

    camera.blur.mode = BackgroundMode::Video;
    answer = std::optional<std::string>{"/videos/rain.m4v"};
    EXPECT_TRUE(click_changes("Choose video…"));
    // One request each from the cancelled pick, the picked picture and the picked video. The check
    // also guards the index 2 used below.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].filter.name, "Video");
    EXPECT_EQ(requests[2].filter.extensions,
              (std::vector<std::string>{"mp4", "mov", "wmv", "avi", "mkv", "m4v"}));
    EXPECT_EQ(camera.blur.video_path, "/videos/rain.m4v");
    EXPECT_EQ(camera.blur.image_path, "/pictures/office.jpg") << "the other mode's file stays";
}

TEST_F(CameraRowsTest, TheEditorShowsTheRowsForACameraWithoutBehindIt) {
    NamedSource entry;
    entry.id = 3;
    entry.name = "Webcam";
    // A new camera instead of the fixture's, so smart zoom starts off and the single click below
    // turns it on.
    entry.source = CameraSource{};
    EditorInputs in;
    in.files = files;
    EditorResult result;
    // `entry`, `in` and `result` are locals of the test because the click further down still needs
    // them.
    for (int i = 0; i < 2; ++i)
        h.frame([&](ui::Ui& ui) { result = source_editor(ui, entry, in); });
    for (const char* label : {"The webcam chosen under Device when you select the camera on the canvas.",
                              "Treat the background", "Mirror:"})
        EXPECT_TRUE(shows(label)) << label;
    EXPECT_FALSE(shows("Behind it"));
    ASSERT_TRUE(h.click("Smart zoom"));
    EXPECT_TRUE(std::get<CameraSource>(entry.source).smart_zoom);
}

} // namespace camera_rows_tests
} // namespace zevo::sources_panel
