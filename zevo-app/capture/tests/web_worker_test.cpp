// The worker's life without a real browser: refused addresses, missing or
// unusable browsers, and a browser that never answers being dropped.
#include <gtest/gtest.h>

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/capture/web.hpp"

#include <fstream>
#include <thread>
#include <unistd.h>

namespace zevo::cdp {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls every 5 ms until the status leaves status_starting, for at most 5 s. On a timeout it
// returns the state as it is, so a stuck worker shows up as a wrong status in the caller's
// comparison instead of hanging the test.
WebState settled_state(const WebWorker& worker) {
    const auto deadline = Clock::now() + 5s;
    while (worker.state().status == status_starting && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return worker.state();
}

// Reads the state letter that follows the program name in the stat text. The name stands in
// parentheses and may itself hold a ')', so the last one is searched for: in "12 (sleep) S 1" it
// is at index 9 and the letter at 11. A zombie (Z) counts as not running, and so does text without
// a ')'.
bool running(pid_t pid) {
    const std::string stat = testing::read_file("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

class Worker : public ::testing::Test {
protected:
    void SetUp() override { env_.set("PROGRAMDATA", runtime_.path().string()); }

    // Members are destroyed in reverse order, so env_ goes before the folder that its value names.
    testing::TempDir runtime_;
    testing::TempDir tools_;
    testing::ScopedEnv env_;
};

TEST_F(Worker, StartFailuresEndInAStatusAndLeaveNoProfileFolder) {
    const auto not_a_program = tools_.file("chromium");
    // The file is created without execute permission, so it exists but cannot be started. The
    // temporary stream closes at the end of the statement.
    std::ofstream(not_a_program) << "not a program";
    struct Case {
        std::string url;
        std::vector<std::filesystem::path> browsers;
        std::string status;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1/",
         {"/nonexistent/chromium", "/nonexistent/chrome"},
         std::string(status_no_browser)},
        {"http://127.0.0.1:1/", {}, std::string(status_no_browser)},
        {"http://127.0.0.1:1/",
         {"/nonexistent/chromium", not_a_program},
         "Could not start the browser: Permission denied"},
        // The address is checked before anything is started.
        {"--remote-allow-origins=*",
         {"/bin/true"},
         "Only http, https and file addresses can be shown as web pages."},
        {"javascript:alert(1)",
         {"/bin/true"},
         "Only http, https and file addresses can be shown as web pages."},
    };
    for (const auto& c : cases) {
        auto worker = spawn_webview({c.url, 320, 240, false}, c.browsers);
        const auto state = settled_state(*worker);
        EXPECT_EQ(state.status, c.status) << c.url;
        EXPECT_FALSE(state.connected);
        EXPECT_EQ(state.url, c.url);
        EXPECT_EQ(worker->latest(), nullptr);
        // The worker has to be gone before the folder is examined, because its thread deletes the
        // profile as it ends.
        worker.reset();
        EXPECT_TRUE(std::filesystem::is_empty(runtime_.path())) << c.status;
    }
}

TEST_F(Worker, DroppingItWhileTheBrowserStartsKillsTheBrowserAtOnce) {
    // A "browser" that never opens its debugger.
    const auto browser = tools_.file("silent-browser");
    const auto pid_file = tools_.file("pid");
    // exec keeps the process id, so the number that the shell writes as $$ is also that of the
    // sleep.
    std::ofstream(browser) << "#!/bin/sh\necho $$ > '" << pid_file.string() << "'\nexec sleep 60\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);

    auto worker = spawn_webview({"http://127.0.0.1:1/", 320, 240, false}, {browser});
    const auto deadline = Clock::now() + 10s;
    while (testing::read_file(pid_file).empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    const std::string pid_text = testing::read_file(pid_file);
    ASSERT_FALSE(pid_text.empty()) << worker->state().status;
    const pid_t pid = std::stoi(pid_text);
    EXPECT_TRUE(running(pid));
    std::this_thread::sleep_for(300ms); // a few attempts of the debugger wait
    EXPECT_EQ(worker->state().status, status_starting);
    const auto shared = worker->shared(); // a reader that outlives the handle

    const auto dropped = Clock::now();
    worker.reset();
    // Far less than the 60 s sleep, so a worker that waited for the browser to end by itself would
    // fail here.
    EXPECT_LT(Clock::now() - dropped, 1s);
    EXPECT_FALSE(running(pid));
    EXPECT_TRUE(std::filesystem::is_empty(runtime_.path()));
    EXPECT_EQ(shared->state().status, status_starting) << "a stopped worker shows no error";
}

} // namespace
} // namespace zevo::cdp
