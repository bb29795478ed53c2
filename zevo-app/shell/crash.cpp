/*
 * Writes a text report when the program dies from an uncaught exception or one of the handled
 * signals, and later finds the report to offer. install_hook registers both handlers; each calls
 * write_report, which collects thread name, backtrace, recent log and system build, replaces the
 * user's name and stores the file under the time in seconds. find_unoffered_report reads that time
 * back from the file name, prunes old reports and returns the newest unless it is marked, too old
 * or unreadable; mark_offered creates the marker. The thread's name and the reporting flag are
 * kept per thread.
 */
#include "zevo-app/shell/crash.hpp"

#include "zevo-core/log.hpp"
#include "zevo-core/settings_folder.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/utf8.hpp"
#include "zevo-core/version.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>

#include <boost/stacktrace.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <pthread.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace zevo::crash {
namespace {

constexpr std::size_t kept_reports = 5;
constexpr std::int64_t offer_age_limit = 1'209'600; // 14 days in seconds

thread_local char thread_name[32] = "";
thread_local bool reporting = false;

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// crash-1700000000.txt gets crash-1700000000.seen, which sorted_entries passes over since it does
// not end in .txt.
std::filesystem::path marker_of(const std::filesystem::path& report) {
    auto marker = report;
    marker.replace_extension("seen");
    return marker;
}

// Bytes from 0x80 up belong to UTF-8 characters beyond ASCII, so the user jos is not matched
// inside josé. The unsigned cast matters because isalnum must not get a negative value.
bool is_word_byte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) || c == '_';
}

// Creates the file with access for its owner alone and refuses a symbolic link at the path. write
// may take only part of the content, hence the loop; failures are not reported.
void write_file(const std::filesystem::path& path, std::string_view content) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

void on_terminate() {
    std::string failure = "panicked at unknown location";
    if (const auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            failure += fmt::format(":\n{}", e.what());
        } catch (...) {
            failure += ":\nan exception of unknown type";
        }
    }
    write_report(failure);
    // Back to the default action, so abort ends the process even if a handler for SIGABRT was set
    // elsewhere.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void on_fatal_signal(int signo) {
    write_report(fmt::format("panicked at unknown location:\nfatal signal {} ({})", signo, strsignal(signo)));
    raise(signo); // the handler was reset on entry: this ends the process as the signal would have
}

} // namespace

void name_thread(std::string_view name) {
    name_thread(name, name);
}

void name_thread(std::string_view report_name, std::string_view system_name) {
    const std::size_t n = std::min(report_name.size(), sizeof thread_name - 1);
    std::memcpy(thread_name, report_name.data(), n);
    thread_name[n] = '\0';
    // The system keeps at most 15 bytes of a thread name.
    const std::string kept(system_name.substr(0, 15));
    pthread_setname_np(pthread_self(), kept.c_str());
}

void install_hook() {
    name_thread("main", "zevo-app");
    std::set_terminate(on_terminate);

    // A stack overflow leaves no room to run the handler, so SA_ONSTACK moves it to this buffer.
    // It is static because the system keeps using it after the return, and it serves only the
    // thread that calls install_hook.
    static std::vector<char> alternate_stack(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack{};
    stack.ss_sp = alternate_stack.data();
    stack.ss_size = alternate_stack.size();
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signo, &action, nullptr);
}

std::string compose_report(const ReportParts& parts) {
    return fmt::format(
        "Zevo Studio {}\nWindows build: {}\nThread: {}\n\n{}\n\nBacktrace:\n{}\n\nRecent log:\n{}\n",
        version_text, parts.os_build, parts.thread, parts.failure, parts.backtrace, parts.recent_log);
}

