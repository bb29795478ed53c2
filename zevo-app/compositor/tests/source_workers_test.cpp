// Which workers a scene hand-over takes over, starts and lets go, with
// starters that capture nothing and count what they were asked for.
#include <gtest/gtest.h>

#include "deck_builder.hpp"
#include "zevo-app/capture/slide_worker.hpp"
#include "zevo-app/capture/video.hpp"
#include "zevo-app/compositor/source_workers.hpp"
#include "zevo-app/segment/segmenter.hpp"
#include "testing/gate.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zevo::screen {
namespace {

// Builds worker sets from scenes with starters that record each request. googletest makes a new
// fixture for each test, so counts and lists begin empty. The starters capture `this` and write to
// the lists without a lock, which suits tests that set no loader: there the files are read within
// `build`, on the test's own thread.
class Workers : public ::testing::Test {
protected:
    Workers() {
        start.screen = [this](const ScreenKey& key) {
            ++screens_started;
            auto owner = std::make_shared<int>(0);
            // Kept as a weak pointer, and before the move below, which would leave nothing to
            // record. The handle then holds the last strong reference, so the entry expires when
            // the last set with this screen goes.
            screen_owners.push_back(owner);
            (void)key;
            return std::make_shared<const CaptureHandle>(
                CaptureHandle{std::make_shared<WorkerSlots>(), std::move(owner)});
        };
        start.window = [this](const WindowKey& key) {
            windows_started.push_back(key);
            return std::make_shared<const CaptureHandle>(
                CaptureHandle{std::make_shared<WorkerSlots>(), std::make_shared<int>(0)});
        };
        start.video = [this](const std::string& path) {
            videos_started.push_back(path);
            // The path is recorded as asked for, then prefixed with a directory that does not
            // exist, so no test needs a real video.
            return video::spawn_decoder("/nonexistent/" + path); // ends at once
        };
        start.segmenter = [this](std::shared_ptr<video::VideoPlayer> player) {
            ++segmenters_started;
            // The frame callback holds a reference to the player, so the player lives at least as
            // long as the segmenter that reads from it. The model factory fails, so no test needs
            // a model file.
            return std::make_shared<segment::SegmenterHandle>(
                [player] { return player->latest_frame(); },
                []() -> Result<std::unique_ptr<segment::Model>> { return fail("no model in tests"); });
        };
        start.web = [this](const cdp::WebKey& key) {
            pages_started.push_back(key);
            return cdp::spawn_webview(key, {}); // no browser: the thread ends at once
        };
        start.image = [this](const std::string& path) -> SharedImage {
            images_loaded.push_back(path);
            // A path that begins with "bad" plays the failed load: a null picture without a
            // message.
            if (path.starts_with("bad"))
                return nullptr;
            return std::make_shared<const RgbaImage>(RgbaImage::make(2, 2));
        };
        start.deck = [this](const std::string& path, std::stop_token) -> DeckEntry {
            decks_loaded.push_back(path);
            // The text alternative of the entry is the error, so with this starter every deck
            // fails to load.
            return std::string("This file is not a PowerPoint deck.");
        };
    }

    // Returns the id by which scenes and layers refer to the source. All sources share one name,
    // so the tests tell them apart by id.
    std::uint64_t add(Source source) { return library.add(std::move(source), "source"); }

    SourceWorkers build(const SourceWorkers& old, const Profile& scene, std::uint64_t idle_limit = 3,
                        const segment::MaskSettings& mask = {}, const std::vector<cdp::WebKey>& extra = {}) {
        // The old set is taken by const reference and a new one is returned. Both exist side by
        // side until the caller drops the old one, which lets the new set take over running
        // workers. Pass `{}` as the old set for a first scene.
        return build_source_workers(old, scene, library, extra, idle_limit, mask, start);
    }

