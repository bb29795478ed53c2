// The source picker on an application object: which elements it can fill,
// the window it shows while the fill target is set, what a choice does (one
// undo step, the element selected, saved, the window closed), the new
// sources it makes and the background video.
#include "zevo-app/canvas/source_picker.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/boxes.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/vdo.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::source_picker {
namespace source_picker_tests {

using namespace std::chrono_literals;
using ui::WidgetRole;

// The title names the place being filled, not what is in it now: the main picture shows "Cam" in
// the title test, and the window still says Background.
constexpr std::string_view picker_title = "Choose what fills \u201cBackground\u201d";

// The id is set by hand rather than given out by the library, so whoever adds such an entry must
// also keep next_id above it, as SetUp does with ids 1 and 2 and next_id 3.
NamedSource named(std::uint64_t id, std::string name, Source what) {
    NamedSource s;
    s.id = id;
    s.name = std::move(name);
    s.source = std::move(what);
    return s;
}

// The id matters to the tests: a canvas target of kind Layer carries the layer's id in its index,
// not its position in the scene.
Layer layer_of(NewLayerKind kind, std::uint64_t id) {
    return Layer::make_of_kind(kind, id);
}

// ---- Which elements can be filled -------------------------------------------

TEST(PickerTarget, OnlyTheMainPictureBoxesAndAnotherSourceLayersThatTheSceneHas) {
    AppConfig settings;
    Profile plain = Profile::make("Plain");
    plain.source_id = 4;
    // Ids 3 and 5 differ from the positions 0 and 1, so a lookup by position instead of by id
    // would fail the cases below.
    plain.layers = {layer_of(NewLayerKind::Source, 3), layer_of(NewLayerKind::Image, 5)};
    std::get<SourceLayer>(plain.layers[0].kind).source_id = 6;
    Profile split = Profile::make("Split");
    // Arrangement 0 gives two boxes: index 1 is accepted in the cases below and index 2 is
    // refused. Box 0 is left without a source to show that an empty box can still be filled.
    split.dual = SplitScreen::from_arrangement(0);
    split.dual->slots[1].source_id = 8;
    settings.profiles = {plain, split};

    struct Case {
        std::size_t scene;
        CanvasItem target;
        bool valid;
        // The source id now at the target. It is empty both for a target that cannot be filled and
        // for a valid one that holds nothing yet, so it cannot stand in for valid.
        std::optional<std::uint64_t> current;
    };
    for (const Case& c : {
             Case{0, {CanvasKind::Background, 0}, true, 4},
             Case{0, {CanvasKind::Layer, 3}, true, 6},
             // A layer of another kind, or one the scene does not have.
             Case{0, {CanvasKind::Layer, 5}, false, std::nullopt},
             Case{0, {CanvasKind::Layer, 9}, false, std::nullopt},
             Case{0, {CanvasKind::Box, 0}, false, std::nullopt},
             // The main picture of a split screen is no longer shown.
             Case{1, {CanvasKind::Background, 0}, false, std::nullopt},
             Case{1, {CanvasKind::Box, 1}, true, 8},
             Case{1, {CanvasKind::Box, 0}, true, std::nullopt},
             Case{1, {CanvasKind::Box, 2}, false, std::nullopt},
             Case{0, {CanvasKind::Border, 0}, false, std::nullopt},
             Case{0, {CanvasKind::Note, 1}, false, std::nullopt},
             Case{0, {}, false, std::nullopt},
         }) {
        // target_valid gets the whole settings and judges the target against the active scene, so
        // the scene has to be switched before either check.
        settings.active_profile = c.scene;
        const int kind = static_cast<int>(c.target.kind);
        EXPECT_EQ(target_valid(settings, c.target), c.valid) << kind << " " << c.target.index;
        // For the main picture of a split scene only the refusal is checked; what current_source
        // gives there is left open. The other refused targets must give no source.
        if (c.target.kind != CanvasKind::Background || !settings.active_profile_ref().dual)
            EXPECT_EQ(current_source(settings.active_profile_ref(), c.target), c.current)
                << kind << " " << c.target.index;
    }
}

// ---- The window on an application object --------------------------------------

class SourcePickerTest : public zevo::testing::AppFixture {
protected:
    SourcePickerTest() : h({1280, 900}) {}

