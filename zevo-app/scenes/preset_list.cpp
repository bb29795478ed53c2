/*
 * Turns the presets folder into a list of parsed presets, redoing work just for files whose stamp
 * moved. A call to list() first takes in what the background thread has finished, then walks the
 * folder and matches files to its entries by path and stamp. What is new or changed is read on the
 * spot while the byte budget lasts, or queued with the Reader, which starts its thread on first
 * use. The shown list is rebuilt and sorted when something changed. The Reader's mutex guards its
 * queue, results and flag, while the cache's own members have no lock and belong to the calling
 * thread.
 */
#include "zevo-app/scenes/preset_list.hpp"

#include "zevo-app/shell/threads.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/presets.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>

namespace zevo::presets_ui {

namespace {

bool same_time(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The file's stamp as the reader would open it (through links); none when
// it cannot be looked at.
std::optional<FileStamp> stamp_of(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp{.size = static_cast<std::uintmax_t>(info.st_size),
                     .modified = info.st_mtim,
                     .changed = info.st_ctim,
                     .device = static_cast<std::uint64_t>(info.st_dev),
                     .inode = static_cast<std::uint64_t>(info.st_ino)};
}

// Null stands for any failure. list() keeps the entry with its stamp all the same, so a broken
// file is not parsed again on each call.
std::shared_ptr<const Preset> read_preset(const std::filesystem::path& path) {
    Result<Preset> read = presets::read_scene_file(path);
    if (!read)
        return nullptr;
    return std::make_shared<const Preset>(std::move(*read));
}

} // namespace

// The background's thread and the files handed to it, one at a time in the
// order given.
struct PresetCache::Reader {
    struct File {
        std::filesystem::path path;
        FileStamp stamp;
        std::shared_ptr<const Preset> preset;
    };

    // False when no thread could be started for it (it was logged): the
    // caller reads the file itself.
    bool give(const std::filesystem::path& path, const FileStamp& stamp) {
        // The thread captures `this`, so a Reader must stay at its address. After a failed start
        // the thread is still not joinable, and the next file given tries again.
        if (!thread.joinable())
            thread = threads::spawn_named("zevo-presets", [this](std::stop_token stop) { run(stop); });
        if (!thread.joinable())
            return false;
        {
            std::lock_guard lock(mutex);
            waiting.push_back({path, stamp, nullptr});
        }
        woken.notify_one();
        return true;
    }

    std::vector<File> take() {
        std::lock_guard lock(mutex);
        return std::exchange(read, {});
    }

    bool busy() const {
        std::lock_guard lock(mutex);
        return !waiting.empty() || reading;
    }

    void run(std::stop_token stop) {
        std::unique_lock lock(mutex);
        // A stop request does not drop queued files: this wait then returns the predicate's value,
        // so the loop goes on until `waiting` is empty and the destructor's join lasts that long.
        while (woken.wait(lock, stop, [&] { return !waiting.empty(); })) {
            File file = std::move(waiting.front());
            waiting.pop_front();
            // Set under the same lock as the pop, so busy() cannot see an empty queue and no read
            // while this file is in hand.
            reading = true;
            // Unlocked while the file is parsed, or give(), take() and busy() would hold up the UI
            // thread for the whole read.
            lock.unlock();
            file.preset = read_preset(file.path);
            lock.lock();
            reading = false;
            read.push_back(std::move(file));
            finished.notify_all();
        }
    }

