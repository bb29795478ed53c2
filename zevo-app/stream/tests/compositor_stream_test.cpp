// The stream beside the running compositor: the real render thread composes
// and hands every picture to a live session publishing to nginx, and the
// recorded FLV must carry the pictures at the rate they were composed.
#include "testing/media_probe.hpp"
#include "testing/rtmp_server.hpp"
#include "zevo-app/compositor/tests/publisher_test_util.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-app/stream/session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace zevo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool destination_live(StreamSlot& slot) {
    return slot.with([](std::optional<StreamSession>& s) {
        if (!s)
            return false;
        auto rows = s->destinations();
        return !rows.empty() && std::holds_alternative<destination::Live>(rows[0].state);
    });
}

class CompositorStream : public testing::RenderFixture {};

TEST_F(CompositorStream, TheFlvCarriesEveryComposedPictureAtTheRenderRate) {
    testing::RtmpServer server;
    ASSERT_TRUE(server.start()) << "nginx did not start";
    put_scene(testing::picture_scene(testing::halves(Rgb{200, 40, 40}, Rgb{40, 40, 200})));
    auto session =
        stream::start({{"Custom RTMP", server.url(), "beside"}}, StreamQuality::Hd1080, false, false);
    ASSERT_TRUE(session.has_value()) << session.error();
    const auto stream_shared = session->shared();
    threads::Reaper reaper;
    auto slot = std::make_shared<StreamSlot>(reaper);
    slot->put(std::move(*session));
    shared->stream = slot;

    std::jthread render([ctx = context()] { publisher::render_loop(ctx, testing::quiet_options()); });
    for (int i = 0; i < 200 && !destination_live(*slot); ++i)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(destination_live(*slot));
    // The server records from the first key frame, which comes every 60
    // pictures: stream until 150 were composed, so that a loaded machine
    // composing slowly still leaves 90 or more to count.
    const auto frames_then = frames->load();
    const auto live_at = Clock::now();
    while (Clock::now() - live_at < 6s ||
           (frames->load() - frames_then < 150 && Clock::now() - live_at < 40s))
        std::this_thread::sleep_for(100ms);
    const double render_rate = static_cast<double>(frames->load() - frames_then) /
                               std::chrono::duration<double>(Clock::now() - live_at).count();
    stop->request();
    render.join();

    auto taken = slot->take();
    ASSERT_TRUE(taken.has_value());
    taken->stop();
    for (int i = 0; i < 100; ++i) {
        std::lock_guard lock(stream_shared->destinations.mutex);
        if (is_ended(stream_shared->destinations.list[0].state))
            break;
        std::this_thread::sleep_for(50ms);
    }
    // nginx closes the recording when the publisher has gone.
    std::uintmax_t size = 0;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(100ms);
        std::error_code ec;
        const auto now = std::filesystem::file_size(server.recording("beside"), ec);
        if (!ec && now > 0 && now == size)
            break;
        size = ec ? 0 : now;
    }

    const auto times = testing::video_packet_times(server.recording("beside"));
    std::error_code ec;
    ASSERT_GE(times.size(), 20u) << std::filesystem::file_size(server.recording("beside"), ec) << " bytes";
    const double span = times.back() - times.front();
    ASSERT_GT(span, 2.0);
    const double stream_rate = static_cast<double>(times.size() - 1) / span;
    std::cout << "compositor " << render_rate << " fps, stream " << stream_rate << " fps over " << span
              << " s, " << stream_shared->frames_dropped.load() << " frames dropped\n";
    // The picture rate is the compositor's: under sanitizers on a shared
    // machine the loop may fall behind 30, but nothing between it and the
    // server may lose pictures, and nothing may be sent twice.
    EXPECT_LE(stream_rate, 31.5);
    EXPECT_GE(stream_rate, 5.0) << "it keeps streaming even on a loaded machine";
    EXPECT_NEAR(stream_rate, render_rate, render_rate * 0.15)
        << "stream " << stream_rate << " fps, compositor " << render_rate << " fps";
}

} // namespace
} // namespace zevo