    // Only the configuration is prepared here and no application is made, so a test can still
    // alter config before it calls start(). With next_id at 3, the first source a test creates
    // gets id 3 and lands at index 2 of the library.
    void SetUp() override {
        AppFixture::SetUp();
        config.sources.sources = {named(1, "Cam", CameraSource{}), named(2, "Board", Rgb{10, 20, 30})};
        config.sources.next_id = 3;
        config.profiles[0].source_id = 1;
    }

    // Builds the application from config as it stands, so changes to config belong before this
    // call. The hooks capture the fixture and read clock and answer when called, which lets a test
    // move the time or change the dialog's answer afterwards.
    void start() {
        AppParts parts = fake_parts();
        parts.now = [this] { return clock; };
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            // The request is recorded before the answer is given, so a cancelled dialog is counted
            // too.
            requests.push_back(request);
            return answer;
        };
        app = make_app(std::move(parts));
    }

    // Sets the fill target directly, which is the whole state that opens the picker, then draws it
    // so that its widgets have places to be clicked.
    void open(CanvasItem target) {
        app->editing().fill_target = target;
        show();
    }
    // The host's frames, the glyphs baked and the window placed.
    void show(int frames = 2) {
        for (int i = 0; i < frames; ++i)
            h.frame([&](ui::Ui& ui) { canvas::show_source_picker(*app, ui.ctx()); });
    }
    // The picker's button of that label (an entry may share it).
    void click_button(std::string_view label) {
        const ui::TreeNode* button = h.find(label, WidgetRole::Button);
        // A failed ASSERT leaves this helper but not the test that called it, so callers still
        // need their own checks on the result.
        ASSERT_NE(button, nullptr) << label;
        h.click_at(button->rect.center());
    }
    // Reads the editing state, which changes at once, while shows() looks at the last drawn frame
    // and needs a show() after a change.
    bool open_now() const { return !app->editing().fill_target.is_none(); }
    bool shows(std::string_view label) const { return h.find(label) != nullptr; }
    const Profile& scene() const { return app->config().active_profile_ref(); }
    // Lets the undo stack's merge window pass.
    void later() { clock += 1s; }

    ui::testing::Harness h;
    std::unique_ptr<App> app;
    App::Clock::time_point clock = App::Clock::now();
    std::vector<platform::FileDialogRequest> requests;
    // An answer that holds an empty optional is a cancelled dialog; tests that want a file put a
    // path in it.
    platform::FileDialogAnswer answer = std::optional<std::string>{};
};

TEST_F(SourcePickerTest, TheWindowIsTitledByItsTargetAndListsTheLibrary) {
    start();
    open({CanvasKind::Background, 0});
    EXPECT_TRUE(shows(picker_title));
    for (const char* text :
         {"Your sources", "Or something new",
          "Details — which display, which window, the address — are in the panel on the right once "
          "chosen."})
        EXPECT_TRUE(shows(text)) << text;
    const ui::TreeNode* cam = h.find("Cam — Camera", WidgetRole::Selectable);
    // A colour's label ends in its hex value: 10, 20, 30 becomes 0a, 14, 1e.
    const ui::TreeNode* board = h.find("Board — Colour #0a141e", WidgetRole::Selectable);
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(board, nullptr) << "labels as the library gives them";
    EXPECT_EQ(cam->selected, true) << "the main picture's source";
    EXPECT_EQ(board->selected, false);
    EXPECT_TRUE(open_now());
}

TEST_F(SourcePickerTest, AnEmptyLibraryHasNoHeadingListOrRule) {
    // The rule is looked for in the paint rather than among the widgets, by counting the line
    // shapes of the last frame.
    const auto lines_in_window = [this] { return h.paint().of_kind(ui::PaintKind::Line).size(); };
    start();
    open({CanvasKind::Background, 0});
    const std::size_t with_library = lines_in_window();
    // The position is copied out as a number, because the frames drawn later replace the tree it
    // is read from.
    const float new_heading_with = h.find("Or something new")->rect.min.y;
    // The application has to be rebuilt for the second half, since the library is changed through
    // config and that is read by start().
    app.reset();

    config.sources = {};
    // The scene must let go of source 1 as well, or it would point at an entry that the emptied
    // library no longer has.
    config.profiles[0].source_id.reset();
    start();
    open({CanvasKind::Background, 0});
    EXPECT_FALSE(shows("Your sources"));
    // Only the difference of one is checked, so the window may gain or lose other lines without
    // breaking this test, as long as they do not depend on the library.
    EXPECT_EQ(lines_in_window() + 1, with_library) << "the rule under the list goes with it";
    EXPECT_LT(h.find("Or something new")->rect.min.y, new_heading_with);
    for (const char* button : {"Camera", "Screen share", "Window", "Web page", "Colour", "Image…",
                               "Sketchpad", "Remote Camera", "Video…"})
        EXPECT_NE(h.find(button, WidgetRole::Button), nullptr) << button;
}

