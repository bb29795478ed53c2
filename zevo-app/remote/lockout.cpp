#include "zevo-app/remote/lockout.hpp"

#include <algorithm>

namespace zevo::remote {

bool WrongTokenLog::locked_out(const std::string& peer, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(peer);
    if (it == entries_.end())
        return false;
    if (now - it->second.first >= window) {
        entries_.erase(it);
        return false;
    }
    return it->second.count >= limit;
}

void WrongTokenLog::make_room(Clock::time_point now) {
    std::erase_if(entries_, [now](const auto& e) { return now - e.second.first >= window; });
    while (entries_.size() >= capacity) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second.first < b.second.first;
        });
        entries_.erase(oldest);
    }
}

void WrongTokenLog::note_wrong(const std::string& peer, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(peer);
    if (it == entries_.end()) {
        if (entries_.size() >= capacity)
            make_room(now);
        it = entries_.emplace(peer, WrongTokenEntry{now, 0}).first;
    }
    WrongTokenEntry& e = it->second;
    if (now - e.first < window) {
        ++e.count;
    } else {
        e.first = now;
        e.count = 1;
    }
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
