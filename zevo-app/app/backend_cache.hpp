// The camera backend's install state, worked out at most once a frame.
// Telling "current" from "stale" reads both camera libraries whole, too
// much for every frame and every panel that asks; the answer is kept and
// worked out again only when the size or modification time of one of the
// library files changed, so a library replaced by an install shows on the
// next frame and an untouched pair is never read again.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace zevo::backend {

enum class BackendState { NotInstalled, Current, Stale, Unknown };

// What a frame sees of one library file: whether it is there, its size and
// its modification time.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const FileStamp&) const = default;
};
// A missing or unreadable file is a stamp that does not exist.
FileStamp stamp_of(const std::filesystem::path& file);

class StateCache {
public:
    // Works the state out from the libraries.
    using Compare = std::function<BackendState()>;
    // The library files whose changes make it worth working out again.
    using Files = std::function<std::vector<std::filesystem::path>()>;

    StateCache() = default;
    // Without `compare` the state is Unknown and no file is looked at.
    StateCache(Compare compare, Files files);

    // The state in the current frame: the first call of a frame looks at
    // the files' stamps, and compares again when they differ from the last
    // ones (or nothing was compared yet); later calls in the frame answer
    // from the cache.
    BackendState state();
    // A new frame begins: the next call looks at the stamps again.
    void next_frame() { looked_ = false; }

private:
    Compare compare_;
    Files files_;
    bool looked_ = false;
    std::optional<std::vector<FileStamp>> stamps_;
    BackendState state_ = BackendState::Unknown;
};

// An install or uninstall of the camera backend that the App started; it
// runs in another process, so the App looks for its outcome on every pass
// until the outcome shows or the wait runs out.
struct InstallWatch {
    bool installing = true; // false: an uninstall
    std::chrono::steady_clock::time_point deadline;
    // The install's error file as it was at the start: a new text there is
    // the outcome of this install.
    FileStamp error_file;
};

// How long a watch waits for the other process; an install takes well
// under a second.
inline constexpr std::chrono::seconds install_wait{20};

} // namespace zevo::backend
