// A destination that takes the connection and then never reads nor
// answers: the system completes the connection on 127.0.0.1, nobody ever
// accepts it. A stream's sender to it stalls as it would on a dead peer.
#pragma once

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

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace zevo::testing
