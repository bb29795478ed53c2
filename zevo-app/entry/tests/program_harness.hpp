// Test support for running the real program and its check tools: folders of
// the test's own, processes started with an argument vector and bounded
// waits, the main window on the test display, and a network of its own so
// the program's servers and outside requests stay on this test.
#pragma once

#include "testing/files.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

// The display connection as Xlib declares it; Xlib's macros stay out of
// the tests that do not draw.
struct _XDisplay;

namespace zevo::testing::program {

using XWindow = unsigned long;

namespace fs = std::filesystem;

// The program-data, settings and temporary folders a run uses.
struct Folders {
    TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path app_data = dir.path() / "appdata";
    fs::path temp = dir.path() / "temp";

    Folders();
    // The test's environment with those folders in place of the user's.
    std::vector<std::string> environment(bool multi = false) const;
    fs::path settings_dir() const { return app_data / "Zevox2"; }
    std::string log() const { return read_file(settings_dir() / "logs" / "zevo.log"); }
};

// Starts `program` with `args`; its standard output and error go to
// `output` when one is given.
pid_t start(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env,
            const std::optional<fs::path>& output = std::nullopt);

// The exit code (128 + signal for a killed process), or nothing when the
// process still runs after `limit`.
std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds limit);

// Waits up to `limit`, then kills the process; -1 when it had to be killed.
int finish(pid_t pid, std::chrono::milliseconds limit);

// Runs to the end (at most `limit`); the exit code and what it printed.
struct Ran {
    int code = -1;
    std::string output;
};
Ran run(const std::string& program, const std::vector<std::string>& args, const Folders& folders,
        std::chrono::milliseconds limit = std::chrono::seconds(60));

// The top-level window titled "Zevo Studio", waited for up to `limit`.
std::optional<XWindow> wait_window(_XDisplay* display, std::chrono::milliseconds limit);

// Asks the window to close, as a window manager's close button does.
void request_close(_XDisplay* display, XWindow window);

// Minimises the window the way a window manager does when the user asks:
// unmaps it and marks it iconic in WM_STATE. From here on the root window's
// structure events reach this connection.
void iconify(_XDisplay* display, XWindow window);

// What the display saw after iconify(), waited for up to `limit`: the
// window mapped again, and a request to the window manager to activate it
// (_NET_ACTIVE_WINDOW for that window). The test display runs no window
// manager, so these requests are all there is to see.
struct Restored {
    bool mapped = false;
    bool activation_requested = false;
};
Restored wait_restored(_XDisplay* display, XWindow window, std::chrono::milliseconds limit);

// The program running on the test display until the test closes its window
// (or the object goes, which kills it).
class Running {
public:
    explicit Running(const Folders& folders, std::chrono::milliseconds limit = std::chrono::seconds(90));
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // The window appeared in time.
    bool up() const { return display_ != nullptr && window_.has_value(); }
    _XDisplay* display() const { return display_; }
    XWindow window() const { return *window_; }
    bool still_running();
    // Closes the window as a user does; the exit code, -1 when it hung.
    int close();
    // Only asks the window to close.
    void ask_close();
    // Asks again once a second until the program ends (a close that is held
    // back for confirmation passes when repeated); the exit code, -1 when it
    // hung.
    int close_insisting();
    // Sends the program `signal`, as a service manager or a terminal does.
    void send(int signal);
    // Waits up to `limit` for the program to end by itself; the exit code,
    // -1 when it hung (it is killed then).
    int wait_end(std::chrono::milliseconds limit);

private:
    _XDisplay* display_ = nullptr;
    pid_t pid_ = -1;
    std::optional<XWindow> window_;
    std::optional<int> exit_code_;
};

// Moves this process (and what it starts from now on) into a network of its
// own with only the loopback interface up. False when the system refuses.
bool isolate_network();

// Polls `probe` until it is true or `limit` has passed.
template <typename Probe> bool eventually(Probe probe, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (probe())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace zevo::testing::program