    static Layer layer(LayerKind kind) {
        Layer out;
        out.kind = std::move(kind);
        return out;
    }
    // A layer that shows a library source; the builder has to look the id up in `library` to find
    // what to start.
    static Layer source_layer(std::uint64_t id) {
        SourceLayer kind;
        kind.source_id = id;
        return layer(kind);
    }

    SourceLibrary library;
    WorkerStarters start;
    // Counts calls of the starter, not workers in a set, so a worker that is taken over leaves it
    // unchanged.
    int screens_started = 0;
    int segmenters_started = 0;
    // Weak, because a strong reference here would keep each screen alive and hide whether its set
    // let it go.
    std::vector<std::weak_ptr<int>> screen_owners;
    std::vector<WindowKey> windows_started;
    std::vector<std::string> videos_started;
    std::vector<cdp::WebKey> pages_started;
    std::vector<std::string> images_loaded;
    std::vector<std::string> decks_loaded;
};

TEST_F(Workers, OneScreenWorkerPerDisplayAndCursorChoice) {
    const auto first = add(ScreenTarget{std::nullopt, true});
    // The same target under a second id: workers are keyed by what is captured, not by the library
    // entry.
    const auto second = add(ScreenTarget{std::nullopt, true});
    const auto other = add(ScreenTarget{std::string("HDMI-1"), true});
    Profile scene = Profile::make("Split");
    scene.source_id = first;
    // The unset display is now asked for three times, as the scene's source and in both slots, and
    // HDMI-1 once by a layer. Four uses share two keys, hence two starts.
    scene.dual = SplitScreen::from_arrangement(0);
    scene.dual->slots[0].source_id = second;
    scene.dual->slots[1].source_id = first;
    scene.layers.push_back(source_layer(other));

    const SourceWorkers workers = build({}, scene);
    EXPECT_EQ(screens_started, 2);
    EXPECT_EQ(workers.screens.size(), 2u);
    EXPECT_TRUE(workers.screens.contains(ScreenKey{std::nullopt, true}));
    EXPECT_TRUE(workers.screens.contains(ScreenKey{std::string("HDMI-1"), true}));
    EXPECT_FALSE(workers.screen_frame(std::nullopt, false)) << "another cursor choice is another key";
}

TEST_F(Workers, WindowKeysAreTakenAsStoredAndBlankWindowsStartNothing) {
    // Both parts are blank, a space pair and a tab, so there is no window to look for and the
    // starter is not called.
    const auto blank = add(WindowTarget{"  ", "\t"});
    const auto spaced = add(WindowTarget{"  Notes ", "notes"});
    Profile scene = Profile::make("Windows");
    scene.source_id = blank;
    scene.layers.push_back(source_layer(spaced));

    const SourceWorkers workers = build({}, scene);
    ASSERT_EQ(windows_started.size(), 1u);
    EXPECT_EQ(windows_started[0], (WindowKey{"  Notes ", "notes"}));
    EXPECT_EQ(workers.windows.size(), 1u);
    // The stored name keeps its spaces, so a lookup by the trimmed name is another key. Web
    // addresses, in contrast, are trimmed.
    EXPECT_FALSE(workers.window_frame("Notes", "notes"));
}

TEST_F(Workers, WebPagesAreKeyedByTrimmedAddressSizeAndTransparency) {
    const auto page = add(WebSource{" https://example.test/a ", Orientation::Landscape});
    Profile scene = Profile::make("Web");
    scene.source_id = page;
    WebLayer same;
    same.url = "https://example.test/a  ";
    WebLayer clear = same;
    clear.transparent = true;
    WebLayer tall;
    tall.url = "https://example.test/tall";
    tall.orientation = Orientation::Portrait;
    WebLayer blank;
    blank.url = "   ";
    // With the scene's own source these are five uses. The source and `same` trim to one opaque
    // landscape key, `clear` differs in transparency, `tall` in address and size, and `blank` asks
    // for nothing: three pages.
    scene.layers = {layer(same), layer(clear), layer(tall), layer(blank)};

    const SourceWorkers workers = build({}, scene);
    EXPECT_EQ(pages_started.size(), 3u);
    EXPECT_TRUE(workers.find_web({"https://example.test/a", 1920, 1080, false}));
    EXPECT_TRUE(workers.find_web({"https://example.test/a", 1920, 1080, true}));
    EXPECT_TRUE(workers.find_web({"https://example.test/tall", 1080, 1920, false}));
    // The order list and the map describe the same pages and must stay in step, one entry for each
    // page.
    EXPECT_EQ(workers.web_order.size(), workers.webs.size());
}

TEST_F(Workers, PicturesAndVideosOfTheScene) {
    CameraSource camera;
    camera.blur.enabled = false;
    camera.blur.mode = BackgroundMode::Image;
    camera.blur.image_path = "backdrop.png";
    const auto cam = add(camera);
    const auto picture = add(ImageSource{std::string("slide.png")});
    Profile scene = Profile::make("Media");
    scene.source_id = cam;
    scene.layers.push_back(source_layer(picture));
    ImageLayer image;
    // An image layer may name a video file. It then shares the decoder of the video layer with the
    // same path, so one decoder starts for both.
    image.path = "clip.mp4";
    VideoLayer video;
    video.path = "clip.mp4";
    scene.layers.push_back(layer(image));
    scene.layers.push_back(layer(video));

    const SourceWorkers workers = build({}, scene);
    // The comparison also pins the order of the loads, the scene's own source before its layers.
    EXPECT_EQ(images_loaded, (std::vector<std::string>{"backdrop.png", "slide.png"}))
        << "a switched-off background effect still has its picture loaded; a video is no picture";
    EXPECT_EQ(videos_started, (std::vector<std::string>{"clip.mp4"}));
    EXPECT_TRUE(workers.image("backdrop.png"));
}

TEST_F(Workers, TheSameSceneAgainStartsNothingAndOnlyUpdatesTheSegmenters) {
    const auto screen = add(ScreenTarget{});
    const auto window = add(WindowTarget{"Editor", ""});
    const auto deck = add(PowerPointSource{std::string("talk.pptx"), 0});
    Profile scene = Profile::make("All");
    scene.source_id = screen;
    scene.layers.push_back(source_layer(window));
    scene.layers.push_back(source_layer(deck));
    VideoLayer video;
    video.path = "person.mp4";
    // The background effect is what makes this video need a segmenter.
    video.blur.enabled = true;
    scene.layers.push_back(layer(video));
    WebLayer web;
    web.url = "https://example.test/";
    scene.layers.push_back(layer(web));
    ImageLayer image;
    image.path = "logo.png";
    scene.layers.push_back(layer(image));

    // The two settings differ in every field, so the check at the end cannot pass by chance if the
    // update is left out.
    const segment::MaskSettings tracked{0.6f, 2, true};
    const segment::MaskSettings largest{0.4f, 4, false};
    const SourceWorkers first = build({}, scene, 3, tracked);
    EXPECT_EQ(first.segmenters.at("person.mp4")->settings(), tracked);
    // Every kind of worker is now found in `first`. The counts below must stay at one, and the
    // comparisons after them check for the very same objects, not just equal ones.
    const SourceWorkers again = build(first, scene, 3, largest);
    EXPECT_EQ(screens_started, 1);
    EXPECT_EQ(windows_started.size(), 1u);
    EXPECT_EQ(videos_started.size(), 1u);
    EXPECT_EQ(segmenters_started, 1);
    EXPECT_EQ(pages_started.size(), 1u);
    EXPECT_EQ(images_loaded.size(), 1u);
    EXPECT_EQ(decks_loaded.size(), 1u);
    EXPECT_EQ(again.screens.begin()->second, first.screens.begin()->second);
    EXPECT_EQ(again.videos.at("person.mp4"), first.videos.at("person.mp4"));
    EXPECT_EQ(again.images.at("logo.png"), first.images.at("logo.png"));
    EXPECT_EQ(again.segmenters.at("person.mp4"), first.segmenters.at("person.mp4"));
    // Both sets hold this one segmenter, so the new settings apply to it as seen from `first` too.
    EXPECT_EQ(again.segmenters.at("person.mp4")->settings(), largest) << "the kept segmenter follows";
}

TEST_F(Workers, WorkersTheNextSceneDoesNotNeedStopWithTheOldSet) {
    const auto screen = add(ScreenTarget{});
    Profile with_screen = Profile::make("Screen");
    with_screen.source_id = screen;
    Profile empty = Profile::make("Empty");

    // Held by pointer so that the old set can be destroyed in the middle of the test while `next`
    // lives on.
    auto first = std::make_unique<SourceWorkers>(build({}, with_screen));
    const SourceWorkers next = build(*first, empty);
    ASSERT_EQ(screen_owners.size(), 1u);
    EXPECT_FALSE(screen_owners[0].expired()) << "the old set still holds it";
    // The empty scene took nothing over, so this drops the last reference to the screen's handle.
    first.reset();
    EXPECT_TRUE(screen_owners[0].expired());
    EXPECT_TRUE(next.screens.empty());
}

TEST_F(Workers, AFailedPictureStaysMissingUntilASceneWithoutItWasOnAir) {
    Profile uses = Profile::make("Uses");
    ImageLayer image;
    image.path = "bad.png";
    uses.layers.push_back(layer(image));
    Profile other = Profile::make("Other");

    SourceWorkers workers = build({}, uses);
    // The new set is complete before the assignment replaces the old one, so the failed entry can
    // still be taken over.
    workers = build(workers, uses);
    EXPECT_EQ(images_loaded.size(), 1u) << "no retry while the path stays in use";
    // The entry exists with no picture in it. That is how a failed load differs from a path not
    // asked for, and it is what holds back a second try.
    ASSERT_TRUE(workers.images.contains("bad.png"));
    EXPECT_FALSE(workers.image("bad.png"));
    // This scene does not use the path, so the failed entry is not carried on and the next build
    // loads it afresh: the second load.
    workers = build(workers, other);
    workers = build(workers, uses);
    EXPECT_EQ(images_loaded.size(), 2u);
}

TEST_F(Workers, AFailedDeckGivesItsMessageAndNoSlides) {
    const auto deck = add(PowerPointSource{std::string("broken.pptx"), 2});
    // A path of blanks counts as no deck, so the loader is not called for it.
    const auto unset = add(PowerPointSource{std::string("  "), 0});
    Profile scene = Profile::make("Deck");
    scene.source_id = deck;
    scene.layers.push_back(source_layer(unset));

    const SourceWorkers workers = build({}, scene);
    EXPECT_EQ(decks_loaded, (std::vector<std::string>{"broken.pptx"}));
    EXPECT_EQ(workers.deck_error("broken.pptx"), "This file is not a PowerPoint deck.");
    EXPECT_FALSE(workers.deck_slide_count("broken.pptx"));
    EXPECT_FALSE(workers.slide_image("broken.pptx", 0));
    // A deck that is not in the set has no error, just as one that loaded well has none.
    EXPECT_FALSE(workers.deck_error("other.pptx"));
}

// The loads of the program's starters: the builder only asks, a loader
// thread reads, and what it read shows from then on.
using zevo::testing::Gate;

TEST_F(Workers, FilesAreReadOnTheLoaderAndShowOnceRead) {
    using namespace std::chrono_literals;
    // Shared by the test and the loader thread. The starters hold it through a shared pointer, so
    // a read still under way when the test returns early has valid data to write to.
    struct Reads {
        std::mutex lock;
        std::vector<std::string> paths;
        std::vector<std::thread::id> threads;
        Gate gate;
    };
    auto reads = std::make_shared<Reads>();
    // Notes the path before waiting, so the list shows each read that began. The lock is released
    // before the gate: a wait with it held would block anyone else who needs the lists.
    const auto noted = [reads](const std::string& path) {
        {
            std::lock_guard lock(reads->lock);
            reads->paths.push_back(path);
            reads->threads.push_back(std::this_thread::get_id());
        }
        reads->gate.pass();
    };
    // With a loader set, `build` returns before the files are read. While the first file waits at
    // the gate, the single thread leaves the others in the queue, which is what gives a dropped
    // set time to go before its turn.
    start.loader = std::make_shared<assets::FileLoader>(1); // one thread: files are read in turn
    // Replaces the fixture's starter, whose unlocked list must not be written from the loader
    // thread. This one can also fail with a message.
    start.image = [noted](const std::string& path) -> Result<SharedImage> {
        noted(path);
        if (path.starts_with("huge"))
            return fail("the picture is too large");
        return std::make_shared<const RgbaImage>(RgbaImage::make(2, 2));
    };
    start.deck = [noted](const std::string& path, std::stop_token) -> DeckEntry {
        noted(path);
        return std::string("This file is not a PowerPoint deck.");
    };
    const auto with_picture = [&](const std::string& path) {
        Profile scene = Profile::make(path);
        ImageLayer image;
        image.path = path;
        scene.layers.push_back(layer(image));
        return scene;
    };
    Profile scene = with_picture("huge.png");
    ImageLayer photo;
    photo.path = "photo.png";
    scene.layers.push_back(layer(photo));
    scene.layers.push_back(source_layer(add(PowerPointSource{std::string("broken.pptx"), 0})));

    const SourceWorkers workers = build({}, scene);
    EXPECT_FALSE(workers.image("photo.png")) << "not read yet: the loader waits at the gate";
    EXPECT_FALSE(workers.deck_error("broken.pptx"));
    EXPECT_TRUE(workers.new_load_errors().empty());
    {
        // A file whose set goes before its turn is never read.
        const SourceWorkers dropped = build({}, with_picture("dropped.png"));
    }
    // Queued on the same loader and kept, so its file is read, unlike that of the set just
    // destroyed.
    const SourceWorkers after = build({}, with_picture("after.png"));
    // Opened only after the dropped set is gone; any earlier and its file might have been read.
    reads->gate.open();
    // The expectations below need finished reads, so running out of time ends the test here.
    ASSERT_TRUE(workers.wait_for_files(10s));
    ASSERT_TRUE(after.wait_for_files(10s));

    EXPECT_TRUE(workers.image("photo.png"));
    EXPECT_FALSE(workers.image("huge.png"));
    // Asks by address: both photos are made the same way, yet the set knows only the one it holds
    // itself.
    EXPECT_TRUE(workers.holds_picture(workers.image("photo.png").get())) << "a picture of the set's files";
    EXPECT_FALSE(workers.holds_picture(after.image("after.png").get())) << "another set's";
    EXPECT_FALSE(workers.holds_picture(nullptr));
    EXPECT_EQ(workers.deck_error("broken.pptx"), "This file is not a PowerPoint deck.");
    const std::vector<LoadError> errors = workers.new_load_errors();
    ASSERT_EQ(errors.size(), 2u);
    // The scene names huge.png first, yet the deck leads: the errors come in order of path, not of
    // layers or of reading.
    EXPECT_EQ(errors[0].path, "broken.pptx");
    EXPECT_EQ(errors[0].error, "This file is not a PowerPoint deck.");
    EXPECT_EQ(errors[1].path, "huge.png");
    EXPECT_EQ(errors[1].error, "the picture is too large");
    // The failed entries are taken over along with the fact that they were told. The list of reads
    // below names each path once, so this build read nothing again.
    const SourceWorkers again = build(workers, scene);
    EXPECT_TRUE(again.new_load_errors().empty())
        << "a failure is told once, also by the sets that take it over";

    std::lock_guard lock(reads->lock);
    std::vector<std::string> read = reads->paths;
    // Sorted because the order of the reads is not part of what is tested. dropped.png must be
    // missing from the list.
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"after.png", "broken.pptx", "huge.png", "photo.png"}));
    for (const std::thread::id thread : reads->threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

// Decks crafted to hold up whoever draws them: the render thread's call
// returns at once on every tick while the deck's own worker draws, and a part
// that is too large to draw is left out with the reason as the deck's error.
TEST_F(Workers, CraftedDecksNeverHoldUpTheRenderThread) {
    using namespace std::chrono_literals;
    // Offsets and sizes are in EMU, 914400 to the inch: 12192000 x 6858000 is 13.33 x 7.5 inches,
    // the slide size set below, so the shape covers the whole slide.
    const std::string whole_slide =
        R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="12192000" cy="6858000"/></a:xfrm>)";
    // The id "pic" leads to the picture file through the relationships part written for the slide
    // further down.
    const std::string picture = R"(<p:pic><p:blipFill><a:blip r:embed="pic"/></p:blipFill><p:spPr>)" +
                                whole_slide + "</p:spPr></p:pic>";
    using Rgba = std::array<std::uint8_t, 4>;
    // One crafted slide and what must come of it. `media` is a function so that a large PNG is
    // made only when its case runs; an unset `error` means the slide is drawn in full.
    struct Case {
        const char* name;
        std::string shapes;
        std::function<std::string()> media; // the picture file, when the slide shows one
        Rgba centre;
        std::optional<std::string> error;
    };
    // The picture cases sit on either side of the limit: 8000 x 8000 = 64,000,000 pixels just fits
    // and its grey is drawn, while 8192 x 8192 = 67,108,864 is past it. A part that is left out
    // leaves the white slide in the middle.
    const Case cases[] = {
        {"100,000 characters in a huge font",
         test::shape_xml(whole_slide, R"(<a:p><a:r><a:rPr sz="400000"/><a:t>)" + std::string(100000, 'W') +
                                          "</a:t></a:r></a:p>"),
         {},
         Rgba{255, 255, 255, 255},
         "slide 1 holds a text box of more than 20000 characters; it is left out"},
        {"a 16-bit 8000x8000 PNG", picture, [] { return test::flat_png_bytes(8000, 8000, 16); },
         Rgba{128, 128, 128, 255}, std::nullopt},
        {"a 64-megapixel PNG", picture, [] { return test::flat_png_bytes(8192, 8192, 8); },
         Rgba{255, 255, 255, 255},
         "slide 1 holds pictures of more than 64000000 pixels in all; the ones past that are left out"},
    };
    // Reads the file for real instead of failing as the fixture's starter does. No loader is set,
    // so the deck is there as soon as `build` returns.
    start.deck = [](const std::string& path, std::stop_token stop) { return assets::load_deck(path, stop); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the workers, so it is destroyed after them and the directory outlives
        // whatever might still use the deck file.
        test::TempDir dir;
        test::Entries entries = {
            {"ppt/presentation.xml", test::presentation_xml(R"(<p:sldSz cx="12192000" cy="6858000"/>)")},
            {"ppt/slides/slide1.xml", test::slide_xml(c.shapes)}};
        if (c.media) {
            entries.emplace_back("ppt/slides/_rels/slide1.xml.rels",
                                 test::relationships_xml({{"pic", "../media/picture.png"}}));
            entries.emplace_back("ppt/media/picture.png", c.media());
        }
        const std::string path = dir.file("crafted.pptx").string();
        test::write_zip(path, entries);
        Profile scene = Profile::make("Deck");
        scene.source_id = add(PowerPointSource{path, 0});
        const SourceWorkers workers = build({}, scene);
        ASSERT_TRUE(workers.deck_slide_count(path)) << workers.deck_error(path).value_or("");
        // Dereferencing and `std::get` need a deck that loaded, which the assertion above makes
        // sure of. The copied pointer gives the loop the worker to wait on.
        const auto worker = workers.decks.at(path)->with_value([](const ShownDeck* deck) {
            return std::get<std::shared_ptr<const capture::SlideWorker>>(*deck);
        });

        // Ticks of the render loop until the worker has drawn the slide.
        std::chrono::steady_clock::duration slowest{};
        const auto deadline = std::chrono::steady_clock::now() + 100s;
        bool first = true;
        // The body runs before any wait, so the first call is made with nothing drawn yet. The
        // wait of up to 33 ms takes the place of the pause between ticks, and the deadline ends
        // the loop if the drawing does not finish.
        do {
            const auto asked = std::chrono::steady_clock::now();
            const SharedImage shown = workers.slide_image(path, 0);
            // Times the call alone, not the wait, and keeps the worst value: one stalled tick is
            // enough to fail, where an average would hide it.
            slowest = std::max(slowest, std::chrono::steady_clock::now() - asked);
            if (first)
                EXPECT_FALSE(shown) << "nothing shows before the first drawing";
            first = false;
        } while (!worker->wait_until_drawn(33ms) && std::chrono::steady_clock::now() < deadline);
        EXPECT_LT(slowest, 15ms) << "well within one tick of 33 ms";

        // Asked once more, since the loop may have ended on the drawing that followed its last
        // call. If the deadline ended it instead, the assertion fails here.
        const SharedImage shown = workers.slide_image(path, 0);
        ASSERT_TRUE(shown);
        const std::uint8_t* centre = shown->pixel(960, 540);
        EXPECT_EQ((Rgba{centre[0], centre[1], centre[2], centre[3]}), c.centre);
        // Checked after the drawing, since the parts left out are reported by the worker that
        // draws the slide.
        EXPECT_EQ(workers.deck_error(path), c.error);
    }
}