std::string current_user() {
    for (const char* name : {"USERNAME", "USER"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return value;
    return {};
}

std::string redact_user(std::string text, std::string_view user) {
    // A blank name would match ordinary spaces, so nothing is replaced.
    if (text::trim(user).empty())
        return text;
    constexpr std::string_view replacement = "<user>";
    std::size_t at = text.find(user);
    while (at != std::string::npos) {
        // With the user ann, /home/ann/annex changes only in the folder ann: the e after the
        // second match makes that one part of a longer word.
        const bool starts_word = at == 0 || !is_word_byte(text[at - 1]);
        const std::size_t end = at + user.size();
        const bool ends_word = end == text.size() || !is_word_byte(text[end]);
        if (starts_word && ends_word) {
            text.replace(at, user.size(), replacement);
            // Continues after the inserted text; a user named user would otherwise match inside
            // the replacement again and again.
            at = text.find(user, at + replacement.size());
        } else {
            at = text.find(user, at + 1);
        }
    }
    return text;
}

void write_report(std::string_view failure) {
    if (reporting)
        return; // a failure inside the hook itself
    reporting = true;
    const std::string thread = thread_name[0] != '\0' ? thread_name : "unnamed";
    const std::string backtrace = boost::stacktrace::to_string(boost::stacktrace::stacktrace());
    const std::string recent = log::recent_lines(40);
    const std::string os = sysinfo::os_build().value_or("unknown");
    // Replaced in the composed text, so paths in the backtrace and the log are covered as well as
    // the failure.
    const std::string report =
        redact_user(compose_report({os, thread, failure, backtrace, recent}), current_user());

    const auto dir = logs_dir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A clock before 1970 gives 0, as sorted_entries reads only unsigned times.
    const auto path = dir / fmt::format("crash-{}.txt", std::max<std::int64_t>(unix_now(), 0));
    write_file(path, report);
    log::write("crash", fmt::format("panic on thread {}; report written to {}", thread, path.string()));
    reporting = false;
}

std::filesystem::path logs_dir() {
    return config::config_dir() / "logs";
}

std::vector<ReportEntry> sorted_entries(const std::filesystem::path& folder) {
    std::vector<ReportEntry> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 11 || !name.starts_with("crash-") || !name.ends_with(".txt"))
            continue;
        // Cuts off the 6 bytes of the prefix and the 4 of the suffix. A leading plus sign is
        // removed because from_chars does not take one; anything else but digits, or a number
        // beyond 64 bits, drops the file from the list.
        std::string_view middle = std::string_view(name).substr(6, name.size() - 10);
        if (middle.starts_with('+'))
            middle.remove_prefix(1);
        std::uint64_t time = 0;
        const auto [end_ptr, error] = std::from_chars(middle.data(), middle.data() + middle.size(), time);
        if (middle.empty() || error != std::errc() || end_ptr != middle.data() + middle.size())
            continue;
        entries.push_back({time, it->path()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.time > b.time; });
    return entries;
}

std::optional<std::pair<std::filesystem::path, std::string>> find_unoffered_report() {
    return find_unoffered_report(logs_dir(), unix_now());
}

std::optional<std::pair<std::filesystem::path, std::string>>
find_unoffered_report(const std::filesystem::path& folder, std::int64_t now) {
    const auto before_pruning = sorted_entries(folder);
    std::error_code ec;
    // The list is newest first, so with 7 reports the entries at 5 and 6 go, each with its marker.
    for (std::size_t i = kept_reports; i < before_pruning.size(); ++i) {
        std::filesystem::remove(marker_of(before_pruning[i].path), ec);
        std::filesystem::remove(before_pruning[i].path, ec);
    }
    const bool clock_before_1970 = now < 0;
    const auto entries = sorted_entries(folder);
    if (entries.empty())
        return std::nullopt;
    const ReportEntry& newest = entries.front();
    // Only the newest report counts: once it is marked, older ones are not offered even if they
    // have no marker.
    if (std::filesystem::exists(marker_of(newest.path), ec))
        return std::nullopt;
    const std::uint64_t unsigned_now = clock_before_1970 ? 0 : static_cast<std::uint64_t>(now);
    // A report from the future gets age 0 rather than wrapping round to a huge number. An age of
    // exactly 1,209,600 seconds still passes, one more does not; with a clock before 1970 the
    // limit is not applied.
    const std::uint64_t age = newest.time > unsigned_now ? 0 : unsigned_now - newest.time;
    if (age > static_cast<std::uint64_t>(offer_age_limit) && !clock_before_1970)
        return std::nullopt;
    std::ifstream file(newest.path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    std::string content = std::move(text).str();
    if (!utf8::is_valid(content))
        return std::nullopt;
    return std::pair{newest.path, std::move(content)};
}

void mark_offered(const std::filesystem::path& report) {
    write_file(marker_of(report), "offered");
}

} // namespace zevo::crash

namespace zevo::sysinfo {

// Joins the system's name and the kernel release, as in "Example OS, kernel 1.2"; either stands
// alone if the other is missing, and without both there is none.
std::optional<std::string> os_build() {
    std::string name;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.starts_with("PRETTY_NAME=")) {
            name = line.substr(12);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
        }
    }
    utsname uts{};
    const std::string kernel = uname(&uts) == 0 ? uts.release : "";
    if (name.empty() && kernel.empty())
        return std::nullopt;
    if (kernel.empty())
        return name;
    return name.empty() ? "kernel " + kernel : name + ", kernel " + kernel;
}

} // namespace zevo::sysinfo
