/*
 * Appends lines to the log file and reads its tail back. The first log_file_path() call builds one
 * Logger and publishes it through `built`; write() and recent_lines() look there and return early
 * while it is null. A write goes to the test sink first, then, under the file lock, checks the
 * size, rotates if needed and appends. The sink has its own lock and works without a logger.
 */
#include "zevo-core/log.hpp"

#include "zevo-core/settings_folder.hpp"
#include "zevo-core/utf8.hpp"

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo::log {
namespace {

// Above this size the next write rotates the file first.
constexpr off_t rotate_above = 5 * 1024 * 1024;

struct Logger {
    std::filesystem::path path;
    std::mutex file_lock;
    int fd = -1; // -1: logging is off for the rest of the run
};

// The release store in log_file_path() pairs with the acquire loads, so a thread that sees the
// pointer also sees the path and descriptor filled in.
std::atomic<Logger*> built{nullptr};

struct Sink {
    std::mutex lock;
    TestSink sink;
};

// Never freed, like the logger: threads that end during exit may still log.
Sink& test_sink() {
    static auto* const sink = new Sink;
    return *sink;
}

void to_test_sink(std::string_view category, std::string_view message) {
    Sink& s = test_sink();
    std::lock_guard lock(s.lock);
    if (s.sink)
        s.sink(category, message);
}

// O_APPEND puts each write at the file's current end, O_NOFOLLOW refuses a symbolic link as the
// last path component, and 0600 limits a new file to its owner. Failure gives -1, which turns
// logging off.
int open_for_append(const std::filesystem::path& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

Logger* build() {
    // Never freed: lines may be written until the very end of the process.
    auto* logger = new Logger;
    const auto dir = config::config_dir() / "logs";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    logger->path = dir / "zevo.log";
    logger->fd = open_for_append(logger->path);
    return logger;
}

std::filesystem::path rotated(const std::filesystem::path& path, int n) {
    return std::filesystem::path(path.string() + "." + std::to_string(n));
}

// The caller holds file_lock. The oldest file goes first: .2 is removed, .1 becomes .2, then the
// current log becomes .1; the other order would overwrite .1 before it was kept. An open
// descriptor follows a renamed file, so the path has to be opened anew.
void rotate(Logger& logger) {
    close(logger.fd);
    logger.fd = -1;
    std::error_code ec;
    std::filesystem::remove(rotated(logger.path, 2), ec);
    if (std::filesystem::exists(rotated(logger.path, 1), ec))
        std::filesystem::rename(rotated(logger.path, 1), rotated(logger.path, 2), ec);
    std::filesystem::rename(logger.path, rotated(logger.path, 1), ec);
    logger.fd = open_for_append(logger.path);
}

long long unix_seconds() {
    const auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return secs < 0 ? 0 : secs;
}

} // namespace

const std::filesystem::path& log_file_path() {
    static Logger* const logger = [] {
        Logger* made = build();
        built.store(made, std::memory_order_release);
        return made;
    }();
    return logger->path;
}

void set_test_sink(TestSink sink) {
    Sink& s = test_sink();
    std::lock_guard lock(s.lock);
    s.sink = std::move(sink);
}

void write(std::string_view category, std::string_view message) {
    to_test_sink(category, message);
    Logger* logger = built.load(std::memory_order_acquire);
    if (logger == nullptr)
        return;
    std::lock_guard lock(logger->file_lock);
    if (logger->fd < 0)
        return;
    struct stat info {};
    if (fstat(logger->fd, &info) == 0 && info.st_size > rotate_above) {
        rotate(*logger);
        if (logger->fd < 0)
            return;
    }
    const std::string line = fmt::format("[{}] {}: {}\n", unix_seconds(), category, message);
    // The system may take only part of the line, so the loop goes on from `done`; an error drops
    // the rest.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(logger->fd, line.data() + done, line.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

std::string recent_lines(std::size_t n) {
    Logger* logger = built.load(std::memory_order_acquire);
    if (logger == nullptr || n == 0)
        return {};
    std::ifstream file(logger->path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream content;
    content << file.rdbuf();
    const std::string text = std::move(content).str();
    if (!utf8::is_valid(text))
        return {};
    std::deque<std::string_view> lines;
    std::string_view rest = text;
    // The deque keeps at most the last n lines as views into `text`: with n = 2, "a\nb\nc\n"
    // leaves b and c. The final line feed ends c and adds no empty line.
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (lines.size() > n)
            lines.pop_front();
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}

} // namespace zevo::log
