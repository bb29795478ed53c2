// The presets folder as the presets card lists it every frame, without
// reading and parsing every file every frame: each file is read again only
// when its size, change times or identity moved since it was last read, and
// the folder's entries are listed anew each time, so a preset renamed or
// deleted shows in the very next frame. Files are read on the calling thread
// while what one call reads stays small (a saved preset shows in the next
// frame too); a folder of large presets, as on the card's first frame, is
// read in the background, each preset listed once it has been read.
#pragma once

#include "zevo-core/config/preset.hpp"

#include <chrono>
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
    PresetCache();
    ~PresetCache();
    PresetCache(PresetCache&&) noexcept;
    PresetCache& operator=(PresetCache&&) noexcept;

    // The readable presets of `folder`, newest first, with equal stamps in
    // the order the folder lists them: what presets::list_presets gives,
    // once no file is still being read. Files that do not read are left out
    // (and not read again until they change); a file that changed while it
    // is read in the background keeps its last listing meanwhile. Valid
    // until the next call.
    const std::vector<ListedPreset>& list(const std::filesystem::path& folder);

    // How many files the last call read or handed to the background (for
    // the tests and the benchmark).
    std::size_t reads_in_last_list() const { return reads_; }

    // Whether files handed to the background are still being read.
    bool reading() const;
    // Waits until they are all read (at most `bound`); the next list()
    // takes them in.
    void wait_for_reads(std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

    // What one call reads on its own thread: files while their sizes add up
    // to at most this many bytes; the others go to the background.
    static constexpr std::uintmax_t read_at_once = 512 * 1024;

private:
    struct Entry {
        std::filesystem::path path;
        FileStamp stamp;
        std::shared_ptr<const Preset> preset; // null: the file did not read (or is not read yet)
        bool reading = false;                 // handed to the background, not back yet
    };
    struct Reader;
    // Takes in what the background has read; whether anything changed.
    bool take_read();

    std::vector<Entry> entries_; // in the folder's order at the last call
    std::vector<ListedPreset> listed_;
    std::size_t reads_ = 0;
    std::unique_ptr<Reader> reader_; // started with the first file it gets
};

// The cache of the UI thread, which the presets card uses.
PresetCache& ui_thread_presets();

} // namespace zevo::presets_ui