TEST_F(SourcePickerTest, ChoosingAnEntryForABoxReplacesItsSourceSelectsItAndOneUndoRestoresIt) {
    config.profiles[0].source_id.reset();
    config.profiles[0].dual = SplitScreen::from_arrangement(0);
    // The boxes start with sources 2 and 1. Choosing 1 for box 0 then gives both boxes the same
    // source, which must be allowed and must leave box 1 alone.
    config.profiles[0].dual->slots[0].source_id = 2;
    config.profiles[0].dual->slots[1].source_id = 1;
    start();
    open({CanvasKind::Box, 0});
    // The marked entry comes from the targeted box, as the scene's main source was cleared above.
    EXPECT_EQ(h.find("Board — Colour #0a141e", WidgetRole::Selectable)->selected, true);
    EXPECT_FALSE(shows("Video…")) << "a background video only for the main picture";

    ASSERT_TRUE(h.click("Cam — Camera"));
    EXPECT_EQ(scene().dual->slots[0].source_id, 1u);
    EXPECT_EQ(scene().dual->slots[1].source_id, 1u);
    EXPECT_FALSE(open_now());
    EXPECT_EQ(app->editing().selected.kind, CanvasKind::Box);
    EXPECT_EQ(app->editing().selected.index, 0u);
    EXPECT_EQ(on_disk().profiles[0].dual->slots[0].source_id, 1u) << "published and saved";
    show();
    EXPECT_FALSE(shows("Choose what fills \u201cCam\u201d")) << "closed: nothing is drawn";

    app->undo();
    EXPECT_EQ(scene().dual->slots[0].source_id, 2u);
    // The first undo took the box from 1 back to 2. The second must find nothing, which shows that
    // selecting the box and closing the window added no steps of their own.
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.") << "one step";
}

TEST_F(SourcePickerTest, ANewSourceIsAddedBeforeTheStepSoUndoKeepsTheEntry) {
    struct Case {
        std::string_view button;
        std::string_view name;
        Source source;
    };
    for (const Case& c : {
             Case{"Camera", "Camera", CameraSource{}},
             Case{"Screen share", "Screen share", ScreenTarget{std::nullopt, true}},
             Case{"Window", "Window", WindowTarget{}},
             Case{"Web page", "Web page", WebSource{}},
             Case{"Colour", "Colour", Rgb{0, 0, 0}},
         }) {
        // Each case gets a new application from the same config, so each one starts with two
        // entries and its new source is again id 3.
        start();
        open({CanvasKind::Background, 0});
        ASSERT_TRUE(h.click(c.button)) << c.button;
        const AppConfig& after = app->config();
        ASSERT_EQ(after.sources.sources.size(), 3u) << c.button;
        EXPECT_EQ(after.sources.sources[2].name, c.name);
        EXPECT_EQ(after.sources.sources[2].source, c.source) << c.button;
        EXPECT_EQ(scene().source_id, 3u) << c.button;
        EXPECT_FALSE(open_now());

        // The undo step covers the scene's choice alone: the main source goes from 3 back to 1
        // while the library still holds three entries, so the new source can be chosen again.
        app->undo();
        EXPECT_EQ(scene().source_id, 1u) << c.button;
        EXPECT_EQ(app->config().sources.sources.size(), 3u) << c.button << ": the entry stays";
        app.reset();
    }
}

