/*
 * Tests the slots that pass pictures and errors to readers, and a sleep that a stop request cuts
 * short. The picture tests hold on to what they read while newer pictures are stored, to show that
 * a stored picture is replaced and not overwritten.
 */
#include "zevo-app/capture/slots.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace zevo {
namespace {

RgbaImage filled(std::uint32_t w, std::uint32_t h, std::uint8_t value) {
    RgbaImage image = RgbaImage::make(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), value);
    return image;
}

TEST(WorkerPicture, EmptyUntilFirstPictureThenReadersKeepTheirOwn) {
    Latest<RgbaImage> slot;
    EXPECT_EQ(slot.read(), nullptr);

    slot.publish(filled(2, 2, 1));
    SharedImage held = slot.read();
    // A weak pointer does not keep the picture alive, so it can show later that the slot let go of
    // it as well.
    std::weak_ptr<const RgbaImage> watch = held;
    for (std::uint8_t v = 2; v <= 4; ++v)
        slot.publish(filled(2, 2, v));

    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, filled(2, 2, 1));
    EXPECT_EQ(*slot.read(), filled(2, 2, 4));
    held.reset();
    EXPECT_TRUE(watch.expired()) << "the old picture is freed once its last reader lets go";
}

TEST(ErrorSlot, SetReplaceClear) {
    ErrorSlot slot;
    EXPECT_FALSE(slot.read());
    slot.set("one");
    slot.set("two");
    EXPECT_EQ(slot.read(), "two");
    slot.clear();
    EXPECT_FALSE(slot.read());
}

TEST(CameraFrameSlot, ReadersShareThePictureUntilTheNextOneReplacesIt) {
    CameraFrameSlot slot;
    EXPECT_EQ(slot.read(), nullptr);
    slot.store(filled(64, 32, 7));

    // Each thread writes only its own variable, and both are read after the joins, so no lock is
    // needed.
    SharedImage a, b;
    std::thread first([&] { a = slot.read(); });
    std::thread second([&] { b = slot.read(); });
    first.join();
    second.join();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a.get(), b.get()) << "no reader copies the pixels";
    EXPECT_EQ(*a, filled(64, 32, 7));
    EXPECT_NE(slot.read(), nullptr) << "the slot keeps its picture for the next reader";

    slot.store(filled(64, 32, 9));
    EXPECT_EQ(*a, filled(64, 32, 7)) << "a reader's picture stays as it was";
    EXPECT_EQ(*slot.read(), filled(64, 32, 9));
}

TEST(SleepUnlessStopped, WakesEarlyOnStop) {
    StopFlag stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop.request();
    });
    const auto start = std::chrono::steady_clock::now();
    sleep_unless_stopped(stop, std::chrono::seconds(5));
    stopper.join();
    // The limit lies far from both the 20 ms request and the full 5 s, so a slow machine should
    // not blur the result.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

} // namespace
} // namespace zevo
