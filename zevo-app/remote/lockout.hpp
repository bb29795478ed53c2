// The wrong-token lock-out: ten wrong tokens from one address within a
// minute of the first lock that address out until the minute is over. Only
// the guessing address is locked out: a right token from any other address
// is always answered, however full the table is.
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
    // Wrong tokens a second, all together, from addresses that find no place
    // because every place is held by a locked-out address; past them such a
    // guess is answered as a locked-out one.
    static constexpr std::uint32_t unplaced_per_second = 10;

    // Whether the peer's own address is locked out now; drops its entry once
    // its window is over. An address without an entry is never locked out.
    bool locked_out(const std::string& peer, Clock::time_point now);
    // Counts a wrong token. False when the peer has no entry and could not be
    // given one, and the wrong tokens of such addresses have used up this
    // second's share.
    bool note_wrong(const std::string& peer, Clock::time_point now);
    void note_good(const std::string& peer);

    std::size_t size() const;
    bool contains(const std::string& peer) const;

private:
    // Frees a place for a new address; false when every place is held by a
    // locked-out address.
    bool make_room(Clock::time_point now);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, WrongTokenEntry> entries_;
    // While the table is full of locked-out addresses, no place frees up
    // before this: the earliest of their windows ends.
    Clock::time_point full_until_{};
    // The wrong tokens of addresses without a place, counted a second at a time.
    Clock::time_point unplaced_since_{};
    std::uint32_t unplaced_count_ = 0;
};

} // namespace zevo::remote
