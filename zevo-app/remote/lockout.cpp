/*
 * Counts wrong tokens per peer address in a table of bounded size. note_wrong raises the count
 * that locked_out tests, and note_good forgets the address. The public methods take the mutex
 * themselves; make_room relies on note_wrong holding it.
 */
#include "zevo-app/remote/lockout.hpp"

#include <algorithm>

namespace zevo::remote {

bool WrongTokenLog::locked_out(const std::string& peer, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(peer);
    if (it == entries_.end())
        return false;
    // The window runs from the first wrong token and later ones do not extend it: with the first
    // at 0 s and the tenth at 50 s, the lock-out ends at 60 s.
    if (now - it->second.first >= window) {
        entries_.erase(it);
        return false;
    }
    return it->second.count >= limit;
}

// Must be called with the mutex held, and may erase entries, which invalidates iterators to them.
bool WrongTokenLog::make_room(Clock::time_point now) {
    if (entries_.size() < capacity)
        return true;
    // Every place is locked out until the first of them ends: no need to look.
    if (now < full_until_)
        return false;
    std::erase_if(entries_, [now](const auto& e) { return now - e.second.first >= window; });
    if (entries_.size() < capacity)
        return true;
    auto oldest = entries_.end();
    Clock::time_point first_free = Clock::time_point::max();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        first_free = std::min(first_free, it->second.first + window);
        if (it->second.count < limit && (oldest == entries_.end() || it->second.first < oldest->second.first))
            oldest = it;
    }
    if (oldest != entries_.end()) {
        entries_.erase(oldest);
        return true;
    }
    // Until then, further new addresses are turned away without another walk over the full table.
    full_until_ = first_free;
    return false;
}

bool WrongTokenLog::note_wrong(const std::string& peer, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(peer);
    if (it == entries_.end()) {
        if (!make_room(now)) {
            // No place to count this address's guesses: they count with those
            // of every other such address.
            if (now - unplaced_since_ >= std::chrono::seconds(1)) {
                unplaced_since_ = now;
                unplaced_count_ = 0;
            }
            // The eleventh such guess within the second returns false.
            return ++unplaced_count_ <= unplaced_per_second;
        }
        // Starts at 0 because the shared path below adds this first guess.
        it = entries_.emplace(peer, WrongTokenEntry{now, 0}).first;
    }
    WrongTokenEntry& e = it->second;
    if (now - e.first < window) {
        ++e.count;
    } else {
        e.first = now;
        e.count = 1;
    }
    return true;
}

void WrongTokenLog::note_good(const std::string& peer) {
    std::lock_guard lock(mutex_);
    entries_.erase(peer);
}

std::size_t WrongTokenLog::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

bool WrongTokenLog::contains(const std::string& peer) const {
    std::lock_guard lock(mutex_);
    return entries_.contains(peer);
}

} // namespace zevo::remote
