/*
 * Turns a request for a file into a path, using a dialog function the caller supplies. The fixed
 * pickers only choose a filter and hand over to pick_file; pick_file and save_file both build a
 * request and pass it through ask, where a failure is logged and shown. Only an opened path is
 * then tested for being usable as text. An empty result stands for a cancel as well as a failure.
 */
#include "zevo-app/shell/file_dialogs.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/utf8.hpp"
#include "zevo-platform/paths.hpp"

#include <system_error>
#include <utility>

namespace zevo {

namespace file_dialogs {

namespace {

// Asks the seam; a dialog that cannot be shown is logged and told.
std::optional<std::string> ask(const Seam& seam, const platform::FileDialogRequest& request,
                               const StatusSetter& status) {
    // Starting from a failure sends an empty seam down the same error path as a failed dialog;
    // calling an empty std::function would throw instead.
    platform::FileDialogAnswer answer = fail("no file dialog is available");
    if (seam)
        answer = seam(request);
    if (!answer) {
        log::write("file-dialog", "could not open the file dialog: " + answer.error());
        status(i18n::tr_fill("Could not open the file dialog: {}", answer.error()));
        return std::nullopt;
    }
    // A cancel is a successful answer without a path, so it gets past the error branch and sets no
    // status.
    return std::move(*answer);
}

platform::FileDialogRequest request(platform::FileDialogRequest::Mode mode, std::string_view name,
                                    std::vector<std::string> extensions, std::string suggested,
                                    WindowId window) {
    return {mode, {std::string(name), std::move(extensions)}, std::move(suggested), window};
}

} // namespace

std::optional<std::string> pick_audio(const Seam& seam, WindowId window, const StatusSetter& status) {
    return pick_file(seam, i18n::tr("Audio"), {"mp3", "wav", "flac", "ogg"}, window, status);
}

std::optional<std::string> pick_image(const Seam& seam, WindowId window, const StatusSetter& status) {
    return pick_file(seam, i18n::tr("Images"), {"png", "jpg", "jpeg", "bmp"}, window, status);
}

std::optional<std::string> pick_powerpoint(const Seam& seam, WindowId window, const StatusSetter& status) {
    return pick_file(seam, i18n::tr("PowerPoint"), {"pptx", "ppt", "ppsx", "pps"}, window, status);
}

std::optional<std::string> pick_video(const Seam& seam, WindowId window, const StatusSetter& status) {
    return pick_file(seam, i18n::tr("Video"), {"mp4", "mov", "mkv", "avi", "webm", "wmv"}, window, status);
}

std::optional<std::string> pick_file(const Seam& seam, std::string_view name,
                                     std::vector<std::string> extensions, WindowId window,
                                     const StatusSetter& status) {
    auto chosen =
        ask(seam, request(platform::FileDialogRequest::Mode::Open, name, std::move(extensions), {}, window),
            status);
    if (!chosen)
        return std::nullopt;
    // Valid text is returned without looking at the disk; only a converted name needs the test
    // below.
    if (utf8::is_valid(*chosen))
        return chosen;
    std::string text = utf8::to_valid_lossy(*chosen);
    // With an error code, exists() does not throw: a path that cannot be examined counts as
    // absent. A name holding a stray 0xFF byte, for example, becomes one with U+FFFD, which
    // normally names no file.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(text), ec)) {
        log::write("file-dialog", "the chosen file's name is not UTF-8 and cannot be used: " + text);
        status(std::string(i18n::tr("Could not use that file.")));
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> save_file(const Seam& seam, std::string_view name,
                                     std::vector<std::string> extensions, std::string_view suggested,
                                     WindowId window, const StatusSetter& status) {
    // pick_file's existence test is left out because a file about to be saved need not exist yet.
    return ask(seam,
               request(platform::FileDialogRequest::Mode::Save, name, std::move(extensions),
                       platform::safe_file_name(suggested), window),
               status);
}

} // namespace file_dialogs

namespace app {

std::filesystem::path legacy_config_path() {
    return platform::app_data_dir() / "Zevox" / "config.json";
}

} // namespace app

} // namespace zevo
