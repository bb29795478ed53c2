// The deck's slide worker: asking for a slide never waits for its drawing,
// the previous slide shows until the new one is ready, neighbours are drawn
// ahead, and each slide on air is drawn once however often it is asked for.
#include "deck_builder.hpp"

#include "zevo-app/capture/slide_worker.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <set>

using namespace zevo;
using capture::SlideWorker;

namespace {

using namespace std::chrono_literals;
using zevo::testing::Pixel;
using zevo::testing::pixel_at;

// Well under one tick of the render loop (33 ms at 30 frames a second).
constexpr auto quick = 15ms;
// How long a test waits for the worker before it gives up.
constexpr auto bound = 20000ms;

// Draws slide i as a 1x1 picture whose red channel is i, counting the
// drawings; a held slide's drawing waits until it is released or stopped.
struct Gate {
    std::mutex lock;
    std::condition_variable_any changed;
    std::set<std::size_t> held;
    std::map<std::size_t, int> draws;
    bool saw_stop = false;

    void hold(std::size_t index) {
        std::lock_guard guard(lock);
        held.insert(index);
    }
    void release(std::size_t index) {
        {
            std::lock_guard guard(lock);
            held.erase(index);
        }
        changed.notify_all();
    }
    int drawn(std::size_t index) {
        std::lock_guard guard(lock);
        return draws[index];
    }

    static SlideWorker::Draw draw(const std::shared_ptr<Gate>& gate) {
        return [gate](std::size_t index, std::stop_token stop) {
            std::unique_lock guard(gate->lock);
            ++gate->draws[index];
            gate->changed.notify_all();
            gate->changed.wait(guard, stop, [&] { return !gate->held.contains(index); });
            if (stop.stop_requested()) {
                gate->saw_stop = true;
                return SlideDrawing{};
            }
            RgbaImage picture = RgbaImage::make(1, 1);
            picture.pixels = {static_cast<std::uint8_t>(index), 0, 0, 255};
            return SlideDrawing{std::make_shared<const RgbaImage>(std::move(picture)), std::nullopt};
        };
    }
};

int red_of(const SharedImage& picture) {
    return picture ? picture->pixels[0] : -1;
}

// The slide as the render thread asks for it, with the time the call took.
std::pair<SharedImage, std::chrono::steady_clock::duration> timed_slide(const SlideWorker& worker,
                                                                        std::size_t index) {
    const auto started = std::chrono::steady_clock::now();
    SharedImage picture = worker.slide(index);
    return {std::move(picture), std::chrono::steady_clock::now() - started};
}

TEST(SlideWorker, ShowsNothingFirstThenThePreviousSlideUntilTheNextIsDrawn) {
    auto gate = std::make_shared<Gate>();
    SlideWorker worker(10, Gate::draw(gate), {});

    gate->hold(0);
    auto [first, first_took] = timed_slide(worker, 0);
    EXPECT_FALSE(first) << "nothing on a first show";
    EXPECT_LT(first_took, quick);
    EXPECT_FALSE(worker.wait_until_drawn(0ms));
    gate->release(0);
    ASSERT_TRUE(worker.wait_until_drawn(bound));
    EXPECT_EQ(red_of(worker.slide(0)), 0);
    EXPECT_EQ(gate->drawn(1), 1) << "the next slide is drawn ahead";

    gate->hold(5);
    auto [meanwhile, took] = timed_slide(worker, 5);
    EXPECT_EQ(red_of(meanwhile), 0) << "the slide on air stays until the new one is drawn";
    EXPECT_LT(took, quick);
    gate->release(5);
    ASSERT_TRUE(worker.wait_until_drawn(bound));
    EXPECT_EQ(red_of(worker.slide(5)), 5);
    // Both neighbours were drawn ahead: stepping either way shows at once.
    EXPECT_EQ(red_of(worker.slide(6)), 6);
    EXPECT_EQ(red_of(worker.slide(4)), 4);
    EXPECT_EQ(gate->drawn(5), 1);
}

TEST(SlideWorker, AnIndexPastTheEndIsTheLastSlide) {
    auto gate = std::make_shared<Gate>();
    SlideWorker worker(3, Gate::draw(gate), {});
    worker.slide(42);
    ASSERT_TRUE(worker.wait_until_drawn(bound));
    EXPECT_EQ(red_of(worker.slide(42)), 2);
    EXPECT_EQ(worker.slide(42), worker.slide(2)) << "one cache entry for both";
    EXPECT_EQ(gate->drawn(2), 1);
    EXPECT_EQ(gate->drawn(3), 0);
}

TEST(SlideWorker, TwoLayersOnTwoSlidesOfOneDeckAreDrawnOnceEach) {
    test::TempDir dir;
    const char* colours[] = {"110000", "220000", "330000", "440000", "550000"};
    test::Entries entries = {
        {"ppt/presentation.xml", test::presentation_xml(R"(<p:sldSz cx="12192000" cy="6858000"/>)")}};
    for (std::size_t i = 0; i < std::size(colours); ++i)
        entries.emplace_back(
            "ppt/slides/slide" + std::to_string(i + 1) + ".xml",
            test::slide_xml("", std::string(R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val=")") + colours[i] +
                                    R"("/></a:solidFill></p:bgPr></p:bg>)"));
    test::write_zip(dir.file("deck.pptx"), entries);
    DeckEntry entry = assets::load_deck(dir.file("deck.pptx").string());
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const LoadedDeck>>(entry));
    auto deck = std::get<std::shared_ptr<const LoadedDeck>>(entry);

    struct Counts {
        std::mutex lock;
        std::map<std::size_t, int> draws;
    };
    auto counts = std::make_shared<Counts>();
    SlideWorker worker(deck->deck.slides.size(),
                       [deck, counts](std::size_t index, std::stop_token stop) {
                           {
                               std::lock_guard guard(counts->lock);
                               ++counts->draws[index];
                           }
                           return deck->draw_slide(index, {}, stop);
                       },
                       {});

    // Sixty ticks of a scene that shows slides 2 and 4 in two layers.
    SharedImage second, fourth;
    for (int tick = 0; tick < 60; ++tick) {
        second = worker.slide(1);
        fourth = worker.slide(3);
        worker.wait_until_drawn(33ms);
    }
    ASSERT_TRUE(second && fourth);
    EXPECT_EQ(pixel_at(*second, 10, 10), (Pixel{0x22, 0, 0, 255}));
    EXPECT_EQ(pixel_at(*fourth, 10, 10), (Pixel{0x44, 0, 0, 255}));
    std::lock_guard guard(counts->lock);
    EXPECT_EQ(counts->draws, (std::map<std::size_t, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}))
        << "the two slides on air and their neighbours, once each";
}

