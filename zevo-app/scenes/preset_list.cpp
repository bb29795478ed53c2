#include "zevo-app/scenes/preset_list.hpp"

#include "zevo-core/config/file.hpp"
#include "zevo-core/config/presets.hpp"

#include <algorithm>
#include <optional>
#include <string>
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

} // namespace

bool FileStamp::operator==(const FileStamp& other) const {
    return size == other.size && same_time(modified, other.modified) && same_time(changed, other.changed) &&
           device == other.device && inode == other.inode;
}

const std::vector<ListedPreset>& PresetCache::list(const std::filesystem::path& folder) {
    reads_ = 0;
    std::unordered_map<std::string, std::size_t> known;
    known.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        known.emplace(entries_[i].path.native(), i);

    std::vector<Entry> fresh;
    bool changed = false;
    for (std::filesystem::path& path : config::list_json_files(folder)) {
        const std::optional<FileStamp> stamp = stamp_of(path);
        if (!stamp)
            continue;
        const auto found = known.find(path.native());
        if (found != known.end() && entries_[found->second].stamp == *stamp) {
            changed = changed || found->second != fresh.size();
            fresh.push_back(std::move(entries_[found->second]));
            continue;
        }
        changed = true;
        ++reads_;
        Result<Preset> read = presets::read_scene_file(path);
        std::shared_ptr<const Preset> preset;
        if (read)
            preset = std::make_shared<const Preset>(std::move(*read));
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
