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
    // entry with the oldest first attempt among those not locked out goes; a
    // locked-out entry stays until its lock-out ends, so flooding from many
    // addresses cannot wipe the count of the one that is guessing.
    static constexpr std::size_t capacity = 1024;

    // Whether the peer is locked out now; drops its entry once its window
    // is over. An address without an entry counts as locked out while every
    // place is held by a locked-out address: there is no room to count its
    // guesses.
    bool locked_out(const std::string& peer, Clock::time_point now);
    // Counts a wrong token; false when the peer could not be given an entry
    // (every place is held by a locked-out address).
    bool note_wrong(const std::string& peer, Clock::time_point now);
    void note_good(const std::string& peer);

    std::size_t size() const;
    bool contains(const std::string& peer) const;

private:
    // Drops the entries whose window is over; whether a place is free or
    // held by an address that is not locked out.
    bool has_room(Clock::time_point now);
    // Frees a place for a new address; false when none can be freed.
    bool make_room(Clock::time_point now);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, WrongTokenEntry> entries_;
};

} // namespace zevo::remote
