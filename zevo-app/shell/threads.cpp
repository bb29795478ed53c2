#include "zevo-app/shell/threads.hpp"

#include "zevo-app/shell/crash.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>
#include <pthread.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <system_error>
#include <utility>

namespace zevo::threads {

std::jthread spawn_named(std::string name, std::function<void(std::stop_token)> body) {
    try {
        return std::jthread([name, body = std::move(body)](std::stop_token stop) {
            crash::name_thread(name);
            body(std::move(stop));
        });
    } catch (const std::system_error& e) {
        log::write("threads", fmt::format("could not start thread {}: {}", name, e.what()));
        return {};
    }
}

LentName::LentName(std::string_view name) {
    pthread_getname_np(pthread_self(), kept_, sizeof kept_);
    const std::string lent(name.substr(0, 15));
    pthread_setname_np(pthread_self(), lent.c_str());
}

LentName::~LentName() {
    pthread_setname_np(pthread_self(), kept_);
}

struct Reaper::Shared {
    // A thread taken, shared by the Reaper and the helper that joins it.
    struct Job {
        std::string name;
        std::jthread thread;
        std::promise<void> joined;
        bool ended = false; // under `mutex`
    };
    struct Entry {
        std::shared_ptr<Job> job;
        std::jthread joiner;
    };
    std::mutex mutex;
    std::condition_variable ended;
    std::list<Entry> entries;
};

namespace {

using Entries = std::list<Reaper::Shared::Entry>;

// What was given up on at exit. Deliberately never destroyed: destroying a
// joiner would join it, which is the very wait being given up. It ends with
// the process.
void keep_until_process_exit(std::shared_ptr<void> kept) {
    static auto* mutex = new std::mutex;
    static auto* list = new std::vector<std::shared_ptr<void>>;
    std::lock_guard lock(*mutex);
    list->push_back(std::move(kept));
}

// Moves the entries whose thread has ended out of `entries` (under the lock),
// so that their joiners, which are about to return, are joined outside it.
Entries take_ended(Entries& entries) {
    Entries done;
    for (auto it = entries.begin(); it != entries.end();) {
        auto next = std::next(it);
        if (it->job->ended)
            done.splice(done.end(), entries, it);
        it = next;
    }
    return done;
}

} // namespace

Reaper::Reaper(std::chrono::milliseconds exit_bound)
    : exit_bound_(exit_bound), shared_(std::make_shared<Shared>()) {}

Reaper::~Reaper() {
    const auto deadline = std::chrono::steady_clock::now() + exit_bound_;
    Entries done, stuck;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->ended.wait_until(lock, deadline, [&] {
            for (const auto& entry : shared_->entries)
                if (!entry.job->ended)
                    return false;
            return true;
        });
        done = take_ended(shared_->entries);
        stuck = std::move(shared_->entries);
    }
    done.clear(); // joins the joiners, each of which has finished its work
    for (auto& entry : stuck) {
        log::write("threads", fmt::format("gave up on thread {} after {} ms; the process exit ends it",
                                          entry.job->name, exit_bound_.count()));
        keep_until_process_exit(std::make_shared<std::jthread>(std::move(entry.joiner)));
    }
}

std::shared_future<void> Reaper::take(std::string name, std::jthread thread) {
    auto job = std::make_shared<Shared::Job>();
    job->name = std::move(name);
    std::shared_future<void> result = job->joined.get_future().share();
    if (!thread.joinable()) {
        job->joined.set_value();
        return result;
    }
    thread.request_stop();
    job->thread = std::move(thread);

    // The joiner owns the job and the shared state, so that it may outlive
    // the Reaper.
    auto joiner = spawn_named("reap " + job->name, [shared = shared_, job](std::stop_token) {
        job->thread.join();
        std::lock_guard lock(shared->mutex);
        job->ended = true;
        job->joined.set_value();
        shared->ended.notify_all();
    });
    if (!joiner.joinable()) {
        // spawn_named has logged it; joining here could block for good.
        log::write("threads", fmt::format("gave up on thread {}: nothing can join it", job->name));
        keep_until_process_exit(job);
        return result;
    }

    Entries done;
    {
        std::lock_guard lock(shared_->mutex);
        done = take_ended(shared_->entries);
        shared_->entries.push_back(Shared::Entry{std::move(job), std::move(joiner)});
    }
    return result; // `done` joins the finished joiners outside the lock
}

std::vector<std::string> Reaper::waiting() const {
    std::lock_guard lock(shared_->mutex);
    std::vector<std::string> names;
    for (const auto& entry : shared_->entries)
        if (!entry.job->ended)
            names.push_back(entry.job->name);
    return names;
}

} // namespace zevo::threads
