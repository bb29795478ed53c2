/*
 * Tests a slot that holds one shared, read-only value and numbers its publications. Publishing
 * replaces the value, while a reader takes a shared pointer and keeps its value for as long as it
 * needs. The single-threaded tests fix the handling of null, the numbering and the moment an old
 * value is destroyed. The last one runs readers against a publisher to show that a value is seen
 * whole or not at all.
 */
#include "zevo-base/sync/latest.hpp"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zevo {
namespace {

TEST(Latest, EmptyUntilTheFirstValueThenTheNewest) {
    Latest<std::string> slot;
    EXPECT_EQ(slot.read(), nullptr);
    slot.publish(std::string("one"));
    slot.publish(std::make_shared<const std::string>("two"));
    ASSERT_NE(slot.read(), nullptr);
    EXPECT_EQ(*slot.read(), "two");
    EXPECT_EQ(slot.read(), slot.read()) << "readers share the value, nothing is copied";
    slot.publish(Latest<std::string>::Value());
    EXPECT_EQ(slot.read(), nullptr) << "null empties the slot";
}

TEST(Latest, EveryPublicationGetsTheNextNumber) {
    Latest<std::string> slot;
    EXPECT_EQ(slot.read_stamped().sequence, 0u);
    EXPECT_EQ(slot.read_stamped().value, nullptr);
    const auto same = std::make_shared<const std::string>("one");
    slot.publish(same);
    const auto first = slot.read_stamped();
    EXPECT_EQ(first.sequence, 1u);
    EXPECT_EQ(first.value, same);
    EXPECT_EQ(slot.read_stamped().sequence, 1u) << "reading does not count";
    slot.publish(same);
    EXPECT_EQ(slot.read_stamped().sequence, 2u) << "the same value published again is a new publication";
    // Emptying the slot counts as a publication too, so a reader comparing numbers also notices a
    // removal.
    slot.publish(Latest<std::string>::Value());
    EXPECT_EQ(slot.read_stamped().sequence, 3u);
}

TEST(Latest, AReaderKeepsItsValueAfterItIsReplaced) {
    Latest<std::string> slot;
    slot.publish(std::string("first"));
    auto held = slot.read();
    // Watches the value without keeping it alive. After the second publication `held` is the only
    // owner, so its reset must destroy the string.
    std::weak_ptr<const std::string> watch = held;
    slot.publish(std::string("second"));
    EXPECT_EQ(*held, "first");
    held.reset();
    EXPECT_TRUE(watch.expired()) << "the old value goes with its last reader";
}

// A value whose destruction reads the slot it lived in: it would deadlock
// if the slot let it go while holding its own lock.
struct ReadsOnDestruction {
    // Null makes the destructor do nothing.
    Latest<ReadsOnDestruction>* slot = nullptr;
    ~ReadsOnDestruction() {
        if (slot)
            (void)slot->read();
    }
};

TEST(Latest, TheReplacedValueIsReleasedOutsideTheLock) {
    Latest<ReadsOnDestruction> slot;
    slot.publish(ReadsOnDestruction{&slot});
    // Drops the slot's reference, so the stored object's destructor runs and reads the slot during
    // this call. It also leaves the slot empty, so no such destructor runs while the slot itself
    // is being destroyed.
    slot.publish(nullptr);
    EXPECT_EQ(slot.read(), nullptr);
}

TEST(Latest, ReadersOnOtherThreadsSeeWholeValuesOnly) {
    Latest<std::vector<int>> slot;
    std::atomic<bool> torn{false};
    {
        // Leaving this scope asks the threads to stop and joins them, so the readers have finished
        // before `torn` is checked.
        std::vector<std::jthread> readers;
        for (int r = 0; r < 3; ++r)
            readers.emplace_back([&](std::stop_token stop) {
                while (!stop.stop_requested()) {
                    // One pointer serves the whole scan: it keeps the vector alive after a
                    // replacement, and reading the slot again for each element could mix two
                    // publications.
                    const auto value = slot.read();
                    // Readers may start before the first publication and then find null.
                    if (!value)
                        continue;
                    for (int v : *value)
                        if (v != value->front())
                            torn = true;
                }
            });
        // All 64 elements of a vector are equal, so two different ones would reveal a mixed value.
        // The last one published holds 1999.
        for (int i = 0; i < 2000; ++i)
            slot.publish(std::vector<int>(64, i));
    }
    EXPECT_FALSE(torn.load());
    EXPECT_EQ(slot.read()->front(), 1999);
}

} // namespace
} // namespace zevo
