/*
 * Answers whether the camera backend is installed and current, and follows an install or uninstall
 * that runs in another process. After its first comparison, StateCache compares again only when
 * the file stamps differ. A request starts the elevated process and sets a watch; follow_install
 * then checks the registration, the library state and the install's error file on each pass until
 * an outcome shows or the deadline passes. Outcomes are told through the status text.
 */
#include "zevo-app/app/backend_cache.hpp"

#include "zevo-app/app/app_state.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/text_file.hpp"
#include "zevo-core/text.hpp"

#include <system_error>
#include <utility>

namespace zevo {

namespace backend {

FileStamp stamp_of(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status))
        return {};
    FileStamp stamp;
    stamp.exists = true;
    // Anything but a regular file, such as a directory, counts as size 0. A failed size or time
    // read leaves that field at its default, while the stamp still says the file exists.
    stamp.size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(file, error) : 0;
    if (error)
        stamp.size = 0;
    stamp.modified = std::filesystem::last_write_time(file, error);
    if (error)
        stamp.modified = {};
    return stamp;
}

StateCache::StateCache(Compare compare, Files files)
    : compare_(std::move(compare)), files_(std::move(files)) {}

BackendState StateCache::state() {
    if (!compare_ || looked_)
        return state_;
    looked_ = true;
    std::vector<FileStamp> now;
    if (files_)
        for (const std::filesystem::path& file : files_())
            now.push_back(stamp_of(file));
    // stamps_ holds nothing until the first comparison, so that one is not skipped. Without files_
    // the list is empty each time and equal from then on, so compare_ is not called again.
    if (stamps_ && *stamps_ == now)
        return state_;
    state_ = compare_();
    // These stamps were taken before the comparison, so a file replaced while it ran shows a
    // different stamp at the next frame's look and is compared again.
    stamps_ = std::move(now);
    return state_;
}

} // namespace backend

backend::BackendState App::backend_state() const {
    return state_->backend_cache.state();
}

bool App::recheck_backend() {
    State& s = *state_;
    s.backend_installed = s.parts.backend_registered();
    return s.backend_installed;
}

// No configured path, an unreadable file and a blank file all count as no error.
std::optional<std::string> App::install_error() const {
    const AppParts& parts = state_->parts;
    if (!parts.install_error_path)
        return std::nullopt;
    const auto text = config::read_text_file(parts.install_error_path());
    if (!text)
        return std::nullopt;
    const std::string_view trimmed = text::trim(*text);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

namespace {

backend::InstallWatch watch_from(bool installing, App::Clock::time_point now, const AppParts& parts) {
    backend::InstallWatch watch;
    watch.installing = installing;
    watch.deadline = now + backend::install_wait;
    if (parts.install_error_path)
        watch.error_file = backend::stamp_of(parts.install_error_path());
    return watch;
}

} // namespace

void App::request_install() {
    if (const Result<void> started = run_elevated("--install"); !started)
        set_status(started.error());
    else
        watch_install(true);
}

void App::request_uninstall() {
    // The camera goes off air whether or not the other process starts; what
    // it did shows in the registration, which the watch follows.
    const Result<void> started = run_elevated("--uninstall");
    stop_live();
    if (!started)
        set_status(started.error());
    else
        watch_install(false);
}

void App::watch_install(bool installing) {
    state_->install_watch = watch_from(installing, now(), state_->parts);
    set_status(std::string(installing ? i18n::key("Installing the camera…")
                                      : i18n::key("Uninstalling the camera…")));
}

bool App::install_running() const {
    return state_->install_watch.has_value();
}

void App::follow_install() {
    State& s = *state_;
    if (!s.install_watch)
        return;
    // A copy, because the kind of watch is still needed after the reset below.
    const backend::InstallWatch watch = *s.install_watch;
    const bool registered = s.parts.backend_registered();
    if (watch.installing) {
        // A reinstall over another build is done once the library matches.
        if (registered && backend_state() != backend::BackendState::Stale) {
            s.install_watch.reset();
            finish_install();
            return;
        }
        if (s.parts.install_error_path &&
            backend::stamp_of(s.parts.install_error_path()) != watch.error_file) {
            // A changed stamp alone is not an outcome: if the file was removed or holds only
            // blanks, install_error gives nothing and the watch goes on.
            if (const std::optional<std::string> error = install_error()) {
                s.install_watch.reset();
                s.backend_installed = registered;
                set_status(i18n::tr_fill("Install failed: {}", *error));
                return;
            }
        }
    } else if (!registered) {
        s.install_watch.reset();
        s.backend_installed = false;
        set_status(std::string(i18n::key("Uninstalled. Other apps no longer see the camera.")));
        return;
    }
    // With the 20-second wait, a watch set at 100 s still returns here at 119 s and gives up from
    // 120 s on.
    if (now() < watch.deadline)
        return;
    s.install_watch.reset();
    if (watch.installing) {
        finish_install();
        return;
    }
    s.backend_installed = registered;
    set_status(std::string(i18n::key("The camera is still installed: the uninstall did not finish.")));
}

void App::finish_install() {
    if (recheck_backend()) {
        // follow_install clears the watch before it calls this. A call made while an install watch
        // still runs clears it here, so that follow_install does not announce the outcome again;
        // an uninstall watch is left in place.
        if (state_->install_watch && state_->install_watch->installing)
            state_->install_watch.reset();
        if (state_->parts.install_error_path) {
            std::error_code ignored;
            // Removed so that an old failure text is not taken for the reason at a later check; a
            // failed removal is ignored.
            std::filesystem::remove(state_->parts.install_error_path(), ignored);
        }
        set_status(std::string(i18n::key("Installed. Press Go Live to publish it.")));
        return;
    }
    const std::optional<std::string> error = install_error();
    set_status(error ? i18n::tr_fill("Install failed: {}", *error)
                     : std::string(i18n::key("Still not installed.")));
}

Result<void> App::run_elevated(std::string_view argument) const {
    const AppParts& parts = state_->parts;
    if (!parts.run_elevated)
        return fail("Could not start the camera installer: this build has no installer.");
    return parts.run_elevated(argument);
}

} // namespace zevo
