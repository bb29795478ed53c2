// The background and border editors on an application object: every row's
// edit is one undo step that Undo takes back whole; a split screen shows
// only its backdrop; a slide deck picked as the background comes as a
// named Source layer, published and one "add-element" step; "Edit source…"
// opens the settings without a step; the border's files go through the
// dialog; and, without a window, the border's pixel rounding.
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/palette/border_panel.hpp"
#include "zevo-app/palette/tests/editor_fixture.hpp"
#include "zevo-core/config/source_library.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <thread>

namespace zevo::palette {
namespace background_border_tests {

using palette_testing::EditorFixture;
using ui::WidgetRole;

// The result is optional: numbers out of range are held to the nearest end, but a value that is
// not finite may give none at all.
TEST(BorderPixels, AreRoundedAndHeldToTheUnsignedRange) {
    EXPECT_EQ(border_pixels(12.4), 12u);
    // A half goes up; rounding to the nearest even number would give 12 here.
    EXPECT_EQ(border_pixels(12.5), 13u);
    EXPECT_EQ(border_pixels(-3), 0u);
    // 1e12 lies far above 4,294,967,295, the largest 32-bit value, and is held there instead of
    // wrapping round.
    EXPECT_EQ(border_pixels(1e12), std::numeric_limits<std::uint32_t>::max());
    EXPECT_FALSE(border_pixels(std::numeric_limits<double>::quiet_NaN()));
    // Minus infinity gives no value, unlike -3, which is held at 0.
    EXPECT_FALSE(border_pixels(-std::numeric_limits<double>::infinity()));
}

enum : std::uint64_t { red = 1, blue = 2, deck = 3 };

// Dereferences without a check, so the id must be in the library. Taking the settings as a
// parameter lets it serve both the application's own and the expected copy that a table row edits.
NamedSource& entry(AppConfig& c, std::uint64_t id) {
    return *SourceLibrary::find(c.sources.sources, id);
}

// Three scenes for the tests: 0 and 1 both show the red source, 2 is a split screen. Tests that
// need other settings change `config` before start(), which makes the application.
class BackgroundBorderTest : public EditorFixture {
public:
    void SetUp() override {
        EditorFixture::SetUp();
        // One entry of each case needed: two colours to switch between and a slide deck, which the
        // background takes in as a layer. The deck has no file, as only its entry matters here.
        const std::tuple<std::uint64_t, std::string, Source> entries[] = {
            {red, "Red", Rgb{200, 0, 0}},
            {blue, "Blue", Rgb{0, 0, 200}},
            {deck, "Deck", PowerPointSource{}},
        };
        for (const auto& [id, name, source] : entries) {
            NamedSource e;
            e.id = id;
            e.name = name;
            e.source = source;
            config.sources.sources.push_back(e);
        }
        // Above the ids 1 to 3 used here, so an entry added later can't collide with them.
        config.sources.next_id = 10;
        config.profiles[0].source_id = red;
        // A second scene on the same source: as whole settings are compared, an edit of "Shows"
        // that also touched this scene would fail.
        config.profiles[1].source_id = red;
        config.profiles[2].dual = SplitScreen::from_arrangement(0);
    }
    // The text under which the combo lists the entry, taken from the application's settings, so it
    // can be called only after start().
    std::string label(std::uint64_t id) { return entry(app->config_mut(), id).display_label(); }
    static constexpr CanvasItem background{CanvasKind::Background, 0};
    static constexpr CanvasItem border{CanvasKind::Border, 0};
};

TEST_F(BackgroundBorderTest, EveryRowsEditIsOneStepThatUndoTakesBackWhole) {
    start();
    // Each row names the element, whether the sections are stacked, the action and the expected
    // change. The actions capture nothing and receive the base fixture, hence the casts to reach
    // `label`. Several numbers test conversion or limits: 40.6 becomes 41, a thickness of 0 is
    // held at 1, an inset of 250 at 200, 35 percent is stored as 0.35, and 180° is stored as 2
    // quarter turns.
    const EditorFixture::Edit edits[] = {
        {"shows", background, false, [](EditorFixture& t) { t.pick("Shows", static_cast<BackgroundBorderTest&>(t).label(blue)); },
         [](AppConfig& c) { c.profiles[0].source_id = blue; }},
        // Picking the source already shown is still a step.
        {"shows the same", background, true, [](EditorFixture& t) { t.pick("Shows", static_cast<BackgroundBorderTest&>(t).label(red)); },
         [](AppConfig&) {}},
        {"the source's colour", background, false, colouring("Colour", 0, {22, 163, 74}),
         [](AppConfig& c) { entry(c, red).source = Rgb{22, 163, 74}; }},
        {"crop", background, false, [](EditorFixture& t) { t.drag_number("Crop L", 40); },
         [](AppConfig& c) { entry(c, red).crop.left = 0.2f; }},
        {"letterbox", background, false, colouring("Letterbox", 0, {37, 99, 235}),
         [](AppConfig& c) { entry(c, red).letterbox = {37, 99, 235}; }},
        {"flip row", background, false, clicking("Upside down"),
         [](AppConfig& c) { entry(c, red).flip_v = true; }},
        {"mirror switch", background, true, clicking("Mirror"), [](AppConfig& c) { entry(c, red).flip_h = true; }},
        {"rotate", background, false, clicking("180°"), [](AppConfig& c) { entry(c, red).rotate = 2; }},
        {"border fill", border, false, clicking("Video"),
         [](AppConfig& c) { c.profiles[0].border.fill = BorderFill::Video; }},
        {"border colour", border, false, colouring("Colour", 0, {220, 38, 38}),
         [](AppConfig& c) { c.profiles[0].border.color = {220, 38, 38}; }},
        {"thickness", border, false, typing("Thickness", "40.6"),
         [](AppConfig& c) { c.profiles[0].border.thickness = 41; }},
        {"thickness held at 1, stacked", border, true, typing("Thickness", "0"),
         [](AppConfig& c) { c.profiles[0].border.thickness = 1; }},
        {"corners", border, false, typing("Corners", "0"),
         [](AppConfig& c) { c.profiles[0].border.corner_radius = 0; }},
        {"inset, stacked", border, true, typing("Inset", "250"),
         [](AppConfig& c) { c.profiles[0].border.inset = 200; }},
        {"opacity", border, false, typing("Opacity", "35"),
         [](AppConfig& c) { c.profiles[0].border.opacity = 0.35f; }},
    };
    // Each row is undone before the next begins, so the rows don't build on each other's edits.
    check_edits(edits);
}

TEST_F(BackgroundBorderTest, ASplitScreenShowsOnlyItsBackdropColour) {
    start();
    // Scene 2 is the one made a split screen in SetUp.
    app->switch_scene(2);
    show(background);
    EXPECT_TRUE(find("The colour behind and between the boxes."));
    EXPECT_FALSE(find("Shows"));
    EXPECT_FALSE(find("Letterbox"));
    EXPECT_FALSE(find("Edit source…"));
    // Counted after the scene switch, so that only the colour edit can add to it.
    const std::size_t steps = app->undo_count();
    pick_colour(control("Colour"), {22, 163, 74});
    EXPECT_EQ(app->config().profiles[2].dual->backdrop, (Rgb{22, 163, 74}));
    EXPECT_EQ(app->undo_count(), steps + 1);
}

TEST_F(BackgroundBorderTest, ASourceTheLibraryLacksKeepsOnlyShowsAndEditSource) {
    // No entry has the id 77, so the scene points at a source that can't be found.
    config.profiles[0].source_id = 77;
    start();
    show(background);
    EXPECT_TRUE(find("Nothing chosen"));
    EXPECT_TRUE(find("Edit source…"));
    for (std::string_view gone : {"Letterbox", "Crop L", "Rotate", "Colour"})
        EXPECT_FALSE(find(gone)) << gone;
    // Opening the settings page is not an edit, so the count must stay the same after the click.
    const std::size_t steps = app->undo_count();
    click("Edit source…");
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
    EXPECT_EQ(app->undo_count(), steps);
}

TEST_F(BackgroundBorderTest, ASlideDeckComesAsANamedSourceLayerThatIsPublished) {
    start();
    show(background);
    const std::size_t steps = app->undo_count();
    pick("Shows", label(deck));
    // These references lead into the live settings; after the undo below the layers are read
    // through the application again, since an undo may replace what they point to.
    const Profile& scene = app->config().profiles[0];
    ASSERT_EQ(scene.layers.size(), 1u);
    const Layer& layer = scene.layers[0];
    EXPECT_EQ(layer.name, "Deck");
    // The layer refers to the library entry by id and holds no copy of the deck.
    EXPECT_EQ(std::get<SourceLayer>(layer.kind).source_id, std::optional<std::uint64_t>(deck));
    EXPECT_EQ(scene.source_id, std::optional<std::uint64_t>(red)) << "the main picture stays";
    // The new layer becomes the selection, so its editor can follow at once.
    EXPECT_TRUE(app->editing().selected.same({CanvasKind::Layer, layer.id}));
    EXPECT_EQ(app->undo_count(), steps + 1) << "the adder's step only";
    bool published = false;
    // The published scene may come later than the edit, so it is polled: at most 200 waits of 10
    // ms, about two seconds. No frame is drawn meanwhile, so the edit must reach the output
    // without another one.
    for (int i = 0; i < 200 && !published; ++i) {
        // The snapshot is held for the whole loop over its layers, and is empty while no scene has
        // been published.
        if (const SharedScene now = app->publisher().scene_runtime())
            for (const Layer& shown : now->profile.layers)
                published = published || (shown.name == "Deck" &&
                                           std::get<SourceLayer>(shown.kind).source_id == std::optional<std::uint64_t>(deck));
        if (!published)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(published) << "the output has the named layer with its source";
    // `at` throws if the file has no layer, which fails the test instead of reading past the end.
    EXPECT_EQ(on_disk().profiles[0].layers.at(0).name, "Deck") << "and so has the saved file";
    // One undo must remove the layer together with its name and source.
    app->undo();
    EXPECT_TRUE(app->config().profiles[0].layers.empty());
}

TEST_F(BackgroundBorderTest, TheBordersFileButtonsGoThroughTheDialog) {
    // Set before start(), so the first frame already shows the picture's file row.
    config.profiles[0].border.fill = BorderFill::Image;
    start();
    show(border);
    EXPECT_TRUE(find("(no image chosen)"));
    const std::string file = dir.file("frame.png").string();
    // The content is no real picture; the test looks only at the path and the name shown.
    std::ofstream(file) << "png";
    // The fake dialog reads `chosen` when it is called, so setting it after start() still decides
    // the next answer.
    chosen = std::optional<std::string>(file);
    const std::size_t steps = app->undo_count();
    click("File");
    EXPECT_EQ(app->config().profiles[0].border.image_path, file);
    EXPECT_EQ(app->undo_count(), steps + 1);
    // The row shows the file name without its folder.
    EXPECT_TRUE(find("frame.png"));
    // A cancelled dialog changes nothing.
    chosen = std::optional<std::string>{};
    // With the video fill, the same "File" button now stands for `video_path`, which the cancelled
    // dialog must leave empty.
    click("Video");
    click("File");
    EXPECT_FALSE(app->config().profiles[0].border.video_path);
    EXPECT_EQ(app->config().profiles[0].border.color, (Rgb{255, 255, 255})) << "the colour is kept";
}

} // namespace background_border_tests
} // namespace zevo::palette
