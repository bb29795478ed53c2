// The program's threads: every one is a std::jthread owned by one object,
// started through spawn_named so that crash reports carry its name, and
// stopped through its stop_token. A join that may block for good (a stuck
// camera, a peer that never answers) goes to the Reaper instead of the owner's
// destructor, so that no owner waits without bound.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zevo::threads {

// Starts `body` on a new thread named `name` (crash reports and the system's
// thread tools show it; the system keeps 15 bytes). When the system refuses
// the thread, logs "could not start thread NAME: REASON" and returns an empty
// jthread (joinable() is false): the owner reports the missing worker its own
// way instead of every owner catching the same error.
std::jthread spawn_named(std::string name, std::function<void(std::stop_token)> body);

// While it lives, the calling thread carries `name` in the system's thread
// tools (not in crash reports). A library that starts threads of its own
// (the GL driver, when a window gets its context) gives them the starting
// thread's name; lent a name of their own for that call, they no longer
// pass for the thread that started them. The thread's name comes back at
// the end.
class LentName {
public:
    explicit LentName(std::string_view name);
    ~LentName();
    LentName(const LentName&) = delete;
    LentName& operator=(const LentName&) = delete;

private:
    char kept_[16] = {};
};

// Joins threads whose join may block, in the background. take() asks the
// thread to stop and hands back a future that is ready once it has ended, so
// that the giver can wait for it as long as it likes and then go on. When the
// Reaper goes (at the program's exit), it waits at most its bound for the
// threads still running and logs each one it gave up on.
//
// A thread given up on is not detached: it stays owned by a list that lives as
// long as the process, and the process exit ends it. Whatever it still uses
// must therefore be owned by the thread itself (shared_ptr captures), never
// borrowed from an object that dies before the process does.
class Reaper {
public:
    explicit Reaper(std::chrono::milliseconds exit_bound = std::chrono::milliseconds(2000));
    ~Reaper();
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;

    // Asks `thread` to stop and joins it on a helper thread. An empty thread
    // is ready at once.
    std::shared_future<void> take(std::string name, std::jthread thread);

    // The names of the threads taken and not yet ended, oldest first.
    std::vector<std::string> waiting() const;

    struct Shared; // the taken threads, shared with their joiners

private:
    std::chrono::milliseconds exit_bound_;
    std::shared_ptr<Shared> shared_;
};

} // namespace zevo::threads
