// Real headless browsers on pages that the test serves on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "testing/files.hpp"
#include "zevo-app/capture/tests/browser.hpp"
#include "zevo-app/capture/tests/web_test_server.hpp"
#include "zevo-app/capture/web.hpp"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zevo::cdp {
namespace {

using namespace std::chrono_literals;
using zevo::testing::eventually;

constexpr const char* colour_page =
    "<!doctype html><html><body style=\"margin:0;background:rgb(30,144,255)\"></body></html>";

// The white background is the page's own; a transparent key must clear it.
constexpr const char* clear_page =
    "<!doctype html><html><head><style>html,body{margin:0;background:white}</style></head><body>"
    "<div style=\"position:absolute;left:0;top:0;width:100px;height:100px;"
    "background:rgba(100,50,200,0.5)\"></div>"
    "<div style=\"position:absolute;left:100px;top:0;width:100px;height:100px;"
    "background:rgb(0,200,0)\"></div></body></html>";

constexpr const char* input_page =
    "<!doctype html><html><body style=\"margin:0;background:#333\">"
    "<textarea id=\"t\" style=\"position:absolute;left:0;top:0;width:200px;height:100px\"></textarea>"
    "<script>"
    "function report(s){fetch('/report?'+encodeURIComponent(s));}"
    "document.addEventListener('mousedown',e=>report('down '+e.button+' '+e.clientX+' '+e.clientY+' "
    "'+e.detail));"
    "document.addEventListener('mouseup',e=>report('up '+e.button+' '+e.clientX+' '+e.clientY));"
    "document.addEventListener('keydown',e=>report('key '+e.key+' '+e.code));"
    "document.addEventListener('keyup',e=>report('keyup '+e.key+' '+e.code));"
    "document.addEventListener('wheel',e=>report('wheel '+e.deltaX+' '+e.deltaY));"
    "document.getElementById('t').addEventListener('input',e=>report('text '+e.target.value));"
    "</script></body></html>";

// Processes (not zombies) whose command line mentions `needle`.
std::vector<pid_t> processes_mentioning(const std::string& needle) {
    std::vector<pid_t> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string cmdline = zevo::testing::read_file(entry.path() / "cmdline");
        if (cmdline.find(needle) == std::string::npos)
            continue;
        const std::string stat = zevo::testing::read_file(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')
            continue;
        out.push_back(std::stoi(name));
    }
    return out;
}

// Live members of a process group.
std::size_t group_members(pid_t group) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = zevo::testing::read_file(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size())
            continue;
        std::istringstream fields(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0, pgrp = 0;
        fields >> state >> parent >> pgrp;
        if (pgrp == group && state != 'Z')
            ++count;
    }
    return count;
}

class Browser : public ::testing::Test {
protected:
    std::string profile_mention() const {
        return "--user-data-dir=" + runtime_.path().string() + "/zevo-web-";
    }

    // Waits for a picture of the page's full size (the browser's very first
    // one can come before the page is sized); on failure the status says why.
    static SharedImage full_picture(
        const WebWorker& worker,
        std::function<bool(const RgbaImage&)> ready = [](const RgbaImage&) { return true; }) {
        auto picture = zevo::testing::picture_where(worker, worker.key().width, worker.key().height,
                                                    std::move(ready), 40s);
        if (!picture) {
            // What the browser did send, for telling a page that never
            // painted from one that never arrived.
            const auto latest = worker.latest();
            const std::uint8_t* centre =
                latest && latest->width > 0 ? latest->pixel(latest->width / 2, latest->height / 2) : nullptr;
            ADD_FAILURE() << worker.state().status << "; " << worker.state().frames << " pictures, the last "
                          << (latest ? std::to_string(latest->width) + "x" + std::to_string(latest->height)
                                     : std::string("none"))
                          << (centre ? " with the centre " + std::to_string(centre[0]) + "," +
                                           std::to_string(centre[1]) + "," + std::to_string(centre[2])
                                     : std::string())
                          << "; page " << worker.state().url;
        }
        return picture;
    }

    zevo::testing::BrowserRuntime runtime_; // profile folders go into this test's own runtime folder
    zevo::testing::PageServer server_{
        {{"/colour", colour_page}, {"/clear", clear_page}, {"/input", input_page}}};
};