TEST(SlideWorker, ASlideThatCannotBeDrawnShowsNothingAndSaysWhy) {
    auto gate = std::make_shared<Gate>();
    auto fine = Gate::draw(gate);
    SlideWorker worker(3,
                       [fine](std::size_t index, std::stop_token stop) {
                           if (index == 1)
                               throw std::bad_alloc();
                           return fine(index, stop);
                       },
                       {});
    worker.slide(1);
    ASSERT_TRUE(worker.wait_until_drawn(bound));
    EXPECT_FALSE(worker.slide(1));
    EXPECT_EQ(worker.error(), "slide 2 could not be drawn: std::bad_alloc");
    EXPECT_EQ(red_of(worker.slide(2)), 2) << "the others still draw";
}

TEST(SlideWorker, DroppingTheWorkerStopsTheSlideBeingDrawn) {
    auto gate = std::make_shared<Gate>();
    gate->hold(0);
    auto worker = std::make_unique<SlideWorker>(2, Gate::draw(gate), SlideWorker::Options{});
    worker->slide(0);
    {
        std::unique_lock guard(gate->lock);
        ASSERT_TRUE(gate->changed.wait_for(guard, bound, [&] { return gate->draws[0] == 1; }));
    }
    worker.reset(); // would wait for good if the drawing did not see the stop
    std::lock_guard guard(gate->lock);
    EXPECT_TRUE(gate->saw_stop);
}

} // namespace
