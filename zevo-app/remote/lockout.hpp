// The wrong-token lock-out: ten wrong tokens from one address within a
// minute of the first lock that address out until the minute is over.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zevo::remote {

struct WrongTokenEntry {
    std::chrono::steady_clock::time_point first;
    std::uint32_t count = 0;
};

class WrongTokenLog {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds window{60};
    static constexpr std::uint32_t limit = 10;
    // Most addresses remembered. When a new one arrives at the limit the
    // oldest entry goes, so flooding from many addresses cannot wipe the
    // count of the one that is guessing.
    static constexpr std::size_t capacity = 1024;

    // Whether the peer is locked out now; drops its entry once its window
    // is over.
    bool locked_out(const std::string& peer, Clock::time_point now);
    void note_wrong(const std::string& peer, Clock::time_point now);
    void note_good(const std::string& peer);

    std::size_t size() const;
    bool contains(const std::string& peer) const;

private:
    void make_room(Clock::time_point now);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, WrongTokenEntry> entries_;
};

} // namespace zevo::remote
