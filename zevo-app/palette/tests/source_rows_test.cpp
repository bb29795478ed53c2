// The rows of a library source under a Source layer's "Shows": every row's
// edit is one undo step on the library entry, each kind shows its own rows,
// the camera row hands the camera thread the index (again after Undo), a
// drawing room shows no address, and the slide stepper stops at both ends,
// also on a deck the output has loaded.
#include "zevo-app/capture/camera.hpp"
#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/window_capture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/palette/source_pickers.hpp"
#include "zevo-app/palette/tests/editor_fixture.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/tests/deck_builder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace zevo::palette {
namespace source_rows_tests {

using palette_testing::EditorFixture;
using ui::WidgetRole;

// The rows and the stepper tests below lean on these limits, checked here on stepped_slide alone,
// without a deck file or a panel.
TEST(SlideSteps, StopAtTheFirstAndTheLastSlide) {
    struct Case {
        std::uint64_t slide;
        int step;
        std::size_t count;
        std::uint64_t want;
    };
    // Slides count from 0, so 9 is the last of 10 and a step of 1 from there stays at 9. With a
    // count of 0 there is no last slide to clamp to, and the stored 3 comes back as it was.
    const Case cases[] = {
        {0, -1, 10, 0}, {0, 1, 10, 1}, {9, 1, 10, 9}, {9, -1, 10, 8},
        // A stored slide beyond a deck that shrank comes back to its end.
        {14, 1, 10, 9}, {14, -1, 10, 9}, {0, 1, 1, 0}, {3, 1, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepped_slide(c.slide, c.step, c.count), c.want)
            << c.slide << " " << c.step << " of " << c.count;
}

// Ids of the library and of the Source layers that show each entry.
enum : std::uint64_t { cam = 1, screen_src, window_src, web, colour, picture, deck, room, lost };

// Layers get ids 101 to 109 for sources 1 to 9, so a layer id taken for a source id, or the other
// way round, matches nothing in this fixture.
std::uint64_t layer_for(std::uint64_t source) {
    return 100 + source;
}
CanvasItem layer_item(std::uint64_t source) {
    return {CanvasKind::Layer, layer_for(source)};
}

// The id must be in the library and hold a Kind: the found pointer is dereferenced unchecked, and
// std::get throws on another kind. `lost` therefore can't be looked up here.
template <class Kind> Kind& source_of(AppConfig& settings, std::uint64_t id) {
    return std::get<Kind>(SourceLibrary::find(settings.sources.sources, id)->source);
}

// Two cameras; each open is noted (and fails), so a test sees which camera
// the thread went for.
class NotingCameras final : public capture::CameraBackend {
public:
    // The order matters: index 0 is "desk" and index 1 is "room", and the tests match the config's
    // camera index against these ids as they arrive in open().
    Result<std::vector<capture::CameraEntry>> devices() override {
        return std::vector<capture::CameraEntry>{{"Desk cam", "desk"}, {"Room cam", "room"}};
    }
    Result<std::unique_ptr<capture::CameraDevice>> open(const std::string& id,
                                                        const capture::FormatRequest&) override {
        // Opens come from the camera thread while the test polls last(), so both sides take the
        // lock.
        const std::lock_guard lock(mutex);
        opened.push_back(id);
        return fail("busy");
    }
    // Returns a copy made under the lock, since a reference into the vector could dangle after the
    // next push_back. Before the first open it gives an empty string, which equals neither
    // camera's id.
    std::string last() {
        const std::lock_guard lock(mutex);
        return opened.empty() ? std::string{} : opened.back();
    }
    // Guards `opened`.
    std::mutex mutex;
    std::vector<std::string> opened;
};

class SourceRowsTest : public EditorFixture {
public:
    // Builds one library entry per kind and one Source layer for each. Entries are pushed in the
    // order of the enum, so the entry with id n sits at index n - 1; the tests that write to
    // sources[cam - 1] or sources[deck - 1] depend on that order.
    void SetUp() override {
        EditorFixture::SetUp();
        const std::pair<std::uint64_t, Source> entries[] = {
            {cam, CameraSource{}},
            {screen_src, ScreenTarget{}},
            {window_src, WindowTarget{}},
            {web, WebSource{"https://example.org/talk"}},
            {colour, Rgb{10, 20, 30}},
            {picture, ImageSource{}},
            {deck, PowerPointSource{}},
            {room, WebSource{"https://pad.example/r/abc-234"}},
        };
        for (const auto& [id, source] : entries) {
            NamedSource entry;
            entry.id = id;
            entry.name = fmt::format("Source {}", id);
            entry.source = source;
            config.sources.sources.push_back(entry);
        }
        // The ids above were set by hand, so the counter is moved past them and past `lost` (9),
        // which has to stay without an entry.
        config.sources.next_id = 20;
        // Runs through `lost` as well, one id further than the library: layer 109 points at source
        // 9, which has no entry.
        for (std::uint64_t id = cam; id <= lost; ++id) {
            Layer layer = Layer::make_of_kind(NewLayerKind::Source, layer_for(id));
            std::get<SourceLayer>(layer.kind).source_id = id;
            config.profiles[0].layers.push_back(layer);
        }
    }
    // Starts the app with fixed cameras, displays and windows in place of the machine's own. Tests
    // that need another starting library change `config` before calling this; afterwards they work
    // on app->config().
    void start_with_lists() {
        start([this](AppParts& parts) {
            parts.cameras = cameras;
            // The rows offer the description, while the config stores the device name: picking
            // "Display 2 — 1280x1024" is expected to store "HDMI-1".
            parts.list_displays = [] {
                return std::vector<screen::DisplayInfo>{{"DP-1", "Primary — 1920x1080", 0, 0, 1920, 1080, true},
                                                        {"HDMI-1", "Display 2 — 1280x1024", 1920, 0, 1280, 1024,
                                                         false}};
            };
            // A window is offered as its title with the program in brackets, so the second one is
            // picked as "Notes (gedit)" and stored as the pair "Notes" and "gedit".
            parts.list_windows = [] {
                return std::vector<window_capture::WindowInfo>{{"Slides", "impress", 800, 600},
                                                               {"Notes", "gedit", 400, 300}};
            };
        });
    }
    // Waits for the camera thread to try `id`.
    bool camera_tries(const std::string& id) {
        // Polls every 10 ms for up to 300 rounds, about 3 seconds, and stops as soon as the id
        // turns up. Only the latest open counts, so an id tried earlier and since replaced by
        // another doesn't satisfy the wait.
        for (int i = 0; i < 300 && cameras->last() != id; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return cameras->last() == id;
    }
    // Shared with the app's parts, so the test can go on reading the opens while the app holds the
    // backend.
    std::shared_ptr<NotingCameras> cameras = std::make_shared<NotingCameras>();
};

TEST_F(SourceRowsTest, EveryRowsEditIsOneStepOnTheLibraryEntry) {
    // Only the chosen path is expected in the config, so a few bytes of text will do as the
    // content of both files.
    const std::string file = dir.file("photo.png").string();
    std::ofstream(file) << "png";
    const std::string slides = dir.file("talk.pptx").string();
    std::ofstream(slides) << "pptx";
    // The background must start switched on: the first edit expects its click to turn it off, and
    // the second expects nothing but the mode to change.
    config.sources.sources[cam - 1].source = [] {
        CameraSource camera;
        camera.blur.enabled = true;
        return camera;
    }();
    start_with_lists();
    // The path is set just before the click and taken away right after it, so it answers this one
    // choice and can't leak into a later edit.
    const auto choosing = [](std::string path, std::string_view button) {
        return [path, button](EditorFixture& t) {
            t.chosen = std::optional<std::string>(path);
            t.click(button);
            t.chosen = std::optional<std::string>{};
        };
    };
    // Each edit pairs an action on the rows with the change it should make to the config. Picking
    // "Primary display" expects no change, because a default ScreenTarget already stands for the
    // primary display.
    const EditorFixture::Edit edits[] = {
        {"background off", layer_item(cam), false, clicking("Background: On"),
         [](AppConfig& c) { source_of<CameraSource>(c, cam).blur.enabled = false; }},
        {"background mode", layer_item(cam), false, picking("Background", "Image"),
         [](AppConfig& c) { source_of<CameraSource>(c, cam).blur.mode = BackgroundMode::Image; }},
        {"smart zoom, stacked", layer_item(cam), true, clicking("Smart zoom: On"),
         [](AppConfig& c) { source_of<CameraSource>(c, cam).smart_zoom = true; }},
        {"display", layer_item(screen_src), false, picking("Display", "Display 2 — 1280x1024"),
         [](AppConfig& c) { source_of<ScreenTarget>(c, screen_src).device = "HDMI-1"; }},
        {"the primary display again", layer_item(screen_src), true, picking("Display", "Primary display"),
         [](AppConfig&) {}},
        {"cursor", layer_item(screen_src), false, clicking("Cursor"),
         [](AppConfig& c) { source_of<ScreenTarget>(c, screen_src).cursor = true; }},
        {"window", layer_item(window_src), false, picking("Window", "Notes (gedit)"),
         [](AppConfig& c) { source_of<WindowTarget>(c, window_src) = {"Notes", "gedit"}; }},
        {"address", layer_item(web), false,
         [](EditorFixture& t) { t.type_into(t.find("Address", WidgetRole::TextField), "https://new.example"); },
         [](AppConfig& c) { source_of<WebSource>(c, web).url = "https://new.example"; }},
        {"colour", layer_item(colour), false,
         colouring("Colour", 0, {220, 38, 38}),
         [](AppConfig& c) { source_of<Rgb>(c, colour) = {220, 38, 38}; }},
        {"picture", layer_item(picture), false, choosing(file, "File"),
         [file](AppConfig& c) { source_of<ImageSource>(c, picture).path = file; }},
        {"deck", layer_item(deck), true, choosing(slides, "File"),
         [slides](AppConfig& c) { source_of<PowerPointSource>(c, deck).path = slides; }},
    };
    check_edits(edits);
}

TEST_F(SourceRowsTest, EachKindShowsItsOwnRows) {
    start_with_lists();
    struct Case {
        std::uint64_t source;
        std::vector<std::string_view> shown;
        std::vector<std::string_view> absent;
    };
    // `web` and `room` are both a WebSource and differ only in their URL, so these two cases show
    // that the address alone decides whether it may be edited. A deck without a file has no slides
    // to step through, hence no "Slide" row.
    const Case cases[] = {
        {cam, {"Device", "Background", "Smart zoom"}, {"Display", "Address"}},
        {screen_src, {"Display", "Cursor", "Primary display"}, {"Device", "Window"}},
        {window_src, {"Window", "(none chosen)"}, {"Display"}},
        {web, {"Address"}, {"Room"}},
        {colour, {"Colour"}, {"Address"}},
        {picture, {"Choose image…", "(no image chosen)"}, {"Slide"}},
        {deck, {"Choose PowerPoint file…", "(no file chosen)"}, {"Slide", "Previous slide"}},
        // A drawing room's address is not edited as text.
        {room, {"Shows"}, {"Address"}},
        // A source the library lacks: its rows draw nothing.
        {lost, {"Shows"}, {"Device", "Display", "Window", "Address", "Colour", "File"}},
    };
    // The labels that must be there also give weight to those that must not: an empty panel would
    // pass each "hides" check, so even `room` and `lost` have to show "Shows".
    for (const Case& c : cases) {
        show(layer_item(c.source));
        for (std::string_view label : c.shown)
            EXPECT_TRUE(find(label)) << c.source << " shows " << label;
        for (std::string_view label : c.absent)
            EXPECT_FALSE(find(label)) << c.source << " hides " << label;
    }
}

TEST_F(SourceRowsTest, ThePickedCameraGoesToTheCameraThreadAndBackAfterUndo) {
    start_with_lists();
    // Waits for the first camera before picking, so that the later "room" is known to come from
    // the pick and not from startup.
    ASSERT_TRUE(camera_tries("desk"));
    show(layer_item(cam));
    pick("Device", "Room cam");
    EXPECT_EQ(app->config().source_camera_index, 1u);
    EXPECT_TRUE(camera_tries("room"));
    app->undo();
    EXPECT_EQ(app->config().source_camera_index, 0u);
    // Once "room" has been seen as the latest open, "desk" can only come from a new open after the
    // undo, not from the one at startup.
    EXPECT_TRUE(camera_tries("desk")) << "the camera thread follows the restored index";
}

TEST_F(SourceRowsTest, TheBackgroundAndZoomRowsFollowTheirSwitchesInTheSameFrame) {
    start_with_lists();
    show(layer_item(cam), true);
    // The stacked panel may hold sliders of other rows too, so the test compares the count before
    // and after the clicks instead of expecting a fixed total.
    const int before = [&] {
        int n = 0;
        for (const ui::TreeNode& node : h.tree())
            n += node.info && node.info->role == WidgetRole::Slider ? 1 : 0;
        return n;
    }();
    click("Background: On");
    click("Smart zoom: On");
    // The tree is read straight after the two clicks, with no further frame asked for here, so a
    // row that came up late would be missing from the count.
    int sliders = 0;
    for (const ui::TreeNode& node : h.tree())
        sliders += node.info && node.info->role == WidgetRole::Slider ? 1 : 0;
    EXPECT_EQ(sliders, before + 2) << "the blur strength and the zoom amount";
}

// The numbers under the two switches, the blur strength (0.1 to 1) and the
// zoom amount (1 to 3 times): a typed value is one step, clamped to its range.
TEST_F(SourceRowsTest, TheStrengthAndZoomNumbersAreOneStepEach) {
    // Both switches start on, because each number is drawn only while the switch above it is on.
    CameraSource treated;
    treated.blur.enabled = true;
    treated.smart_zoom = true;
    config.sources.sources[cam - 1].source = treated;
    start_with_lists();
    // Each number is a row without a caption, under the switch it belongs to.
    const auto typing_below = [](std::string_view over, std::string text) {
        // A failed ASSERT returns from this lambda, so type_number_at is never reached with a null
        // node.
        return [over, text](EditorFixture& t) {
            const ui::TreeNode* number = palette_testing::number_below(t, over);
            ASSERT_TRUE(number) << "a number below " << over;
            palette_testing::type_number_at(t, number, text);
        };
    };
    // 0.4 and 2.5 lie within their ranges and are stored as typed; 0 is raised to 0.1 and 9 is
    // lowered to 3.
    const EditorFixture::Edit edits[] = {
        {"blur strength", layer_item(cam), false, typing_below("Background: On", "0.4"),
         [](AppConfig& c) { source_of<CameraSource>(c, cam).blur.strength = 0.4f; }},
        {"blur strength typed below its range, stacked", layer_item(cam), true, typing_below("Background: On", "0"),
         [](AppConfig& c) { source_of<CameraSource>(c, cam).blur.strength = 0.1f; }},
        {"zoom amount", layer_item(cam), false, typing_below("Smart zoom: On", "2.5"),
         [](AppConfig& c) { source_of<CameraSource>(c, cam).smart_zoom_amount = 2.5f; }},
        {"zoom amount typed past its range, stacked", layer_item(cam), true, typing_below("Smart zoom: On", "9"),
         [](AppConfig& c) { source_of<CameraSource>(c, cam).smart_zoom_amount = 3.0f; }},
    };
    check_edits(edits);
}

// A deck whose runtime has loaded 10 slides, shown on its last one: the
// stepper offers only "Previous slide", and a click on it goes back one.
TEST_F(SourceRowsTest, ADeckOfTenOnItsLastSlideSwitchesNextSlideOff) {
    // Writes a small deck of its own: a presentation part and ten slide parts in a zip. The slide
    // files are numbered from 1 while the stored slide counts from 0, so the 9 set below means
    // slide10.xml.
    const std::string slides = dir.file("ten.pptx").string();
    test::Entries entries = {{"ppt/presentation.xml", test::presentation_xml("")}};
    for (int i = 1; i <= 10; ++i)
        entries.emplace_back(fmt::format("ppt/slides/slide{}.xml", i), test::slide_xml(""));
    test::write_zip(slides, entries);
    config.sources.sources[deck - 1].source = PowerPointSource{slides, 9};
    start_with_lists();
    // The deck is loaded by the runtime's workers, and the state of the arrows depends on its
    // slide count, so the rows must not be checked before the files are in.
    ASSERT_TRUE(app->publisher().scene_runtime()->workers.wait_for_files(std::chrono::seconds(30)));
    ASSERT_EQ(app->publisher().scene_runtime()->workers.deck_slide_count(slides), 10u);
    for (const bool stack : {false, true}) {
        show(layer_item(deck), stack);
        // Each button of the row is named with the row's caption.
        const std::string_view previous = "Slide: Previous slide";
        const std::string_view next = "Slide: Next slide";
        ASSERT_TRUE(find(next, WidgetRole::Button) && find(previous, WidgetRole::Button)) << stack;
        EXPECT_FALSE(find(next, WidgetRole::Button)->info->enabled) << stack;
        EXPECT_TRUE(find(previous, WidgetRole::Button)->info->enabled) << stack;
        EXPECT_TRUE(find("10 / 10")) << stack;
    }
    // Taken after both layouts were shown, so the counts below measure the clicks alone.
    const std::size_t steps = app->undo_count();
    // The arrow is switched off on the last slide, so this click must leave the slide at 9 and add
    // no undo step.
    click("Next slide");
    EXPECT_EQ(source_of<PowerPointSource>(app->config_mut(), deck).slide, 9u);
    EXPECT_EQ(app->undo_count(), steps);
    // This click goes by the row's caption and steps back from 9 to 8, which is recorded as one
    // undo step.
    click("Slide");
    EXPECT_EQ(source_of<PowerPointSource>(app->config_mut(), deck).slide, 8u);
    EXPECT_EQ(app->undo_count(), steps + 1);
    EXPECT_TRUE(find("Slide: Next slide")->info->enabled) << "slide 9 of 10 goes on";
}

// The stepper on its own: a deck of 10 on its last slide and one of a
// single slide.
TEST(SlideButtons, AnEndOfTheDeckSwitchesItsArrowOff) {
    ui::testing::Harness h{{600, 200}};
    std::vector<NamedSource> library(1);
    // The same id is handed to slide_buttons below, which looks the deck up in this library by it.
    library[0].id = 5;
    library[0].source = PowerPointSource{std::string("/talks/a.pptx"), 9};
    // Draws one frame with nothing but the stepper in it. The slide count is passed in directly,
    // so the path needs no file behind it.
    const auto draw = [&](std::size_t count) {
        int step = 0;
        h.frame([&](ui::Ui& ui) { ui.horizontal([&](ui::Ui& row) { slide_buttons(row, library, 5, step, count); }); });
        return step;
    };
    // Two frames are drawn for each state, and the checks read the tree the second one left.
    draw(10);
    draw(10);
    ASSERT_TRUE(h.find("Next slide") && h.find("Previous slide"));
    EXPECT_FALSE(h.find("Next slide")->info->enabled);
    EXPECT_TRUE(h.find("Previous slide")->info->enabled);
    EXPECT_TRUE(h.find("10 / 10"));
    // With a single slide, slide 0 is both the first and the last, so both arrows go off. The text
    // shows the slide counted from 1: 0 reads "1 / 1", as 9 read "10 / 10" above.
    std::get<PowerPointSource>(library[0].source).slide = 0;
    draw(1);
    draw(1);
    EXPECT_FALSE(h.find("Next slide")->info->enabled);
    EXPECT_FALSE(h.find("Previous slide")->info->enabled);
    EXPECT_TRUE(h.find("1 / 1"));
}

} // namespace source_rows_tests
} // namespace zevo::palette
