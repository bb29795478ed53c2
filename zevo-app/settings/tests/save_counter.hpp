// Counts the writes of the settings file in a folder, for the tests of the
// settings pages: each write renames a finished file over "config.json".
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string_view>

namespace zevo::testing {

// Counts the settings file's writes: each one renames a finished file
// over "config.json". Both halves of each rename are watched, since the
// kernel folds an unread event into an identical one before it.
class SaveCounter {
public:
    explicit SaveCounter(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~SaveCounter() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    bool works() const { return fd_ >= 0; }
    // The writes since the last call.
    int take() {
        int n = 0;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got <= 0)
                return n;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
                    std::string_view(event->name) == "config.json")
                    ++n;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
};

} // namespace zevo::testing