TEST_F(Browser, OpaquePageIsStreamedAndTheBrowserEndsWithItsWorker) {
    auto worker = spawn_webview({server_.url("/colour"), 320, 240, false});
    EXPECT_EQ(worker->state().status, status_starting);
    // The browser's first pictures can come before the page has painted, or
    // with only part of it painted (black elsewhere).
    constexpr std::pair<unsigned, unsigned> probes[] = {{5u, 5u}, {160u, 120u}, {315u, 235u}};
    const auto picture = full_picture(*worker, [&](const RgbaImage& p) {
        return std::ranges::all_of(probes, [&](auto point) {
            const std::uint8_t* q = p.pixel(point.first, point.second);
            return q[0] + q[1] + q[2] > 0;
        });
    });
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, 320u);
    ASSERT_EQ(picture->height, 240u);
    for (auto [x, y] : probes) {
        const std::uint8_t* p = picture->pixel(x, y);
        EXPECT_NEAR(p[0], 30, 6);
        EXPECT_NEAR(p[1], 144, 6);
        EXPECT_NEAR(p[2], 255, 6);
        EXPECT_EQ(p[3], 255);
    }
    const auto state = worker->state();
    EXPECT_EQ(state.status, status_live);
    EXPECT_TRUE(state.connected);
    EXPECT_GE(state.frames, 1u);
    EXPECT_EQ(state.url, server_.url("/colour"));

    const auto browsers = processes_mentioning(profile_mention());
    ASSERT_FALSE(browsers.empty());
    const pid_t group = getpgid(browsers.front());
    ASSERT_GT(group, 0);
    EXPECT_NE(group, getpgrp());

    worker.reset(); // joins the thread, which ends the browser
    // Its helper processes are killed with it; on a loaded machine they may
    // take a moment to be gone.
    EXPECT_TRUE(eventually([&] { return group_members(group) == 0u; }, 5s)) << group_members(group);
    EXPECT_TRUE(processes_mentioning(profile_mention()).empty());
    EXPECT_TRUE(std::filesystem::is_empty(runtime_.path())) << "the profile folder stays behind";
}

TEST_F(Browser, TransparentPageKeepsItsOwnAlphaAsStraightColours) {
    auto worker = spawn_webview({server_.url("/clear"), 320, 240, true});
    // The first pictures may come before the style that clears the page's
    // own background, or with it applied to some parts only (under the
    // half-transparent box the white can linger a picture longer); wait for
    // a picture cleared both beside and under the box and check that one.
    SharedImage picture;
    ASSERT_TRUE(eventually(
        [&] {
            auto p = worker->latest();
            if (p && p->width == 320 && p->height == 240 && p->pixel(300, 200)[3] == 0 &&
                p->pixel(50, 50)[3] < 255)
                picture = std::move(p);
            return picture != nullptr;
        },
        40s))
        << worker->state().status;
    const std::uint8_t* half = picture->pixel(50, 50);
    EXPECT_NEAR(half[3], 128, 2);
    EXPECT_NEAR(half[0], 100, 4);
    EXPECT_NEAR(half[1], 50, 4);
    EXPECT_NEAR(half[2], 200, 4);
    const std::uint8_t* solid = picture->pixel(150, 50);
    EXPECT_EQ(solid[3], 255);
    EXPECT_NEAR(solid[1], 200, 3);
}

// One browser start serves both: input first, then the browser's death.
TEST_F(Browser, InputReachesThePageUntilTheBrowserDies) {
    auto worker = spawn_webview({server_.url("/input"), 320, 240, false});
    ASSERT_NE(full_picture(*worker), nullptr);
    worker->send(web_input::Move{50, 40});
    worker->send(web_input::Button{0, true, 1, 50, 40});
    worker->send(web_input::Button{0, false, 1, 50, 40});
    EXPECT_TRUE(server_.wait_for_report("down 0 50 40 1", 10s));
    EXPECT_TRUE(server_.wait_for_report("up 0 50 40", 10s));
    // The click focused the text box.
    worker->send(web_input::Key{true, "a", "KeyA"});
    worker->send(web_input::Key{false, "a", "KeyA"});
    EXPECT_TRUE(server_.wait_for_report("key a KeyA", 10s));
    EXPECT_TRUE(server_.wait_for_report("keyup a KeyA", 10s));
    worker->send(web_input::Text{"hello"});
    EXPECT_TRUE(server_.wait_for_report("text hello", 10s));
    worker->send(web_input::Wheel{100, 150, 0, 120});
    EXPECT_TRUE(server_.wait_for_report("wheel 0 120", 10s));

    // The browser crashes: the session's error shows, the last picture stays
    // and the profile folder goes.
    const auto browsers = processes_mentioning(profile_mention());
    ASSERT_FALSE(browsers.empty());
    kill(getpgid(browsers.front()), SIGKILL); // the group leader: the main browser process
    ASSERT_TRUE(eventually([&] { return !worker->state().connected; }, 10s)) << worker->state().status;
    EXPECT_TRUE(worker->state().status.starts_with("debugger connection lost: ")) << worker->state().status;
    EXPECT_NE(worker->latest(), nullptr);
    EXPECT_TRUE(eventually([&] { return std::filesystem::is_empty(runtime_.path()); }, 10s));
}

TEST_F(Browser, BrowserDiesWhenItsOwnerIsKilled) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string url = server_.url("/colour");
    std::string program = ZEVO_WEB_OWNER;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t owner = 0;
    ASSERT_EQ(posix_spawn(&owner, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    pollfd ready{out[0], POLLIN, 0};
    char line[8] = {};
    const bool live = poll(&ready, 1, 60'000) == 1 && read(out[0], line, 4) == 4;
    close(out[0]);
    const auto browsers = processes_mentioning(profile_mention());
    const pid_t group = browsers.empty() ? -1 : getpgid(browsers.front());
    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
    ASSERT_TRUE(live) << "the owner's page never went live";
    ASSERT_GT(group, 0);
    EXPECT_TRUE(eventually([&] { return group_members(group) == 0; }, 15s))
        << group_members(group) << " browser processes outlived their owner";
}

} // namespace
} // namespace zevo::cdp
