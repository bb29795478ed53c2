/*
 * Appends lines to a trace log while the switch is on, and writes a crash report when the process
 * terminates unexpectedly. The switch is looked up once and then remembered, so a disabled trace()
 * costs little. Both writers go through open_no_follow and write_all and drop their text silently
 * on failure, so diagnostics never change a caller's result.
 */
#include "zevo-mf/diag.hpp"

#include "zevo-platform/paths.hpp"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo::mf::diag {
namespace {

// Opens for writing without following a planted link.
int open_no_follow(const std::filesystem::path& path, int flags) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
}

void write_all(int fd, std::string_view text) {
    // write() may take only part of the text, so the rest is offered again until nothing is left
    // or a call makes no progress.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

[[noreturn]] void on_terminate() {
    std::string failure = "panicked at unknown location";
    // The pointer is null when terminate was called with no exception in flight; the general text
    // then stands alone. Rethrowing is how the exception's type and message are reached.
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            failure += ":\n" + std::string(e.what());
        } catch (...) {
            failure += ":\nunknown exception";
        }
    }
    write_crash_file(failure);
    std::abort();
}

} // namespace

const std::optional<std::filesystem::path>& tracing_enabled() {
    // The static is initialised once per process, so creating or deleting debug.txt later has no
    // effect until a restart.
    static const std::optional<std::filesystem::path> state = []() -> std::optional<std::filesystem::path> {
        auto base = platform::program_data_dir();
        if (!base)
            return std::nullopt;
        const std::filesystem::path folder = *base / "Zevox";
        struct stat info {};
        if (::stat((folder / "debug.txt").c_str(), &info) != 0)
            return std::nullopt;
        return folder;
    }();
    return state;
}

void trace(std::string_view message) {
    const auto& folder = tracing_enabled();
    if (!folder)
        return;
    // Appending lets several processes share one log; the pid in front of each line tells them
    // apart.
    const int fd = open_no_follow(*folder / "zevo_trace.log", O_APPEND);
    if (fd < 0)
        return;
    struct stat info {};
    // The size is tested before the write, so the last line may pass the cap: at 4194303 bytes a
    // line still goes in, at 4194304 none does.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) < trace_cap_bytes) {
        write_all(fd, "[pid " + std::to_string(getpid()) + "] " + std::string(message) + "\n");
    }
    ::close(fd);
}

std::string id_text(const com::Guid& guid) {
    return com::guid_to_text(guid, false);
}

void com_trace_qi_rejected(std::string_view object, const com::Guid* iid) {
    if (iid != nullptr)
        trace(std::string(object) + " REJECTED QI " + id_text(*iid));
}

void write_crash_file(std::string_view failure) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A clock set before 1970 gives a negative count, which becomes 0 in the file name.
    const long long seconds =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(now).count());
    const auto path = platform::temp_dir() / ("zevo-crash-" + std::to_string(seconds) + ".txt");

    void* frames[64];
    const int count = backtrace(frames, 64);
    std::string content = "zevo_mf.dll (inside the Frame Server service)\n";
    content += failure;
    content += "\n\n";
    // The strings and their array are one allocation, so a single free releases all of them. On
    // null the report is written without frames.
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i) {
            content += symbols[i];
            content += '\n';
        }
        std::free(symbols);
    }
    content += '\n';
    const int fd = open_no_follow(path, O_TRUNC);
    if (fd >= 0) {
        write_all(fd, content);
        ::close(fd);
    }
}

void install_crash_hook() {
    static std::once_flag once;
    std::call_once(once, [] { std::set_terminate(on_terminate); });
}

} // namespace zevo::mf::diag