TEST_F(SourcePickerTest, SketchpadAndRemoteCameraMakeAFreshLinkEachTime) {
    // A room set beforehand, so that the check at the end can tell whether making a Sketchpad
    // source overwrote it.
    config.sketchpad_room = "ABCDEF";
    start();
    for (int i = 0; i < 2; ++i) {
        open({CanvasKind::Background, 0});
        ASSERT_TRUE(h.click("Sketchpad"));
        later();
        open({CanvasKind::Background, 0});
        ASSERT_TRUE(h.click("Remote Camera"));
        later();
    }
    // Two entries were there at the start and each round adds a Sketchpad and then a Remote
    // Camera, so Sketchpads sit at 2 and 4, each followed by its camera at 3 and 5.
    const std::vector<NamedSource>& sources = app->config().sources.sources;
    ASSERT_EQ(sources.size(), 6u);
    for (std::size_t at : {2u, 4u}) {
        ASSERT_TRUE(sources[at].name.starts_with("Sketchpad ")) << sources[at].name;
        // "Sketchpad " is 10 characters long, so the rest of the name is the room code, and the
        // address must be built from that same code.
        const std::string code = sources[at].name.substr(10);
        EXPECT_EQ(std::get<WebSource>(sources[at].source).url,
                  source::sketchpad_view_url(app->config().sketchpad_base_url, code));
        ASSERT_TRUE(sources[at + 1].name.starts_with("Remote Camera zevo")) << sources[at + 1].name;
        const std::string& url = std::get<WebSource>(sources[at + 1].source).url;
        EXPECT_TRUE(vdo::is_vdo_link(url)) << url;
        // "Remote Camera " is 14 characters long, so what is compared with the link's view id is
        // the part that begins with "zevo", prefix included.
        EXPECT_EQ(vdo::view_id_from_link(url), sources[at + 1].name.substr(14));
    }
    EXPECT_NE(sources[2].name, sources[4].name);
    EXPECT_NE(sources[3].name, sources[5].name);
    EXPECT_EQ(app->config().sketchpad_room, "ABCDEF") << "the program's own room is not touched";
    // The four new sources took ids 3 to 6, and the last choice is the one that the main picture
    // shows.
    EXPECT_EQ(scene().source_id, 6u);
}

TEST_F(SourcePickerTest, CameraInTwoPickersMakesTwoEntries) {
    // The layer's id 1 is the same number as the id of "Cam" in the library; the two are counted
    // separately, and the target below means the layer.
    config.profiles[0].layers = {layer_of(NewLayerKind::Source, 1)};
    start();
    open({CanvasKind::Background, 0});
    ASSERT_TRUE(h.click("Camera"));
    later();
    open({CanvasKind::Layer, 1});
    click_button("Camera");
    const std::vector<NamedSource>& sources = app->config().sources.sources;
    ASSERT_EQ(sources.size(), 4u);
    // The two entries are equal in content but have ids 3 and 4: an equal source already in the
    // library is not reused, so one can be changed without the other.
    EXPECT_EQ(sources[2].source, sources[3].source);
    EXPECT_EQ(scene().source_id, 3u);
    EXPECT_EQ(std::get<SourceLayer>(scene().layers[0].kind).source_id, 4u);
    EXPECT_EQ(app->editing().selected.kind, CanvasKind::Layer);
}

TEST_F(SourcePickerTest, ImageAsksForAPictureAndACancelChangesNothing) {
    start();
    open({CanvasKind::Background, 0});
    ASSERT_TRUE(h.click("Image…"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter.name, "Images");
    EXPECT_EQ(app->config().sources.sources.size(), 2u);
    EXPECT_TRUE(open_now()) << "a cancelled dialog keeps the picker";

    answer = std::optional<std::string>{"/pictures/logo.png"};
    // There is no open() here: the picker is still up from the cancelled try, and the second
    // choice goes to the same target. The dialog hook reads the new answer when it is called.
    show();
    ASSERT_TRUE(h.click("Image…"));
    const std::vector<NamedSource>& sources = app->config().sources.sources;
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[2].name, "Image");
    EXPECT_EQ(sources[2].source, Source(ImageSource{"/pictures/logo.png"}));
    EXPECT_EQ(scene().source_id, 3u);
}

