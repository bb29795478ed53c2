/*
 * Runs nginx as a child process on a configuration that the constructor writes once, with the port
 * and folder fixed for the object's life. start() and kill() can therefore alternate on the same
 * address, and the folder outlives each child until the destructor removes it.
 */
#include "testing/rtmp_server.hpp"

#include <fstream>
#include <unistd.h>

namespace zevo::testing {

RtmpServer::RtmpServer() {
    char tmpl[] = "/tmp/zevo-rtmp-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    port_ = free_port();
    std::ofstream conf(dir_ / "nginx.conf");
    // With neither a daemon nor a master process, the pid that spawn_child returns is the server
    // itself, which kill() must end.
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
    // The child goes first, since it writes its log and recordings into the folder.
    kill();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool RtmpServer::start() {
    if (pid_ > 0)
        return true;
    pid_ = spawn_child({"nginx", "-p", dir_.string(), "-e", (dir_ / "error.log").string(), "-c",
                        (dir_ / "nginx.conf").string()});
    return wait_until_ready(
        pid_, [this] { return tcp_port_open(port_); }, std::chrono::seconds(5),
        std::chrono::milliseconds(50));
}

void RtmpServer::kill() {
    if (pid_ <= 0)
        return;
    end_child(pid_, std::chrono::milliseconds(0)); // killed hard: tests rely on a dead peer
    pid_ = -1;
}

} // namespace zevo::testing