TEST_F(Workers, IdlePagesUpToTheLimitKeepRunningAcrossScenes) {
    std::vector<Profile> scenes;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        Profile scene = Profile::make(name);
        scene.source_id = add(WebSource{std::string("https://example.test/") + name, Orientation::Landscape});
        scenes.push_back(scene);
    }
    // Passed as an extra page with every scene, so it stays in use and does not take one of the
    // idle places.
    const cdp::WebKey overlay{"https://draw.example.test/view", 1920, 1080, true};
    SourceWorkers workers;
    // Weak, so that the test itself does not keep the page running.
    std::weak_ptr<cdp::WebWorker> page_a;
    for (const auto& scene : scenes) {
        // With a limit of 3, scene D still keeps A, B and C idle. Scene E makes D idle as well,
        // and A, unused the longest, has to go.
        workers = build(workers, scene, 3, {}, {overlay});
        if (scene.name == "a")
            page_a = workers.find_web({"https://example.test/a", 1920, 1080, false});
    }
    EXPECT_TRUE(page_a.expired());
    EXPECT_EQ(workers.webs.size(), 5u) << "the overlay, E's page and three idle pages";
    EXPECT_TRUE(workers.find_web(overlay));
    const auto started = pages_started.size();
    // D was among the idle pages, so its worker is found and nothing starts; E's page turns idle
    // in its place.
    workers = build(workers, scenes[3], 3, {}, {overlay});
    EXPECT_EQ(pages_started.size(), started) << "back to D takes its page over";

    // A was stopped before and has to start again. No idle page may stay, so A's page and the
    // overlay remain.
    workers = build(workers, scenes[0], 0, {}, {overlay});
    EXPECT_EQ(workers.webs.size(), 2u) << "limit 0 keeps only what the scene shows";
}

} // namespace
} // namespace zevo::screen
