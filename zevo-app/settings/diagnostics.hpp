// The diagnostics report: a plain text of versions, the machine, the camera
// backend, the main switches and the recent log with the account name taken
// out, which travels with a support report or is saved to a file. It never
// carries a picture, a scene's contents or a secret (tokens, room codes,
// stream keys).
#pragma once

#include "zevo-base/result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::support {

// Everything the text reads, as plain values.
struct DiagnosticsInputs {
    std::string build_os{};
    std::string build_cpu{};
    std::optional<std::uint32_t> windows_build{};
    std::string locale{};
    unsigned cpu_threads = 0;
    std::uint64_t memory_total_mb = 0;
    std::uint64_t memory_free_mb = 0;
    bool backend_installed = false;
    std::string backend_state{}; // "NotInstalled", "Current", "Stale" or "Unknown"
    bool camera_live = false;
    std::vector<std::string> cameras{};
    float output_fps = 0;
    std::size_t scenes = 0;
    std::size_t sources = 0;
    std::size_t cards = 0;
    bool annotate_on = false;
    bool recording = false;
    bool remote_running = false;
    std::uint16_t remote_port = 0;
    std::string server{};
    std::string mode{};
    std::string theme{};
    std::string language{};
    std::optional<std::string> blur_error{};
    std::optional<std::string> ocr_error{};
    std::string last_status{};
    std::string recent_log{};
    std::string account_name{};
    std::optional<std::string> crash_report{};
};

// The summary lines, then, when the log has any, an empty line, "recent
// log:" and the log with the account name replaced by "<user>", then, when
// there is one, "\nlast crash report:\n" and the crash report.
std::string diagnostics_text(const DiagnosticsInputs& in);

// What the App and this machine give for the text; built only when a report
// is sent or saved, as it reads the log file.
DiagnosticsInputs diagnostics_inputs(const App& app);
std::string diagnostics_text(const App& app);

// Total and available physical memory in MiB as the kernel reports them
// (/proc/meminfo); 0 and 0 when it cannot be read.
std::pair<std::uint64_t, std::uint64_t> memory_mb();

// "zevo-diagnostics-<unix seconds>.txt".
std::string diagnostics_file_name(std::int64_t unix_seconds);
// Writes `text` as the diagnostics file of that second into `folder`, for
// this user only and replacing a file (or a link) of that name; the full
// path, or why it could not be written.
Result<std::filesystem::path> save_diagnostics(std::string_view text, const std::filesystem::path& folder,
                                               std::int64_t unix_seconds);
// The App's diagnostics into the temporary folder at the current second.
Result<std::filesystem::path> diagnostics_to_string(const App& app);
// Both buttons that save the diagnostics tell the result the same way: the
// status line reads "Diagnostics saved: PATH" and the file's folder opens
// (through the context's opener), or "Could not save diagnostics: CAUSE",
// both in the current language.
void save_diagnostics_and_tell(App& app, ui::Ctx& ctx);

} // namespace zevo::support
