// A gate that holds every thread that passes it until the test opens it: a
// test's stand-in for a slow read or a busy peer, released when the test has
// looked at what happens meanwhile.
#pragma once

#include <condition_variable>
#include <mutex>

namespace zevo::testing {

class Gate {
public:
    void open() {
        {
            std::lock_guard lock(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void pass() {
        std::unique_lock lock(lock_);
        opened_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
};

} // namespace zevo::testing
