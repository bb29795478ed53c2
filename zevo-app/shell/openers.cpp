#include "zevo-app/shell/openers.hpp"

#include "zevo-app/entry/backend.hpp"
#include "zevo-app/net/guide.hpp"

namespace zevo::app_paths {

namespace fs = std::filesystem;

Result<void> open_with_shell(std::string_view target) {
    if (target.empty() || target.front() == '-') {
        return fail("refused to open a target that begins with \"-\"");
    }
    return help_doc::open_with_xdg(std::string(target));
}

std::optional<fs::path> third_party_licenses() {
    const auto folder = backend::exe_dir();
    if (!folder) {
        return std::nullopt;
    }
    const fs::path path = *folder / "THIRD_PARTY_LICENSES.txt";
    std::error_code error;
    const auto status = fs::status(path, error);
    return error || !fs::exists(status) ? std::nullopt : std::optional(path);
}

std::string streamdeck_page_url(std::string_view server_url) {
    while (!server_url.empty() && server_url.back() == '/') {
        server_url.remove_suffix(1);
    }
    return std::string(server_url) + "/streamdeck";
}

std::optional<fs::path> stream_deck_file(const std::optional<fs::path>& program_dir,
                                         std::string_view file_name) {
    if (!program_dir) {
        return std::nullopt;
    }
    const fs::path path = *program_dir / "streamdeck" / file_name;
    std::error_code error;
    return fs::exists(path, error) ? std::optional(path) : std::nullopt;
}

} // namespace zevo::app_paths