    mutable std::mutex mutex;
    std::condition_variable_any woken;
    mutable std::condition_variable_any finished;
    std::deque<File> waiting;
    std::vector<File> read;
    bool reading = false;
    std::jthread thread; // last, so that it stops and joins first
};

// Defaulted here, where Reader is a complete type, because the unique_ptr has to be able to delete
// it.
PresetCache::PresetCache() = default;
PresetCache::~PresetCache() = default;
// A move hands over the pointer and leaves the Reader where it is, so a running thread keeps a
// valid `this`.
PresetCache::PresetCache(PresetCache&&) noexcept = default;
PresetCache& PresetCache::operator=(PresetCache&&) noexcept = default;

bool PresetCache::reading() const {
    return reader_ && reader_->busy();
}

void PresetCache::wait_for_reads(std::chrono::milliseconds bound) const {
    if (!reader_)
        return;
    std::unique_lock lock(reader_->mutex);
    reader_->finished.wait_for(lock, bound, [&] { return reader_->waiting.empty() && !reader_->reading; });
}

bool PresetCache::take_read() {
    if (!reader_)
        return false;
    bool changed = false;
    for (Reader::File& file : reader_->take()) {
        // A file that changed again (or went) since it was handed over waits
        // for its newer read, or is gone.
        for (Entry& entry : entries_) {
            if (entry.path == file.path && entry.stamp == file.stamp && entry.reading) {
                // A null result replaces the last listing too, so a changed file that no longer
                // reads drops out of the list.
                entry.preset = std::move(file.preset);
                entry.reading = false;
                changed = true;
                break;
            }
        }
    }
    return changed;
}

bool FileStamp::operator==(const FileStamp& other) const {
    // The status change time also moves when a tool sets the modification time back, and device
    // and inode tell a file swapped in under the same name.
    return size == other.size && same_time(modified, other.modified) && same_time(changed, other.changed) &&
           device == other.device && inode == other.inode;
}

const std::vector<ListedPreset>& PresetCache::list(const std::filesystem::path& folder) {
    reads_ = 0;
    bool changed = take_read();
    // The keys are copies and the values are indexes, so lookups still hold after entries have
    // been moved out below.
    std::unordered_map<std::string, std::size_t> known;
    known.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        known.emplace(entries_[i].path.native(), i);

    std::vector<Entry> fresh;
    std::uintmax_t room = read_at_once;
    for (std::filesystem::path& path : config::list_json_files(folder)) {
        const std::optional<FileStamp> stamp = stamp_of(path);
        if (!stamp)
            continue;
        const auto found = known.find(path.native());
        if (found != known.end() && entries_[found->second].stamp == *stamp) {
            // An entry at a new index means the order moved. With a, b, c, deleting b puts c at 1
            // instead of 2; deleting c shifts nothing, and the size check after the loop catches
            // it.
            changed = changed || found->second != fresh.size();
            fresh.push_back(std::move(entries_[found->second]));
            continue;
        }
        changed = true;
        ++reads_;
        // With 512 KiB of room, files of 300, 300 and 100 KiB go: read here (212 left), background
        // (room untouched), read here (112 left).
        if (stamp->size > room) {
            // Read in the background; its last listing (if any) shows meanwhile.
            if (!reader_)
                reader_ = std::make_unique<Reader>();
            if (reader_->give(path, *stamp)) {
                std::shared_ptr<const Preset> last;
                if (found != known.end())
                    last = entries_[found->second].preset;
                fresh.push_back({std::move(path), *stamp, std::move(last), true});
                continue;
            }
        }
        // A file larger than the room gets here when no thread could be started; min() then stops
        // the unsigned room at 0 instead of letting it wrap.
        room -= std::min(room, stamp->size);
        std::shared_ptr<const Preset> preset = read_preset(path);
        fresh.push_back({std::move(path), *stamp, std::move(preset)});
    }
    changed = changed || fresh.size() != entries_.size();
    entries_ = std::move(fresh);
    if (!changed)
        return listed_;

    listed_.clear();
    for (const Entry& entry : entries_)
        if (entry.preset)
            listed_.push_back({entry.path, entry.preset});
    std::stable_sort(listed_.begin(), listed_.end(), [](const ListedPreset& a, const ListedPreset& b) {
        return a.preset->saved_at > b.preset->saved_at;
    });
    return listed_;
}

PresetCache& ui_thread_presets() {
    thread_local PresetCache cache;
    return cache;
}

} // namespace zevo::presets_ui
