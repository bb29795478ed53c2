// A stream destination that takes the connection and then never reads nor
// answers: the system completes the connection whether or not the test
// accepts it.
#pragma once

#include <chrono>
#include <string>

namespace zevo::testing {

class StalledPeer {
public:
    StalledPeer();
    ~StalledPeer();
    StalledPeer(const StalledPeer&) = delete;
    StalledPeer& operator=(const StalledPeer&) = delete;

    std::string url() const { return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live"; }
    bool listening() const { return port_ != 0; }
    // Waits up to `limit` for a client and accepts it (the connection is
    // kept open and never read); false when none came.
    bool accept_within(std::chrono::milliseconds limit);

private:
    int fd_ = -1;
    int port_ = 0;
    int accepted_ = -1;
};

} // namespace zevo::testing
