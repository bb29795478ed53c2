/*
 * Starts programs detached and finds the files that lie beside this program. spawn_detached hands
 * each started pid to one process-wide ChildReaper, whose thread polls waitpid and drops the
 * children that have ended. The list and the running flag are shared between adopt and that thread
 * under one mutex, and the flag decides whether adopt needs a new thread. The file lookups return
 * nothing when the folder is unknown or the file is absent.
 */
#include "zevo-app/shell/openers.hpp"

#include "zevo-app/shell/threads.hpp"
#include "zevo-platform/paths.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zevo::app_paths {

namespace fs = std::filesystem;

struct ChildReaper::Shared {
    mutable std::mutex mutex;
    std::condition_variable_any wake;
    std::vector<pid_t> children;
    bool running = false; // whether the thread looks after `children`
};

namespace {

// Collects what has ended; true for a child no longer ours to wait for.
bool collected(pid_t pid) {
    int status = 0;
    // waitpid gives 0 while the child runs, which keeps it in the list; ECHILD means there is no
    // such child left to wait for.
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
}

void reap_until_none_left(ChildReaper::Shared& shared, std::stop_token stop) {
    std::unique_lock lock(shared.mutex);
    while (!stop.stop_requested()) {
        std::erase_if(shared.children, collected);
        if (shared.children.empty())
            break;
        // The wait frees the mutex, so adopt and waiting can get in. The predicate is always
        // false: only a stop request or the 200 ms end it.
        shared.wake.wait_for(lock, stop, std::chrono::milliseconds(200), [] { return false; });
    }
    // Cleared under the same lock that saw the list empty, so adopt either adds its child before
    // the last look or finds the flag down and starts a new thread.
    shared.running = false;
}

ChildReaper& program_reaper() {
    static ChildReaper reaper;
    return reaper;
}

} // namespace

ChildReaper::ChildReaper() : shared_(std::make_shared<Shared>()) {}

ChildReaper::~ChildReaper() {
    thread_.request_stop(); // wakes the thread; the jthread joins it
}

void ChildReaper::adopt(int pid) {
    std::lock_guard lock(shared_->mutex);
    shared_->children.push_back(pid);
    if (shared_->running)
        return;
    // The thread of the last child, if any, has left the lock for good.
    if (thread_.joinable())
        thread_.join();
    thread_ = threads::spawn_named(
        "child-reaper", [shared = shared_](std::stop_token stop) { reap_until_none_left(*shared, stop); });
    // Without a thread the children stay until the process ends.
    shared_->running = thread_.joinable();
}

std::size_t ChildReaper::waiting() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->children.size();
}

std::expected<void, std::error_code> spawn_detached(const std::string& program,
                                                    const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop and
    // outlive the spawn call.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself and does not report through errno.
    if (error != 0)
        return std::unexpected(std::error_code(error, std::generic_category()));
    program_reaper().adopt(pid);
    return {};
}

Result<void> open_with_shell(std::string_view target) {
    if (target.empty() || target.front() == '-')
        return fail("refused to open a target that begins with \"-\"");
    if (auto started = spawn_detached("xdg-open", {std::string(target)}); !started)
        return fail(started.error().message());
    return {};
}

std::optional<fs::path> third_party_licenses() {
    const auto folder = platform::program_dir();
    return third_party_licenses(folder ? std::optional(*folder) : std::nullopt);
}

std::optional<fs::path> third_party_licenses(const std::optional<fs::path>& program_dir) {
    if (!program_dir)
        return std::nullopt;
    const fs::path path = *program_dir / "THIRD_PARTY_LICENSES.txt";
    std::error_code error;
    const auto status = fs::status(path, error);
    return error || !fs::exists(status) ? std::nullopt : std::optional(path);
}

std::string streamdeck_page_url(std::string_view server_url) {
    // Every trailing slash goes: "host//" gives "host/streamdeck".
    while (!server_url.empty() && server_url.back() == '/')
        server_url.remove_suffix(1);
    return std::string(server_url) + "/streamdeck";
}

std::optional<fs::path> stream_deck_file(const std::optional<fs::path>& program_dir,
                                         std::string_view file_name) {
    if (!program_dir)
        return std::nullopt;
    const fs::path path = *program_dir / "streamdeck" / file_name;
    std::error_code error;
    return fs::exists(path, error) ? std::optional(path) : std::nullopt;
}

} // namespace zevo::app_paths
