#include "zevo-app/remote/lockout.hpp"

#include <algorithm>

namespace zevo::remote {

bool WrongTokenLog::locked_out(const std::string& peer, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(peer);
    if (it == entries_.end())
        return entries_.size() >= capacity && !has_room(now);
    if (now - it->second.first >= window) {
        entries_.erase(it);
        return false;
    }
    return it->second.count >= limit;
}

bool WrongTokenLog::has_room(Clock::time_point now) {
    std::erase_if(entries_, [now](const auto& e) { return now - e.second.first >= window; });
    return entries_.size() < capacity || std::any_of(entries_.begin(), entries_.end(),
                                                     [](const auto& e) { return e.second.count < limit; });
}

bool WrongTokenLog::make_room(Clock::time_point now) {
    if (!has_room(now))
        return false;
    while (entries_.size() >= capacity) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.count < limit &&
                (oldest == entries_.end() || it->second.first < oldest->second.first))
                oldest = it;
        if (oldest == entries_.end())
            return false;
        entries_.erase(oldest);
    }
    return true;
}

bool WrongTokenLog::note_wrong(const std::string& peer, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(peer);
    if (it == entries_.end()) {
        if (entries_.size() >= capacity && !make_room(now))
            return false;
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
