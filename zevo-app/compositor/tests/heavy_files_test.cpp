// A scene whose pictures and decks take long to read, or are refused for
// their size, goes on air at once: the render thread keeps publishing while
// the files are read on the loader's threads, each picture appears once it
// is read (nothing shows in its place before), and a refused file leaves its
// reason.
#include "heavy_files.hpp"
#include "testing/files.hpp"
#include "testing/gate.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/tests/publisher_test_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool wait_for(const std::function<bool()>& done, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

using zevo::testing::Gate;

// The program's starters, with every file read held at the gate first.
PublisherParts gated_parts(std::shared_ptr<Gate> gate) {
    PublisherParts parts = PublisherParts::real();
    parts.render = testing::quiet_options();
    parts.workers.image = [gate, read = parts.workers.image](const std::string& path) {
        gate->pass();
        return read(path);
    };
    parts.workers.deck = [gate, read = parts.workers.deck](const std::string& path, std::stop_token stop) {
        gate->pass();
        return read(path, stop);
    };
    return parts;
}

TEST(HeavyFiles, GoOnAirAtOnceAndAppearWhenReadWhileTheFramesKeepComing) {
    testing::TempDir dir;
    const test::HeavyFiles files = test::make_heavy_files(dir.path());
    const Rgb blue{0, 0, 200};
    const Rgb grey{128, 128, 128};

    for (const bool from_the_start : {false, true}) {
        SCOPED_TRACE(from_the_start ? "on air from the start" : "switched to while running");
        SourceLibrary library;
        const Profile heavy = test::heavy_scene(files, library, blue);
        auto gate = std::make_shared<Gate>();
        auto opened = SharedFrame::open(dir.path() / "frame.bin");
        ASSERT_TRUE(opened);

        const auto started = Clock::now();
        auto publisher = Publisher::start(std::make_shared<CameraFrameSlot>(), *opened,
                                          from_the_start ? heavy : Profile::make("Plain"), library, {},
                                          RenderSettings{}, nullptr, gated_parts(gate));
        Clock::duration handed_over = Clock::now() - started;
        // The first few ticks of any loop set themselves up.
        ASSERT_TRUE(wait_for([&] { return publisher->frames() > 3; }, 10s));
        test::FrameWatch watch([&] { return publisher->frames(); });
        if (!from_the_start) {
            const auto asked = Clock::now();
            publisher->set_scene(heavy, library, {}, RenderSettings{}, false);
            handed_over = Clock::now() - asked;
        }
        EXPECT_LT(handed_over, 100ms);
        const SharedScene scene = publisher->scene_runtime();
        EXPECT_EQ(scene->profile.name, "Heavy") << "on air at once";

        // While no file is read, frames keep coming with the scene on air
        // and nothing where its pictures go.
        const std::uint64_t before = publisher->frames();
        ASSERT_TRUE(wait_for([&] { return publisher->frames() >= before + 10; }, 20s));
        {
            const auto picture = publisher->preview()->read();
            ASSERT_TRUE(picture);
            EXPECT_EQ(testing::pixel_at(*picture, 100, 100), blue);
            EXPECT_EQ(testing::pixel_at(*picture, 1800, 100), blue);
        }
        EXPECT_FALSE(scene->workers.wait_for_files(0ms));

        gate->open();
        ASSERT_TRUE(scene->workers.wait_for_files(120s));
        ASSERT_TRUE(wait_for(
            [&] {
                const auto picture = publisher->preview()->read();
                return picture && testing::pixel_at(*picture, 100, 100) == grey &&
                       testing::pixel_at(*picture, 1800, 100) == grey;
            },
            20s))
            << "the photo and the 16-bit picture appear once read";
        const std::size_t reading = watch.count() + 5;
        ASSERT_TRUE(wait_for([&] { return watch.count() >= reading + 60; }, 60s)); // the steady pace after
        EXPECT_LE(watch.longest(0, reading), watch.allowed(reading))
            << std::chrono::duration<double, std::milli>(watch.longest(0, reading)).count()
            << " ms while read, " << std::chrono::duration<double, std::milli>(watch.longest(reading)).count()
            << " ms at most after";

        EXPECT_EQ(scene->workers.deck_slide_count(files.slides.string()), files.slide_count);
        const std::vector<screen::LoadError> errors = scene->workers.new_load_errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].path, files.claims.string());
        EXPECT_EQ(errors[0].error, "a part inside that file is too large to read (ppt/media/p11.png)");
        EXPECT_EQ(errors[1].path, files.huge.string());
        EXPECT_EQ(errors[1].error,
                  "the picture is 20000 x 20000 pixels, more than the 64 megapixels a picture may have");
    }
}

} // namespace
} // namespace zevo
