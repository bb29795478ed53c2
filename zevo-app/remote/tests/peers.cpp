/*
 * Gives the tests two ways to reach a server on loopback. One runs the curl program, collects its
 * output through a pipe and splits it into status, head and body. The other works on a bare
 * socket, so that a test can send broken or unfinished requests, choose the source address and
 * hold the connection open. Failures are reported in the returned values and not as exceptions,
 * for the calling test to judge.
 */
#include "zevo-app/remote/tests/peers.hpp"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is handed on so that curl runs with the test's
// own environment.
extern char** environ;

namespace zevo::remote::testing {

HttpAnswer curl(std::uint16_t port, const std::string& target, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"curl", "-s", "-i", "--max-time", "5"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("http://127.0.0.1:" + std::to_string(port) + target);
    // The pointers lead into the strings of argv, so argv must not change from here on. The list
    // has to end with a null pointer.
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    HttpAnswer out;
    int fds[2];
    if (::pipe(fds) != 0)
        return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "curl", &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string all;
    std::array<char, 65536> buf{};
    // The parent's write end is closed by now, so read returns 0 once curl has ended; otherwise
    // the loop would wait for ever. Reading comes before waitpid because curl would block on a
    // full pipe with a large answer.
    while (rc == 0) {
        const ssize_t n = ::read(fds[0], buf.data(), buf.size());
        if (n > 0)
            all.append(buf.data(), static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR))
            break;
    }
    ::close(fds[0]);
    if (rc != 0)
        return out;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A curl that was ended by a signal has no exit code and yields -1.
    out.curl_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::size_t end = all.find("\r\n\r\n");
    if (end == std::string::npos) {
        out.head = all;
        return out;
    }
    out.head = all.substr(0, end + 4);
    out.body = all.substr(end + 4);
    // In "HTTP/1.1 404 Not Found" the code starts at offset 9 and is three digits long.
    if (out.head.size() > 12)
        out.status = std::stoi(out.head.substr(9, 3));
    return out;
}

int connect_loopback(std::uint16_t port, const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The port is picked at connect, so that many connections from one
    // address do not run out of them.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // inet_pton returns 1 for a valid address and 0 for bad text. The source port stays 0, which
    // leaves its choice to the system.
    if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
        ::close(fd);
        return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string raw_exchange(std::uint16_t port, const std::string& bytes, bool close_send,
                         std::chrono::milliseconds wait, const std::string& from) {
    const int fd = connect_loopback(port, from);
    // This text differs from the empty string, so a test that expects no answer does not pass
    // because the connection failed.
    if (fd < 0)
        return "<no connection>";
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The server may close before it has read everything. MSG_NOSIGNAL turns the signal that
        // would end the test program into an error, and whatever was answered is still read below.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    if (close_send)
        ::shutdown(fd, SHUT_WR);
    std::string out;
    // One deadline covers all reads, so a server that sends piece by piece cannot stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::array<char, 4096> buf{};
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
        if (n <= 0)
            break;
        out.append(buf.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

} // namespace zevo::remote::testing
