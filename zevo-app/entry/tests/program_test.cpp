// The program itself on the test display: start-up, the single-instance
// hand-over, closing the window, and the install and uninstall modes.
#include "testing/files.hpp"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Folders {
    zevo::testing::TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path app_data = dir.path() / "appdata";
    fs::path temp = dir.path() / "temp";
    Folders() {
        fs::create_directories(data);
        fs::create_directories(app_data);
        fs::create_directories(temp);
    }
    std::vector<std::string> environment(bool multi = false) const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view entry(*e);
            if (!entry.starts_with("PROGRAMDATA=") && !entry.starts_with("APPDATA=") &&
                !entry.starts_with("TMPDIR=") && !entry.starts_with("ZEVO_MULTI=")) {
                env.emplace_back(entry);
            }
        }
        env.push_back("PROGRAMDATA=" + data.string());
        env.push_back("APPDATA=" + app_data.string());
        env.push_back("TMPDIR=" + temp.string());
        if (multi) {
            env.emplace_back("ZEVO_MULTI=1");
        }
        return env;
    }
    std::string log() const { return zevo::testing::read_file(app_data / "Zevox2" / "logs" / "zevo.log"); }
};

pid_t start(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env) {
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    return pid;
}

// The exit code, or nothing when the process still runs after `limit`.
std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

int run(const std::vector<std::string>& args, const Folders& folders) {
    const pid_t pid = start(ZEVO_APP, args, folders.environment());
    const auto code = wait_exit(pid, 60s);
    if (!code) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return *code;
}

std::optional<Window> find_window(Display* d, Window parent, const std::string& title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, parent, &root, &up, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
            if (title == name) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::optional<Window> wait_window(Display* d, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (auto w = find_window(d, DefaultRootWindow(d), "Zevo Studio")) {
            return w;
        }
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

TEST(Program, StartsOnceAndClosesWithItsWindow) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "run the tests under xvfb-run";
    Folders folders;
    const pid_t first = start(ZEVO_APP, {}, folders.environment());
    const auto window = wait_window(display, 90s);
    ASSERT_TRUE(window) << "no window titled Zevo Studio";
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, *window, &attributes);
    EXPECT_EQ(attributes.width, 1600);
    EXPECT_EQ(attributes.height, 1000);
    EXPECT_NE(folders.log().find("log: Zevo Studio 0.3.1 started"), std::string::npos) << folders.log();

    // A second instance hands over and ends; the first one stays.
    EXPECT_EQ(run({}, folders), 0);
    EXPECT_FALSE(wait_exit(first, 500ms));

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, *window, False, NoEventMask, &event);
    XFlush(display);
    const auto code = wait_exit(first, 60s);
    if (!code) {
        kill(first, SIGKILL);
        waitpid(first, nullptr, 0);
    }
    EXPECT_EQ(code, 0);
    XCloseDisplay(display);
}

TEST(Program, InstallAndUninstallModes) {
    Folders folders;
    const auto registry = folders.data / "Zevox" / "registry.json";
    EXPECT_EQ(run({"--uninstall", "--install"}, folders), 0);
    EXPECT_NE(zevo::testing::read_file(registry).find("libzevo_mf.so"), std::string::npos);
    EXPECT_TRUE(fs::exists(folders.data / "Zevox" / "lib" / "libzevo_mf.so"));
    EXPECT_EQ(run({"--uninstall"}, folders), 0);
    EXPECT_EQ(zevo::testing::read_file(registry).find("libzevo_mf.so"), std::string::npos);
    const std::string log = folders.log();
    EXPECT_NE(log.find("install: elevated install requested"), std::string::npos) << log;
    EXPECT_NE(log.find("install: backend registered successfully"), std::string::npos) << log;
    EXPECT_NE(log.find("install: backend unregistered successfully"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(folders.temp / "zevo-install-error.txt"));
}

} // namespace
