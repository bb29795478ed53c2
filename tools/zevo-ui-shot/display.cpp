/*
 * Provides an X display by keeping the one already in the environment or by starting Xvfb as a
 * child process. The child reports its display number through a pipe, and that number goes into
 * DISPLAY for whatever connects later. The Display object owns the child and ends it when
 * destroyed, so it has to outlive the users of the display.
 */
#include "tools/zevo-ui-shot/display.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace zevo::ui_shot {

namespace {

// Limits each wait for a byte, not the whole start.
constexpr int start_timeout_ms = 10000;

// The display number Xvfb writes to the descriptor once it listens.
std::expected<std::string, std::string> read_display_number(int fd) {
    std::string number;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, start_timeout_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::unexpected("Xvfb did not start in time");
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // The newline ends the number. End of file also stops the loop, and with nothing read
        // before it the start counts as failed.
        if (n <= 0 || c == '\n')
            break;
        number.push_back(c);
    }
    if (number.empty())
        return std::unexpected("Xvfb did not start");
    return number;
}

} // namespace

std::expected<Display, std::string> Display::open() {
    Display display;
    const char* current = std::getenv("DISPLAY");
    if (current != nullptr && *current != '\0')
        return display;
    int fds[2];
    if (pipe(fds) != 0)
        return std::unexpected("no pipe for Xvfb");
    const std::string fd_text = std::to_string(fds[1]);
    std::string arguments[] = {"Xvfb", "-displayfd",   fd_text,     "-screen",
                               "0",    "1920x1080x24", "-nolisten", "tcp"};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    arguments[3].data(), arguments[4].data(), arguments[5].data(),
                    arguments[6].data(), arguments[7].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps the write end, whose number it gets after -displayfd, and drops the read end
    // it has no use for.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held its own copy of the write end, a child that exited early would never
    // show up as end of file, and the read would wait for the timeout.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return std::unexpected("cannot start Xvfb");
    }
    // Stored before the number is read, so that a failed start returns through the destructor,
    // which stops the child.
    display.server_pid_ = pid;
    auto number = read_display_number(fds[0]);
    close(fds[0]);
    if (!number)
        return std::unexpected(number.error());
    setenv("DISPLAY", (":" + *number).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return display;
}

// The source is left with -1, so only one object ends the server.
Display::Display(Display&& other) noexcept : server_pid_(std::exchange(other.server_pid_, -1)) {}

Display::~Display() {
    if (server_pid_ <= 0)
        return;
    kill(server_pid_, SIGTERM);
    int status = 0;
    // Reaps the child so that it does not stay behind as a zombie.
    waitpid(server_pid_, &status, 0);
}

} // namespace zevo::ui_shot
