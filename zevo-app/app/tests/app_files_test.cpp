// A scene of pictures and decks that take long to read, or are refused for
// their size, put on air by a scene switch or on air when the program
// starts: the render thread keeps publishing, the App's passes (the one that
// switches among them) keep the pace they have with plain scenes, and the
// reason a file was refused reaches the status line and the log.
#include "testing/files.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/tests/heavy_files.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class AppFilesTest : public testing::AppFixture {
protected:
    // The files are made once for the tests of the suite, and are on the
    // disk before the first settings save, which would wait for them.
    static void SetUpTestSuite() {
        folder = std::make_unique<testing::TempDir>();
        made = std::make_unique<test::HeavyFiles>(test::make_heavy_files(folder->path()));
        ::sync();
    }
    static void TearDownTestSuite() {
        made.reset();
        folder.reset();
    }
    void SetUp() override {
        AppFixture::SetUp();
        config.ui.tour_done = true;
    }

    // One App pass, of about 60 a second; `action` runs at its start, as a
    // click on a scene's button does. The time the pass took is kept.
    void pass(App& app, const std::function<void()>& action = {}) {
        const auto begun = Clock::now();
        if (action)
            action();
        UpdateInputs in;
        in.now = begun;
        app.update(in);
        pass_times.push_back(Clock::now() - begun);
        if (app.status().starts_with("Could not show "))
            statuses.insert(app.status());
        std::this_thread::sleep_until(begun + 16ms);
    }
    // Passes until `done` answers true; false when `limit` passed first.
    bool passes(App& app, const std::function<bool()>& done, Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            pass(app);
        }
        return true;
    }
    void passes_for(App& app, Clock::duration span) {
        const auto end = Clock::now() + span;
        passes(
            app, [&] { return Clock::now() >= end; }, span + 10s);
    }

    Clock::duration longest_pass(std::size_t from, std::size_t to = SIZE_MAX) const {
        Clock::duration out = Clock::duration::zero();
        for (std::size_t i = from; i < std::min(to, pass_times.size()); ++i)
            out = std::max(out, pass_times[i]);
        return out;
    }

    void run(bool from_the_start) {
        config.profiles = {Profile::make("Plain"), test::heavy_scene(files, config.sources, Rgb{0, 0, 200}),
                           Profile::make("Plain 2")};
        config.active_profile = from_the_start ? 1 : 0;
        auto app = make_app(fake_parts());
        Publisher& publisher = app->publisher();
        ASSERT_TRUE(passes(
            *app, [&] { return publisher.frames() > 3; }, 10s));
        test::FrameWatch watch([&] { return publisher.frames(); });
        const std::size_t first_pass = pass_times.size();
        if (!from_the_start)
            pass(*app, [&] { app->switch_scene(1); });
        const SharedScene scene = publisher.scene_runtime();
        EXPECT_EQ(scene->profile.name, "Heavy") << "on air at once";

        ASSERT_TRUE(passes(
            *app, [&] { return scene->workers.wait_for_files(0ms); }, 120s));
        // The errors are told on the pass after their files were read.
        passes(
            *app, [&, until = pass_times.size() + 2] { return pass_times.size() >= until; }, 10s);
        const std::size_t reading_frames = watch.count() + 5;
        const std::size_t reading_passes = pass_times.size();
        ASSERT_TRUE(passes(
            *app, [&] { return watch.count() >= reading_frames + 60; }, 60s)); // the pace after
        EXPECT_EQ(scene->workers.deck_slide_count(files.slides.string()), files.slide_count);

        // What a pass takes on this machine with plain scenes only: switches
        // and the settings saved with each.
        app->switch_scene(0);
        passes_for(*app, 500ms);
        const std::size_t plain_passes = pass_times.size();
        for (const std::size_t to : {2, 0, 2}) {
            pass(*app, [&] { app->switch_scene(to); });
            passes_for(*app, 500ms);
        }

        EXPECT_LE(watch.longest(0, reading_frames), watch.allowed(reading_frames))
            << ms(watch.longest(0, reading_frames)) << " ms between frames while read, "
            << ms(watch.longest(reading_frames)) << " ms at most after";
        // Any one of the files read in a pass would make it last 350 to
        // 800 ms in the test build, all of them together seconds; a busy
        // shared machine stalls a single pass for up to about 200 ms
        // whatever it does.
        const Clock::duration allowed_pass = std::max<Clock::duration>(250ms, longest_pass(plain_passes) * 5);
        EXPECT_LE(longest_pass(first_pass, reading_passes), allowed_pass)
            << ms(longest_pass(first_pass, reading_passes)) << " ms for a pass while read, "
            << ms(longest_pass(plain_passes)) << " ms at most with plain scenes";

        // The first refusal read is on the status line; both are in the log.
        const std::string claims = "Could not show claims.pptx: a part inside that file is too large to read "
                                   "(ppt/media/p11.png)";
        const std::string huge = "Could not show huge.png: the picture is 20000 x 20000 pixels, more than "
                                 "the 64 megapixels a picture may have";
        EXPECT_FALSE(statuses.empty());
        for (const std::string& status : statuses)
            EXPECT_TRUE(status == claims || status == huge) << status;
        const std::string log = new_log();
        EXPECT_NE(log.find("could not show " + files.claims.string() +
                           ": a part inside that file is too large to read (ppt/media/p11.png)"),
                  std::string::npos);
        EXPECT_NE(log.find("could not show " + files.huge.string() + ": the picture is 20000 x 20000 pixels"),
                  std::string::npos);
        std::fprintf(stderr,
                     "MEASURE frames: longest while read %.1f ms, after %.1f ms; passes: longest while read "
                     "%.1f ms (first %.1f ms), plain %.1f ms\n",
                     ms(watch.longest(0, reading_frames)), ms(watch.longest(reading_frames)),
                     ms(longest_pass(first_pass, reading_passes)), ms(pass_times[first_pass]),
                     ms(longest_pass(plain_passes)));
        app->on_exit();
    }

    static inline std::unique_ptr<testing::TempDir> folder;
    static inline std::unique_ptr<test::HeavyFiles> made;
    const test::HeavyFiles& files = *made;
    std::vector<Clock::duration> pass_times;
    std::set<std::string> statuses;
};

TEST_F(AppFilesTest, AHeavySceneSwitchedToIsOnAirAtOnceAndItsRefusalsReachTheStatusLine) {
    run(false);
}

TEST_F(AppFilesTest, AHeavySceneOnAirAtTheStartKeepsTheFramesAndPassesComing) {
    run(true);
}

} // namespace
} // namespace zevo
