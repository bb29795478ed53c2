/*
 * Gathers the state of the App and the machine, formats it as a plain report and saves that to a
 * file. `diagnostics_inputs` copies everything into plain values, one `diagnostics_text` overload
 * builds the report from those values alone, `save_diagnostics` writes it, and
 * `save_diagnostics_and_tell` reports the outcome to the user. The account name is taken out of
 * the log only while the text is built, so the inputs still hold the log as it was read. A failed
 * save travels back as an error and ends up in the status line.
 */
#include "zevo-app/settings/diagnostics.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/shell/crash.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/private_file.hpp"
#include "zevo-core/version.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace zevo::support {

namespace {

// The build's own platform, not the one the program was first written for.
#if defined(__linux__)
constexpr std::string_view build_os = "linux";
#elif defined(_WIN32)
constexpr std::string_view build_os = "windows";
#else
constexpr std::string_view build_os = "unknown";
#endif
#if defined(__x86_64__)
constexpr std::string_view build_cpu = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view build_cpu = "aarch64";
#else
constexpr std::string_view build_cpu = "unknown";
#endif

// Puts a backslash before quotes and backslashes, so a quote inside a name cannot be taken for its
// end: a"b comes out as "a\"b".
std::string escaped_in_quotes(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// Keeps a missing value apart from an empty one: no value gives None, an empty text gives
// Some("").
std::string optional_text(const std::optional<std::string>& value) {
    return value ? fmt::format("Some({})", escaped_in_quotes(*value)) : std::string("None");
}

std::string_view yes_no(bool value) {
    return value ? "true" : "false";
}

// The separator goes before each name but the first, so no names give "[]" and one name has no
// comma.
std::string camera_list(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += escaped_in_quotes(names[i]);
    }
    return out + "]";
}

// These words are part of the report's text and stay untranslated. Unknown shares the last return
// with any value outside the enum.
std::string_view backend_state_name(backend::BackendState state) {
    switch (state) {
    case backend::BackendState::NotInstalled:
        return "NotInstalled";
    case backend::BackendState::Current:
        return "Current";
    case backend::BackendState::Stale:
        return "Stale";
    case backend::BackendState::Unknown:
        break;
    }
    return "Unknown";
}

// A clock set before 1970 counts as 0, which keeps a minus sign out of the file name.
std::int64_t unix_seconds_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

} // namespace

// Reads nothing but `in`, so a report can be built from made-up values without an App.
std::string diagnostics_text(const DiagnosticsInputs& in) {
    // Builds without the Windows build number are on a system that always
    // has the virtual camera.
    const bool camera_supported = !in.windows_build || *in.windows_build >= 22000;
    const std::string windows_build =
        in.windows_build ? fmt::format("Some({})", *in.windows_build) : std::string("None");
    std::string text;
    // Each summary line ends with a newline. The headings further down rely on this: their own
    // leading newline is what makes the empty line before them.
    auto line = [&](std::string s) {
        text += s;
        text += '\n';
    };
    line("Zevo Studio diagnostics");
    line(fmt::format("app version: {}", version_text));
    line(fmt::format("build: {} {}", in.build_os, in.build_cpu));
    line("windows build: " + windows_build);
    line("locale: " + in.locale);
    line(fmt::format("cpu threads: {}", in.cpu_threads));
    line(fmt::format("memory: {} MB total, {} MB free", in.memory_total_mb, in.memory_free_mb));
    line(fmt::format("virtual camera supported: {}", yes_no(camera_supported)));
    line(fmt::format("backend installed: {} (state {})", yes_no(in.backend_installed), in.backend_state));
    line(fmt::format("camera live: {}", yes_no(in.camera_live)));
    line("cameras: " + camera_list(in.cameras));
    line(fmt::format("output fps: {:.1f}", in.output_fps));
    line(fmt::format("scenes: {} / sources: {} / cards: {}", in.scenes, in.sources, in.cards));
    line(fmt::format("annotate on: {} / recording: {}", yes_no(in.annotate_on), yes_no(in.recording)));
    line(fmt::format("remote running: {} (port {})", yes_no(in.remote_running), in.remote_port));
    line("server: " + in.server);
    line(fmt::format("mode: {} / theme: {} / language: {}", in.mode, in.theme, in.language));
    line("blur error: " + optional_text(in.blur_error));
    line("ocr error: " + optional_text(in.ocr_error));
    line("last status: " + in.last_status);

    // Whole words and path components only: a short account name ("a")
    // must not turn every word that contains it into "<user>".
    const std::string log = crash::redact_user(in.recent_log, in.account_name);
    // Tests the text after the account name is replaced, and leaves out the heading as well when
    // there is no log.
    if (!log.empty())
        text += "\nrecent log:\n" + log + "\n";
    if (in.crash_report)
        text += "\nlast crash report:\n" + *in.crash_report;
    return text;
}

