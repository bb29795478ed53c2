/*
 * Runs the program as a child process inside a test's own folders and watches it from outside,
 * through its exit status, its output file and its X11 window. Waits are bounded by polling
 * against the steady clock. A child can be reaped only once, so wait_exit and finish use up the
 * pid when they return a code, and Running keeps that code in exit_code_ for later calls. Running
 * builds on the free functions: it starts the process, waits for the window, then closes it by X
 * message or by signal.
 */
#include "zevo-app/entry/tests/program_harness.hpp"

#include "testing/child_process.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string_view>

#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zevo::testing::program {

using namespace std::chrono_literals;

// The paths come from the member initialisers in the header, which need dir to be declared before
// them; only the directories are made here.
Folders::Folders() {
    fs::create_directories(data);
    fs::create_directories(app_data);
    fs::create_directories(temp);
}

std::vector<std::string> Folders::environment(bool multi) const {
    // Everything that chooses a file the program uses comes from the test.
    constexpr std::string_view replaced[] = {
        "PROGRAMDATA=",     "APPDATA=",          "TMPDIR=",         "ZEVO_MULTI=",
        "ZEVO_FRAME_PATH=", "XDG_PICTURES_DIR=", "XDG_VIDEOS_DIR=", "LP_NUM_THREADS="};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // The names carry their "=", so a variable that merely begins the same is kept. Inherited
        // copies are dropped first because a name listed twice would leave the choice to whoever
        // reads it.
        const std::string_view entry(*e);
        bool keep = true;
        for (std::string_view name : replaced)
            keep = keep && !entry.starts_with(name);
        if (keep)
            env.emplace_back(entry);
    }
    env.push_back("PROGRAMDATA=" + data.string());
    env.push_back("APPDATA=" + app_data.string());
    env.push_back("TMPDIR=" + temp.string());
    env.push_back("XDG_PICTURES_DIR=" + (dir.path() / "Pictures").string());
    env.push_back("XDG_VIDEOS_DIR=" + (dir.path() / "Videos").string());
    // The window draws in software on one thread: the renderer's workers
    // would only crowd the cores the program shares with other tests.
    env.emplace_back("LP_NUM_THREADS=0");
    if (multi)
        env.emplace_back("ZEVO_MULTI=1");
    return env;
}

pid_t start(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env,
            const std::optional<fs::path>& output) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = testing::spawn_program(argv, env, output);
    EXPECT_GT(pid, 0) << program;
    return pid;
}

// The status is checked before the clock, so a limit of 0ms still makes one check. A process
// killed by SIGKILL (9) gives 137.
std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
}

int finish(pid_t pid, std::chrono::milliseconds limit) {
    if (const auto code = wait_exit(pid, limit))
        return *code;
    // The blocking wait after the kill reaps the child, so no zombie stays behind. -1 cannot be
    // mistaken for a result of wait_exit, which is never negative.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

Ran run(const std::string& program, const std::vector<std::string>& args, const Folders& folders,
        std::chrono::milliseconds limit) {
    // Numbering the files keeps a later run in the same folders from overwriting earlier output.
    static int counter = 0;
    const fs::path output = folders.dir.path() / ("output-" + std::to_string(counter++) + ".txt");
    const pid_t pid = start(program, args, folders.environment(), output);
    Ran ran;
    ran.code = finish(pid, limit);
    ran.output = read_file(output);
    return ran;
}

namespace {

// Looks only at direct children of the root window, where a top-level window sits when no window
// manager puts it in a frame. The child list and each name belong to Xlib and are released with
// XFree.
std::optional<Window> find_window(Display* d, const std::string& title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &up, &children, &count) == 0)
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

std::optional<XWindow> wait_window(Display* display, std::chrono::milliseconds limit) {
    std::optional<XWindow> window;
    eventually([&] { return (window = find_window(display, "Zevo Studio")).has_value(); }, limit);
    return window;
}

void request_close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The flush matters because Xlib would otherwise hold the request in its buffer.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void iconify(Display* display, XWindow window) {
    // Selected before the unmapping, so that no later mapping can be missed by wait_restored,
    // which reads these events from the same connection.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    // Xlib takes 32-bit property items as an array of long, even where long has 64 bits.
    const long state[2] = {IconicState, None};
    XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    XUnmapWindow(display, window);
    XSync(display, False);
    eventually(
        [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(display, window, &attributes) != 0 &&
                   attributes.map_state == IsUnmapped;
        },
        5s);
    // Events of the minimising itself are not what is waited for later.
    XSync(display, True);
}

Restored wait_restored(Display* display, XWindow window, std::chrono::milliseconds limit) {
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Restored seen;
    eventually(
        [&] {
            // XNextEvent blocks on an empty queue, so it is called only while events are pending.
            // The flags add up across polls: the two events may come in either order, and a
            // timeout returns what was seen so far.
            while (XPending(display) > 0) {
                XEvent event{};
                XNextEvent(display, &event);
                if (event.type == MapNotify && event.xmap.window == window)
                    seen.mapped = true;
                if (event.type == ClientMessage && event.xclient.message_type == active &&
                    event.xclient.window == window)
                    seen.activation_requested = true;
            }
            return seen.mapped && seen.activation_requested;
        },
        limit);
    return seen;
}

// Without a display nothing is started and up() stays false. The error handler applies to the
// whole test process and replaces Xlib's default one, which would end it.
Running::Running(const Folders& folders, std::chrono::milliseconds limit) : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr)
        return;
    // The window goes when the program ends, perhaps just before a request
    // the test sends it; that is no failure of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    pid_ = start(ZEVO_APP, {}, folders.environment());
    window_ = wait_window(display_, limit);
}

Running::~Running() {
    // A stored exit code means the pid is already reaped and may belong to another process, so it
    // must not be killed. Otherwise 0ms gives one check, then the kill.
    if (pid_ > 0 && !exit_code_)
        finish(pid_, 0ms);
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

bool Running::still_running() {
    if (!exit_code_)
        exit_code_ = wait_exit(pid_, 0ms);
    return !exit_code_;
}

void Running::ask_close() {
    request_close(display_, *window_);
}

int Running::close_insisting() {
    // Up to 30 requests, each followed by a wait of at most one second. close() then returns the
    // stored code, or asks a last time and kills the program after 30 more seconds.
    for (int i = 0; i < 30 && still_running(); ++i) {
        request_close(display_, *window_);
        exit_code_ = wait_exit(pid_, 1s);
    }
    return close();
}

void Running::send(int signal) {
    kill(pid_, signal);
}

int Running::wait_end(std::chrono::milliseconds limit) {
    if (!still_running())
        return *exit_code_;
    exit_code_ = finish(pid_, limit);
    return *exit_code_;
}

int Running::close() {
    if (!still_running())
        return *exit_code_;
    request_close(display_, *window_);
    exit_code_ = finish(pid_, 30s);
    return *exit_code_;
}

bool isolate_network() {
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // IFF_UP is added to the flags just read, so the others keep their values; if reading failed,
    // nothing is written back.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return up;
}

} // namespace zevo::testing::program
