/*
 * Runs nginx with its RTMP module as a child process for tests, on a loopback port picked by the
 * kernel, and offers helpers that find a port or run a program and collect its output.
 * Constructing the server only prepares a scratch directory and a configuration. start() launches
 * the process and polls until the port accepts, and kill() ends and reaps it. Directory and port
 * outlast a kill(), so a later start() comes back at the same address.
 */
#include "rtmp_server.hpp"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zevo::testing {

// The address is zeroed, so bind() sees port 0 and the kernel picks a port, which getsockname()
// reads back.
int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

namespace {
int spawn(const std::vector<std::string>& argv, int out_fd) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execvp() finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int null_fd = ::open("/dev/null", O_WRONLY);
        ::dup2(out_fd >= 0 ? out_fd : null_fd, 1);
        ::dup2(null_fd, 2);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

bool port_open(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}
} // namespace

std::string run_capture(const std::vector<std::string>& argv) {
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return {};
    int pid = spawn(argv, pipefd[1]);
    ::close(pipefd[1]);
    // The parent has closed its own write end by now; with it open, read() would never see the end
    // of the output.
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

RtmpServer::RtmpServer() {
    // mkdtemp() writes the final name into this array, so it can't be a string literal.
    char tmpl[] = "/tmp/zevo-rtmp-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    port_ = free_port();
    std::ofstream conf(dir_ / "nginx.conf");
    conf << "load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;\n"
         << "daemon off;\nmaster_process off;\n"
         << "pid " << (dir_ / "nginx.pid").string() << ";\n"
         << "error_log " << (dir_ / "error.log").string() << " info;\n"
         << "events { worker_connections 64; }\n"
         << "rtmp { server { listen 127.0.0.1:" << port_ << "; chunk_size 4096;\n"
         << "  application live { live on; record all; record_path " << dir_.string()
         << "; record_unique off; }\n"
         << "  application solo { live on; } } }\n";
}

RtmpServer::~RtmpServer() {
    kill();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool RtmpServer::start() {
    if (pid_ > 0)
        return true;
    pid_ = spawn({"nginx", "-p", dir_.string(), "-e", (dir_ / "error.log").string(), "-c",
                  (dir_ / "nginx.conf").string()},
                 -1);
    // 100 rounds with 50 ms pauses give nginx about 5 seconds.
    for (int i = 0; i < 100; ++i) {
        if (port_open(port_))
            return true;
        int status = 0;
        // An nginx that exits early is reaped here, and its pid forgotten so that kill() won't
        // signal it.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void RtmpServer::kill() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace zevo::testing
