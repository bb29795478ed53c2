/*
 * Starts, polls and ends child processes, and probes the loopback ports and Unix sockets they
 * serve. A process id from either spawn function belongs to the caller until it is reaped, by
 * wait_until_ready when the child exits early or by end_child otherwise. run_capture does the
 * whole round itself, with spawn_child writing into a pipe.
 */
#include "testing/child_process.hpp"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zevo::testing {

int spawn_child(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out_fd) {
    // These pointers borrow the strings of argv, which must stay unchanged until the exec.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The environment is built before the fork too: the child only calls
    // async-signal-safe functions (putenv may allocate, and another thread
    // may hold the allocator's lock at the fork).
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        // The name keeps its '=', so a given "HOME=/tmp/x" replaces the inherited "HOME=/root" but
        // leaves "HOMEDIR=/x" alone.
        const auto name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& given : env)
            replaced = replaced || given.starts_with(name);
        if (!replaced)
            entries.emplace_back(entry);
    }
    entries.insert(entries.end(), env.begin(), env.end());
    // Filled only once entries is complete, since growing that vector could move the strings these
    // pointers refer to.
    std::vector<char*> envp;
    for (auto& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // A program that cannot be executed still gives a positive pid here; its child ends with
    // status 127. _exit skips the exit handlers and stdio buffers copied from the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        ::dup2(out_fd >= 0 ? out_fd : null_fd, 1);
        ::dup2(null_fd, 2);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

int spawn_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::optional<std::filesystem::path>& output) {
    std::vector<std::string> argv_text = argv;
    std::vector<char*> args;
    for (auto& a : argv_text)
        args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> env_text = env;
    std::vector<char*> envp;
    for (auto& e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        // Descriptor 2 becomes a duplicate of 1, so both streams share one file offset and do not
        // overwrite each other.
        posix_spawn_file_actions_addopen(&actions, 1, output->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] must be a path, whereas spawn_child's execvpe
    // also takes a bare name.
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

bool wait_until_ready(int& pid, const std::function<bool()>& ready, std::chrono::milliseconds limit,
                      std::chrono::milliseconds step) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Asked before the time is checked, so a limit of zero still polls once.
        if (ready())
            return true;
        int status = 0;
        // Clearing pid makes a later end_child return at once instead of signalling a number the
        // system may have reused.
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(step);
    }
}

void end_child(int pid, std::chrono::milliseconds grace) {
    // To kill(), 0 means the caller's own process group and -1 every process it may signal.
    if (pid <= 0)
        return;
    int status = 0;
    if (grace.count() > 0) {
        ::kill(pid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + grace;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

std::string run_capture(const std::vector<std::string>& argv) {
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return {};
    // The parent closes its own write end next; while that stayed open, read would never report
    // the end of the output.
    const int pid = spawn_child(argv, {}, pipefd[1]);
    ::close(pipefd[1]);
    std::string out;
    char buf[4096];
    // Drained before waitpid, because a child that fills the pipe blocks until someone reads.
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return out;
}

bool tcp_port_open(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port, which getsockname then reads back.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool unix_socket_answers(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    // Connecting tells a live listener from a socket file left behind, which refuses.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace zevo::testing