TEST_F(SourcePickerTest, ABackgroundVideoGoesBehindEveryLayerFullFrameAndKeepsTheMainPicture) {
    // The ids 4 and 7 leave gaps on purpose of the check below: the new layer must get 8, one past
    // the highest, and not a number taken from the layer count.
    config.profiles[0].layers = {layer_of(NewLayerKind::Text, 4), layer_of(NewLayerKind::Image, 7)};
    answer = std::optional<std::string>{"/videos/loop.mp4"};
    start();
    open({CanvasKind::Background, 0});
    ASSERT_TRUE(h.click("Video…"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter.name, "Video");
    EXPECT_EQ(requests[0].filter.extensions,
              (std::vector<std::string>{"mp4", "mov", "mkv", "avi", "webm", "wmv"}));

    const Profile& after = scene();
    ASSERT_EQ(after.layers.size(), 3u);
    // The first layer in the list is the one furthest back, so the video is put in front of the
    // list and the text layer with id 4 moves to index 1.
    const Layer& video = after.layers[0];
    EXPECT_EQ(video.id, 8u);
    EXPECT_EQ(video.name, "Background video");
    const auto& clip = std::get<VideoLayer>(video.kind);
    EXPECT_EQ(clip.path, "/videos/loop.mp4");
    // The rectangle is in fractions of the frame, so 0, 0, 1, 1 covers all of it.
    EXPECT_EQ(clip.media.rect, (LayerRect{0, 0, 1, 1}));
    EXPECT_EQ(after.layers[1].id, 4u);
    EXPECT_EQ(after.source_id, 1u);
    EXPECT_EQ(app->config().sources.sources.size(), 2u) << "no library entry";
    EXPECT_EQ(app->editing().selected.kind, CanvasKind::Layer);
    // The selection holds the layer's id 8, not its position 0.
    EXPECT_EQ(app->editing().selected.index, 8u);
    EXPECT_FALSE(open_now());

    app->undo();
    EXPECT_EQ(scene().layers.size(), 2u);
}

TEST_F(SourcePickerTest, ATargetThatGoesAwayClosesThePickerWithoutDrawingIt) {
    config.profiles[0].layers = {layer_of(NewLayerKind::Source, 3)};
    // One application runs through all the cases and their changes add up, so the order counts:
    // the second case adds the split screen whose boxes the third and fourth need, and the third
    // removes box 1 but leaves box 0 for the last.
    start();
    struct Case {
        std::string_view what;
        CanvasItem target;
        std::function<void(AppConfig&)> change;
    };
    for (const Case& c : {
             Case{"the layer became another kind",
                  {CanvasKind::Layer, 3},
                  [](AppConfig& s) { s.profiles[0].layers[0].kind = ImageLayer{}; }},
             Case{"the scene gained a split screen",
                  {CanvasKind::Background, 0},
                  [](AppConfig& s) { s.profiles[0].dual = SplitScreen::from_arrangement(0); }},
             Case{"the box was deleted",
                  {CanvasKind::Box, 1},
                  [](AppConfig& s) { s.profiles[0].dual->slots.pop_back(); }},
             Case{"another scene without boxes",
                  {CanvasKind::Box, 0},
                  [](AppConfig& s) { s.active_profile = 1; }},
         }) {
        open(c.target);
        ASSERT_TRUE(open_now()) << c.what;
        ASSERT_NE(h.find("Or something new"), nullptr) << c.what;
        // The settings are changed behind the picker's back while it is open, so only its own
        // check on the next frame can notice that the target is gone.
        c.change(app->config_mut());
        // A single frame is drawn on purpose: the frame that finds the target gone must both clear
        // it and draw nothing of the window.
        show(1);
        EXPECT_FALSE(open_now()) << c.what;
        EXPECT_EQ(h.find("Or something new"), nullptr) << c.what;
    }
}

TEST_F(SourcePickerTest, TheCloseButtonAndEscapeCloseWithoutAChange) {
    start();
    open({CanvasKind::Background, 0});
    ASSERT_TRUE(h.click("Close"));
    EXPECT_FALSE(open_now());

    open({CanvasKind::Background, 0});
    h.tap(ui::Key::Escape);
    // The key takes effect when the picker is next drawn, so a frame has to run before the state
    // is read.
    show(1);
    EXPECT_FALSE(open_now());
    EXPECT_EQ(scene().source_id, 1u);
    // Neither way of closing may leave an undo step, so there is nothing to take back.
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

} // namespace source_picker_tests
} // namespace zevo::source_picker
