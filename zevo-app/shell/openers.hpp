// Starting programs without waiting for them, opening files and links with
// the user's default programs, and the few files that lie next to the
// program (Stream Deck files, the licences).
#pragma once

#include "zevo-base/result.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace zevo::app_paths {

// Collects the exit of started programs so that none stays behind as a
// zombie. One thread, started with the first child and ending with the last,
// looks at the children a few times a second. Dropping the reaper stops the
// thread within one look; children still running then are left to the
// system, which collects them once this process has ended.
class ChildReaper {
public:
    ChildReaper();
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    void adopt(int pid);
    // The children not yet collected.
    std::size_t waiting() const;

    struct Shared; // the children, shared with the thread

private:
    std::shared_ptr<Shared> shared_;
    std::jthread thread_;
};

// Starts `program` with `arguments` and does not wait for it; the program's
// one child reaper collects its exit. A program without "/" is looked up on
// PATH. Fails with the system's error when the program cannot be started.
std::expected<void, std::error_code> spawn_detached(const std::string& program,
                                                    const std::vector<std::string>& arguments);

// Starts xdg-open with `target` as its one argument and does not wait for
// it. A target beginning with "-" (which the opener would read as an
// option) or an empty one is refused.
Result<void> open_with_shell(std::string_view target);

// "THIRD_PARTY_LICENSES.txt" next to the program when it exists.
std::optional<std::filesystem::path> third_party_licenses();
// The same in the program's folder as given; nothing without a folder.
std::optional<std::filesystem::path>
third_party_licenses(const std::optional<std::filesystem::path>& program_dir);

// The Stream Deck page of the web service: `server_url` without its
// trailing "/" followed by "/streamdeck".
std::string streamdeck_page_url(std::string_view server_url);

// A file of the "streamdeck" folder next to the program (given), when the
// folder is known and the file exists.
std::optional<std::filesystem::path> stream_deck_file(const std::optional<std::filesystem::path>& program_dir,
                                                      std::string_view file_name);

} // namespace zevo::app_paths
