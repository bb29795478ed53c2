/*
 * Puts the help page on disk and hands its address to a browser. The current language index
 * becomes a code, the code picks a file path, and the page is built and written only when that
 * file is missing or empty. Failures come back as a Result; separately, a mutex-guarded slot
 * carries one failure text between threads until it is taken.
 */
#include "zevo-app/net/guide.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-core/settings_folder.hpp"
#include "zevo-core/version.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace zevo::help_doc {

namespace {

std::mutex failure_mutex;
std::optional<std::string> failure_slot;

// The page goes into this user's own folder, so nobody else can plant a file
// in its place; a link there is not followed.
Result<void> write_page(const std::filesystem::path& path, const std::string& page) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return fail(ec.message());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(std::strerror(errno));
    std::size_t done = 0;
    // A single write may accept only part of the page: if 4096 of 10000 bytes go out, the next
    // call starts at byte 4096 with 5904 left.
    while (done < page.size()) {
        ssize_t n = ::write(fd, page.data() + done, page.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        return fail(std::strerror(errno));
    return {};
}

} // namespace

std::string_view language_code(unsigned index) {
    return i18n::LANGUAGE_CODES[std::min<std::size_t>(index, i18n::language_count - 1)];
}

std::filesystem::path guide_path(std::string_view code) {
    return config::config_dir() / "guide" / fmt::format("zevox-guide-{}-{}.html", version_text, code);
}

Result<void> open_guide(std::string_view anchor) {
    return open_guide(anchor, app_paths::open_with_shell);
}

Result<void> open_guide(std::string_view anchor, const Opener& opener) {
    // Read once, so path and page agree even if the language changes meanwhile.
    std::string_view code = language_code(i18n::LANGUAGE.load());
    auto path = guide_path(code);
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // A non-empty file is reused unread, so edited texts appear only under a new version_text or
    // after the file is deleted.
    if (ec || size == 0) {
        if (auto written = write_page(path, document(code)); !written)
            return fail("Could not write the guide: " + written.error());
    }
    std::string address = "file://" + path.string() + "#" + std::string(anchor);
    if (auto opened = opener(address); !opened)
        return fail("Could not open the guide: " + opened.error());
    return {};
}

void report_failure(std::string text) {
    std::lock_guard lock(failure_mutex);
    failure_slot = std::move(text);
}

std::optional<std::string> take_failure() {
    std::lock_guard lock(failure_mutex);
    auto taken = std::move(failure_slot);
    // Moving from an optional leaves it engaged, so without this reset the next call would return
    // a leftover string.
    failure_slot.reset();
    return taken;
}

} // namespace zevo::help_doc
