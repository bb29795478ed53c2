#include "zevo-app/capture/file_loads.hpp"

#include "zevo-app/shell/threads.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

namespace zevo::assets {

struct FileLoader::Shared {
    std::size_t max_threads = 1;
    std::mutex lock;
    std::condition_variable_any work_came;
    std::deque<std::function<void()>> jobs;
    std::size_t idle = 0; // threads waiting for work
    std::vector<std::jthread> threads;
};

namespace {

// Reading and decoding gives way to the render and UI threads when the
// machine is busy: a picture may come a little later, a frame may not.
void lower_this_threads_priority() {
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

void serve(FileLoader::Shared& s, std::stop_token stop) {
    lower_this_threads_priority();
    std::unique_lock lock(s.lock);
    while (!stop.stop_requested()) {
        ++s.idle;
        const bool got = s.work_came.wait(lock, stop, [&] { return !s.jobs.empty(); });
        --s.idle;
        if (!got)
            return;
        std::function<void()> job = std::move(s.jobs.front());
        s.jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what the job held goes before the next wait
        lock.lock();
    }
}

} // namespace

FileLoader::FileLoader(std::size_t threads) : shared_(std::make_shared<Shared>()) {
    shared_->max_threads = std::max<std::size_t>(threads, 1);
}

FileLoader::~FileLoader() {
    std::vector<std::jthread> threads;
    {
        std::lock_guard lock(shared_->lock);
        shared_->jobs.clear();
        threads = std::move(shared_->threads);
    }
    // A thread in the middle of a decode cannot be interrupted; the reaper
    // waits a bounded time for it.
    threads::Reaper reaper(std::chrono::milliseconds(1000));
    for (std::jthread& thread : threads)
        (void)reaper.take("file-load", std::move(thread));
}

std::size_t FileLoader::default_threads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 4, 1, 3);
}

void FileLoader::push(std::function<void()> job) {
    Shared& s = *shared_;
    {
        std::lock_guard lock(s.lock);
        s.jobs.push_back(std::move(job));
        if (s.jobs.size() > s.idle && s.threads.size() < s.max_threads) {
            std::jthread thread = threads::spawn_named(
                "file-load", [shared = shared_](std::stop_token stop) { serve(*shared, stop); });
            if (thread.joinable())
                s.threads.push_back(std::move(thread));
        }
        if (!s.threads.empty()) {
            s.work_came.notify_one();
            return;
        }
    }
    // No thread could start: the work is done here rather than never.
    std::function<void()> here;
    {
        std::lock_guard lock(s.lock);
        if (s.jobs.empty())
            return;
        here = std::move(s.jobs.front());
        s.jobs.pop_front();
    }
    here();
}

} // namespace zevo::assets
