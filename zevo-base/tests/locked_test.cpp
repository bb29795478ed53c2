/*
 * Checks a value guarded by its own lock, read and replaced whole or changed in place by a
 * callback, whose read and write then count as one step between threads.
 */
#include "zevo-base/sync/locked.hpp"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zevo {
namespace {

TEST(Locked, GetSetAndWith) {
    Locked<std::string> name(std::string("first"));
    EXPECT_EQ(name.get(), "first");
    name.set("second");
    EXPECT_EQ(name.get(), "second");
    const std::size_t size = name.with([](std::string& s) {
        s += "!";
        return s.size();
    });
    // The callback's result is passed through: six letters plus the mark.
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(name.get(), "second!");
    EXPECT_EQ(Locked<int>{}.get(), 0);
}

TEST(Locked, ChangesFromManyThreadsAreNotLost) {
    SharedLocked<int> counter = std::make_shared<Locked<int>>();
    {
        // The scope joins all threads before the total of 4 times 1000 is read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([counter] {
                for (int i = 0; i < 1000; ++i)
                    counter->with([](int& v) { ++v; });
            });
    }
    EXPECT_EQ(counter->get(), 4000);
}

} // namespace
} // namespace zevo
