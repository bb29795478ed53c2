// The presets folder as the presets card lists it every frame, without
// reading and parsing every file every frame: each file is read again only
// when its size, change times or identity moved since it was last read, and
// the folder's entries are listed anew each time, so a preset saved, renamed
// or deleted shows in the very next frame.
#pragma once

#include "zevo-core/config/preset.hpp"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace zevo::presets_ui {

struct ListedPreset {
    std::filesystem::path path;
    std::shared_ptr<const Preset> preset;
};

// What tells one version of a file from the next.
struct FileStamp {
    std::uintmax_t size = 0;
    std::timespec modified{};
    std::timespec changed{};
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStamp& other) const;
};

class PresetCache {
public:
    // The readable presets of `folder`, newest first, with equal stamps in
    // the order the folder lists them: what presets::list_presets gives.
    // Files that do not read are left out (and not read again until they
    // change). Valid until the next call.
    const std::vector<ListedPreset>& list(const std::filesystem::path& folder);

    // How many files the last call read (for the tests and the benchmark).
    std::size_t reads_in_last_list() const { return reads_; }

private:
    struct Entry {
        std::filesystem::path path;
        FileStamp stamp;
        std::shared_ptr<const Preset> preset; // null: the file did not read
    };
    std::vector<Entry> entries_; // in the folder's order at the last call
    std::vector<ListedPreset> listed_;
    std::size_t reads_ = 0;
};

// The cache of the UI thread, which the presets card uses.
PresetCache& ui_thread_presets();

} // namespace zevo::presets_ui
