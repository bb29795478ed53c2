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
    if (stamps_ && *stamps_ == now)
        return state_;
    state_ = compare_();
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

void App::request_install() {
    if (const Result<void> started = run_elevated("--install"); !started)
        set_status(started.error());
    else
        set_status(std::string(i18n::key("Installing… approve the prompt, then click Refresh.")));
}

void App::finish_install() {
    if (recheck_backend()) {
        if (state_->parts.install_error_path) {
            std::error_code ignored;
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
        return fail("Could not start the elevated installer: this build has no installer.");
    return parts.run_elevated(argument);
}

} // namespace zevo
