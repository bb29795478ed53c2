#include "zevo-app/shell/openers.hpp"

#include "zevo-platform/paths.hpp"

#include <cerrno>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zevo::app_paths {

namespace fs = std::filesystem;

std::expected<void, std::error_code> spawn_detached(const std::string& program,
                                                    const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return std::unexpected(std::error_code(error, std::generic_category()));
    // Only the process id is held: the child is reaped whenever it ends.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

Result<void> open_with_shell(std::string_view target) {
    if (target.empty() || target.front() == '-')
        return fail("refused to open a target that begins with \"-\"");
    if (auto started = spawn_detached("xdg-open", {std::string(target)}); !started)
        return fail(started.error().message());
    return {};
}

std::optional<fs::path> third_party_licenses() {
    const auto folder = platform::program_dir();
    if (!folder)
        return std::nullopt;
    const fs::path path = *folder / "THIRD_PARTY_LICENSES.txt";
    std::error_code error;
    const auto status = fs::status(path, error);
    return error || !fs::exists(status) ? std::nullopt : std::optional(path);
}

std::string streamdeck_page_url(std::string_view server_url) {
    while (!server_url.empty() && server_url.back() == '/')
        server_url.remove_suffix(1);
    return std::string(server_url) + "/streamdeck";
}

std::optional<fs::path> stream_deck_file(const std::optional<fs::path>& program_dir,
                                         std::string_view file_name) {
    if (!program_dir)
        return std::nullopt;
    const fs::path path = *program_dir / "streamdeck" / file_name;
    std::error_code error;
    return fs::exists(path, error) ? std::optional(path) : std::nullopt;
}

} // namespace zevo::app_paths