// Looks for lines of the form "MemTotal: 16384000 kB". The colon is part of the first word, so the
// keys are compared with it.
std::pair<std::uint64_t, std::uint64_t> memory_mb() {
    std::ifstream meminfo("/proc/meminfo");
    std::uint64_t total_kb = 0;
    std::uint64_t available_kb = 0;
    bool have_total = false;
    bool have_available = false;
    for (std::string line; std::getline(meminfo, line);) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kb = 0;
        // Skips lines that do not start with a word and a number. The unit after the number is
        // left unread.
        if (!(fields >> key >> kb))
            continue;
        if (key == "MemTotal:") {
            total_kb = kb;
            have_total = true;
        } else if (key == "MemAvailable:") {
            available_kb = kb;
            have_available = true;
        }
    }
    // One figure without the other would mislead, so both must be found. A file that cannot be
    // opened ends here too, as the loop never runs.
    if (!have_total || !have_available)
        return {0, 0};
    // Shifting by 10 divides by 1024 and rounds down: 16384000 kB become 16000.
    return {total_kb >> 10, available_kb >> 10};
}

// Copies the values out of the App, so the result can be formatted later without going back to it.
// Each call reads the memory figures and the log again.
DiagnosticsInputs diagnostics_inputs(const App& app) {
    const AppConfig& config = app.config();
    const auto [total, available] = memory_mb();
    DiagnosticsInputs in;
    in.build_os = std::string(build_os);
    in.build_cpu = std::string(build_cpu);
    // With no build number the report prints None and counts the virtual camera as supported.
    in.windows_build = std::nullopt;
    // The language index is clamped to the last code, so an index out of range cannot read past
    // the array.
    in.locale = std::string(
        i18n::LANGUAGE_CODES[std::min<std::size_t>(i18n::LANGUAGE.load(), i18n::language_count - 1)]);
    // The standard library may answer 0 here when it cannot tell the number.
    in.cpu_threads = std::thread::hardware_concurrency();
    in.memory_total_mb = total;
    in.memory_free_mb = available;
    in.backend_installed = app.backend_installed();
    in.backend_state = std::string(backend_state_name(app.backend_state()));
    in.camera_live = app.live();
    in.cameras = app.camera_names();
    in.output_fps = app.output_fps();
    in.scenes = config.profiles.size();
    in.sources = config.sources.sources.size();
    in.cards = config.lower_thirds.cards.size();
    in.annotate_on = config.annotate_on;
    // A recording is running exactly when the App has an elapsed time for it, even one of zero.
    in.recording = app.recording_elapsed().has_value();
    // Whether the remote runs comes from the App, but the port below comes from the settings, so
    // the report names a port even while the remote is off.
    in.remote_running = app.remote_port().has_value();
    in.remote_port = config.remote_port;
    in.server = config.server_url;
    in.mode = config.ui.mode;
    in.theme = config.ui.theme;
    in.language = config.language;
    in.blur_error = app.blur_error();
    in.ocr_error = app.ocr_error();
    in.last_status = app.status();
    in.recent_log = log::recent_lines(200);
    in.account_name = crash::current_user();
    in.crash_report = app.support().crash_report;
    return in;
}

std::string diagnostics_text(const App& app) {
    return diagnostics_text(diagnostics_inputs(app));
}

std::string diagnostics_file_name(std::int64_t unix_seconds) {
    return fmt::format("zevo-diagnostics-{}.txt", unix_seconds);
}

// The caller passes the second in, so the file name depends only on the arguments.
Result<std::filesystem::path> save_diagnostics(std::string_view text, const std::filesystem::path& folder,
                                               std::int64_t unix_seconds) {
    const std::filesystem::path path = folder / diagnostics_file_name(unix_seconds);
    // The temporary folder is shared with every other user of the machine.
    if (auto written = write_private_file(path, text); !written)
        return fail(written.error());
    return path;
}

// Despite its name it writes the file and returns the path, not the text. Two saves within one
// second use the same name, so the later one replaces the earlier.
Result<std::filesystem::path> diagnostics_to_string(const App& app) {
    std::error_code ec;
    // Passing `ec` turns a missing temporary folder into an error value in place of an exception.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        return fail(fmt::format("no temporary folder: {}", ec.message()));
    return save_diagnostics(diagnostics_text(app), folder, unix_seconds_now());
}

void save_diagnostics_and_tell(App& app, ui::Ctx& ctx) {
    auto saved = diagnostics_to_string(app);
    if (!saved) {
        app.set_status(i18n::tr_fill("Could not save diagnostics: {}", saved.error()));
        // Nothing was written, so no folder is opened.
        return;
    }
    app.set_status(i18n::tr_fill("Diagnostics saved: {}", saved->string()));
    // Shows the folder the file went to; the status line is the answer
    // that matters, so a missing file manager changes nothing.
    ctx.open_url(saved->parent_path().string());
}

} // namespace zevo::support
