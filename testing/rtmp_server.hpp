// Test peer: nginx with the RTMP module on a free loopback port, recording
// every published stream as FLV into its own folder; killed on destruction.
#pragma once

#include <filesystem>
#include <string>

#include "testing/child_process.hpp"

namespace zevo::testing {

class RtmpServer {
public:
    RtmpServer();
    ~RtmpServer();
    bool start(); // (re)starts on the same port
    void kill();
    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    // "live" records every stream; "solo" records nothing.
    std::string url(const std::string& app = "live") const {
        return "rtmp://127.0.0.1:" + std::to_string(port_) + "/" + app;
    }
    std::filesystem::path recording(const std::string& key) const { return dir_ / (key + ".flv"); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    int port_ = 0;
    int pid_ = -1;
};

} // namespace zevo::testing
