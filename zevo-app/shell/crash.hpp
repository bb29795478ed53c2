// Crash reports: when a thread of the program fails unexpectedly (an uncaught
// exception or a fatal signal), a self-contained text report is written into
// the logs folder; the next start offers the newest one once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo::crash {

// Installs the process-wide failure hook (terminate handler and fatal-signal
// handlers on an alternate stack) and names the calling thread: "main" in
// its reports, and "zevo-app" for the system, whose process list shows the
// first thread's name as the program's. Called first thing in main.
void install_hook();

// Gives the calling thread the name its reports carry (also shown by the
// system's thread tools). Threads never named report "unnamed".
void name_thread(std::string_view name);
// The same with another name for the system's thread tools.
void name_thread(std::string_view report_name, std::string_view system_name);

// The hook's work, for the failing thread: composes the report of `failure`
// ("panicked at ..."), writes it and logs where it went. Never fails visibly.
void write_report(std::string_view failure);

struct ReportParts {
    std::string_view os_build;   // "unknown" when it cannot be found
    std::string_view thread;     // "unnamed" for threads without a name
    std::string_view failure;    // "panicked at LOCATION" and ":\n" MESSAGE when there is one
    std::string_view backtrace;  // multi-line
    std::string_view recent_log; // the last lines of the log
};

// The report text, before the user name is taken out.
std::string compose_report(const ReportParts& parts);

// Replaces the user name wherever it stands as a whole word or path component
// ("/home/ann/x", "user ann") but not inside other words ("annotate"). A name
// that is empty after trimming replaces nothing.
std::string redact_user(std::string text, std::string_view user);
// The account name the reports take out: USERNAME, else USER; empty when
// neither is set.
std::string current_user();

// The settings folder's "logs" folder; not created here.
std::filesystem::path logs_dir();

struct ReportEntry {
    std::uint64_t time = 0; // Unix seconds from the file name
    std::filesystem::path path;
};

// The reports ("crash-<unix seconds>.txt") in `folder`, newest first.
std::vector<ReportEntry> sorted_entries(const std::filesystem::path& folder);

// Keeps the newest five reports and returns the newest one with its text when
// it has not been offered and is at most 14 days old.
std::optional<std::pair<std::filesystem::path, std::string>> find_unoffered_report();
std::optional<std::pair<std::filesystem::path, std::string>>
find_unoffered_report(const std::filesystem::path& folder, std::int64_t now_unix_seconds);

// Marks a report as offered so that it is never offered again.
void mark_offered(const std::filesystem::path& report);

} // namespace zevo::crash

namespace zevo::sysinfo {

// The operating system's name and kernel release, for reports and support
// diagnostics; none when neither can be read.
std::optional<std::string> os_build();

} // namespace zevo::sysinfo
