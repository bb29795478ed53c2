// What runs for what is shown: the camera only while the scene on air or the
// tour's camera page shows it, the drawing page's browser only once the
// drawing overlay is on or its card is open. The room connection follows its
// own setting, so that the website can switch the overlay on.
#include "zevo-app/app/app.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"

#include "testing/threads.hpp"
#include "zevo-app/capture/slots.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-core/config/sketchpad.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace zevo {
namespace {

using namespace std::chrono_literals;

// Polls every 5 ms and returns as soon as the predicate holds. The final call decides the result,
// so a condition that turns true during the last sleep still counts.
template <typename Predicate> bool eventually(Predicate predicate, std::chrono::milliseconds limit = 3000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!predicate() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    return predicate();
}

class AppWorkersTest : public testing::AppFixture {
protected:
    // The web pages the publisher starts, by address.
    AppParts parts() {
        AppParts p = fake_parts();
        // Records the address before handing over to spawn_webview, so a start is counted whatever
        // comes of the page. The lambda keeps a pointer to the fixture, which outlives the app
        // because each test holds its app in a local variable.
        p.start_web_page = [this](const cdp::WebKey& key) {
            std::lock_guard lock(mutex);
            pages.push_back(key.url);
            return cdp::spawn_webview(key, {});
        };
        return p;
    }

    // Returns a copy, so a test can compare it after the lock is released.
    std::vector<std::string> started_pages() {
        std::lock_guard lock(mutex);
        return pages;
    }

    // Copies under the publisher's own lock, not the fixture's mutex, since this list belongs to
    // the state the publisher shares.
    std::vector<cdp::WebKey> overlay_pages(const App& app) {
        const PublisherShared& shared = *app.publisher().shared();
        std::lock_guard lock(shared.overlay_pages_lock);
        return shared.overlay_pages;
    }

    // Guards pages, which the start_web_page hook writes and the tests read.
    std::mutex mutex;
    std::vector<std::string> pages;
};

TEST_F(AppWorkersTest, TheCameraRunsOnlyWhileSomethingShownUsesIt) {
    // The camera is reached in two ways: scene 1 has it as its own source, scene 2 only through a
    // source layer.
    const std::uint64_t camera = config.sources.add(CameraSource{}, "Camera");
    config.profiles[1].source_id = camera;
    Layer card = Layer::make_of_kind(NewLayerKind::Source, 1);
    std::get<SourceLayer>(card.kind).source_id = camera;
    config.profiles[2].layers.push_back(card);
    // Counted before the app exists, so the later checks measure only the threads this test adds.
    const std::size_t cameras_before = testing::threads_named("camera");
    auto app = make_app(parts());
    app->publish_scene();
    for (int i = 0; i < 3; ++i)
        app->begin_pass();
    // Absence cannot be polled for, so a fixed wait gives a wrongly started thread time to appear.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(app->camera_wanted());
    EXPECT_EQ(testing::threads_named("camera"), cameras_before) << "a scene without a camera starts none";
    EXPECT_EQ(app->camera_frame()->read(), nullptr) << "no test pattern either";

    const struct {
        std::size_t scene;
        bool wanted;
    } scenes[] = {{1, true}, {0, false}, {2, true}, {0, false}};
    for (const auto& s : scenes) {
        app->switch_scene(s.scene);
        // No pass runs in between: switch_scene itself must have updated the answer by the time it
        // returns.
        EXPECT_EQ(app->camera_wanted(), s.wanted) << "scene " << s.scene;
        if (s.wanted)
            EXPECT_TRUE(eventually([&] { return app->camera_frame()->read() != nullptr; }))
                << "the pattern shows while a scene uses it";
    }
    // The last scene was 0, so the camera is unwanted here, yet its thread remains; two uses in
    // the loop added one thread, not two.
    EXPECT_EQ(testing::threads_named("camera"), cameras_before + 1) << "one thread, asleep between uses";

    // The tour's camera page keeps it running for the pass after it showed.
    app->show_camera_picture();
    // A showing lasts for one pass: the first begin_pass still sees it, the second finds no new
    // call and drops the camera.
    app->begin_pass();
    EXPECT_TRUE(app->camera_wanted());
    app->begin_pass();
    EXPECT_FALSE(app->camera_wanted());
}

TEST_F(AppWorkersTest, TheDrawingPageRunsOnlyOnceTheOverlayIsOnOrItsCardOpen) {
    config.sketchpad_room = "ABC234"; // a room made in an earlier run
    config.sketchpad_base_url = "http://127.0.0.1:9";
    config.web_annotation_control = true;
    // Linux thread names hold at most 15 characters, which is the length of this one; a longer
    // string would never match.
    const std::size_t connections_before = testing::threads_named("annotate-contro");
    auto app = make_app(parts());
    app->publish_scene();
    app->sync_annotate_control();
    for (int i = 0; i < 3; ++i)
        app->begin_pass();
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(started_pages().empty()) << "an overlay switched off starts no browser";
    EXPECT_TRUE(overlay_pages(*app).empty());
    EXPECT_TRUE(eventually([&] {
        return testing::threads_named("annotate-contro") == connections_before + 1;
    })) << "the room connection waits for the website's switch from the start";

    const std::string page = source::sketchpad_clear_view_url(config.sketchpad_base_url, "ABC234");
    app->show_drawing_page();
    app->begin_pass();
    // Comparing the whole list also rules out a second start or another address.
    EXPECT_EQ(started_pages(), std::vector<std::string>{page}) << "its card open, the page warms up";
    app->begin_pass();
    EXPECT_TRUE(overlay_pages(*app).empty()) << "the card closed, the page is not asked for";

    app->set_annotation_overlay(true);
    // The overlay lists its page without waiting for a pass. ASSERT ends the test on a wrong size,
    // before the next line indexes the first entry.
    ASSERT_EQ(overlay_pages(*app).size(), 1u);
    EXPECT_EQ(overlay_pages(*app)[0].url, page);
    app->begin_pass();
    EXPECT_EQ(overlay_pages(*app).size(), 1u) << "on air, it runs without the card";
    EXPECT_EQ(testing::threads_named("annotate-contro"), connections_before + 1) << "one connection";
    app->set_annotation_overlay(false);
    EXPECT_TRUE(overlay_pages(*app).empty());
}

} // namespace
} // namespace zevo
