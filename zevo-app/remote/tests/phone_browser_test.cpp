// The phone page in a real headless browser against our server on loopback:
// the page must load, draw the published state, follow its changes, and turn
// a tap on one of its tiles into the right queued command.
#include "zevo-app/capture/web.hpp"
#include "zevo-app/remote/server.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/capture/tests/browser.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace zevo::remote {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using zevo::testing::eventually;

constexpr std::uint32_t page_width = 480;
constexpr std::uint32_t page_height = 800;

struct Colour {
    int r, g, b;
};
// The page's own tile colours: a control that is on, the active scene.
constexpr Colour tile_on{0xe9, 0xa9, 0x4f};
constexpr Colour scene_active{0x2b, 0x6e, 0xf2};

struct Region {
    std::size_t pixels = 0;
    double x = 0; // centre of the matching pixels
    double y = 0;
};

// Where the picture shows `c` (within the JPEG's error); the text inside a
// tile leaves holes but does not move the centre far.
Region find(const RgbaImage& picture, Colour c) {
    Region out;
    double sx = 0, sy = 0;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            if (std::abs(p[0] - c.r) <= 10 && std::abs(p[1] - c.g) <= 10 && std::abs(p[2] - c.b) <= 10) {
                ++out.pixels;
                sx += x;
                sy += y;
            }
        }
    if (out.pixels) {
        out.x = sx / static_cast<double>(out.pixels);
        out.y = sy / static_cast<double>(out.pixels);
    }
    return out;
}

// A tile is a few thousand pixels; stray matches at glyph edges are a few.
bool shown(const Region& r) {
    return r.pixels > 2000;
}

class PhonePage : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("APPDATA", settings_.path().string());
        ServerLimits limits;
        limits.loopback_only = true;
        auto s = start_server(0, std::make_shared<Latest<RgbaImage>>(), "drawingtokendrawingtoken22", limits);
        ASSERT_TRUE(s) << s.error();
        server_ = std::move(*s);
    }

    std::string link() const {
        return "http://127.0.0.1:" + std::to_string(server_->port()) + "/?t=" + server_->token();
    }

    // Waits for a full-size picture that `accept`s; null when none came.
    template <typename Accept> SharedImage picture_where(const cdp::WebWorker& worker, Accept accept) {
        return zevo::testing::picture_where(worker, page_width, page_height, accept, 20s);
    }

    // One tap: the pointer moves there, presses and lets go.
    static void tap(cdp::WebWorker& worker, const Region& r) {
        worker.send(cdp::web_input::Move{r.x, r.y});
        worker.send(cdp::web_input::Button{0, true, 1, r.x, r.y});
        worker.send(cdp::web_input::Button{0, false, 1, r.x, r.y});
    }

    std::vector<RemoteCommand> commands_within(Clock::duration timeout) {
        std::vector<RemoteCommand> got;
        eventually(
            [&] {
                for (auto& c : server_->take_commands())
                    got.push_back(std::move(c));
                return !got.empty();
            },
            timeout);
        return got;
    }

    zevo::testing::TempDir settings_;
    zevo::testing::BrowserRuntime runtime_; // the browser's profile folder
    zevo::testing::ScopedEnv env_;
    std::unique_ptr<RemoteServer> server_;
};

TEST_F(PhonePage, ShowsTheStateAndTapsBecomeCommands) {
    RemoteSnapshot state;
    state.live = true;
    state.fps = 30;
    state.scenes = {{"Interview", "F1", false}, {"Slides", "F2", true}};
    state.scene = 1;
    state.frozen = true;
    server_->publish_state(state);

    auto worker = cdp::spawn_webview({link(), page_width, page_height, false});
    // The page has loaded its state once both the active scene and the
    // frozen picture's tile are drawn in their colours.
    auto picture = picture_where(
        *worker, [](const RgbaImage& p) { return shown(find(p, scene_active)) && shown(find(p, tile_on)); });
    ASSERT_TRUE(picture) << worker->state().status;
    const Region scene = find(*picture, scene_active);
    const Region freeze = find(*picture, tile_on);
    ASSERT_TRUE(shown(scene) && shown(freeze)) << worker->state().status;
    EXPECT_LT(scene.y, freeze.y); // scenes come first, the controls below

    // The second scene's tile asks for scene 1.
    tap(*worker, scene);
    auto got = commands_within(5s);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<remote_command::Scene>(got[0])) << action_name(got[0]);
    EXPECT_EQ(std::get<remote_command::Scene>(got[0]).index, 1u);

    tap(*worker, freeze);
    got = commands_within(5s);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<remote_command::Freeze>(got[0])) << action_name(got[0]);

    // The page follows the published state: the picture is no longer held.
    state.frozen = false;
    server_->publish_state(state);
    // A picture taken while the page repaints can lack both colours: wait
    // for one that shows the new state whole.
    picture = picture_where(
        *worker, [](const RgbaImage& p) { return !shown(find(p, tile_on)) && shown(find(p, scene_active)); });
    ASSERT_TRUE(picture);
    EXPECT_FALSE(shown(find(*picture, tile_on)));
    EXPECT_TRUE(shown(find(*picture, scene_active)));
    EXPECT_TRUE(server_->take_commands().empty()); // polling asks nothing of the studio
    EXPECT_GE(server_->last_client().requests, 3u);
}

} // namespace
} // namespace zevo::remote
