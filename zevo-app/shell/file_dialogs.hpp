// The file pickers of the interface: each opens the desktop's file dialog
// with one named filter through the seam the caller holds (the App's
// AppParts::file_dialog), and tells the user through the status setter when
// the dialog cannot be shown or the chosen name cannot be used. A cancel
// returns nothing and sets no status, so the caller's setting stays as it was.
#pragma once

#include "zevo-platform/file_dialog.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {

namespace file_dialogs {

// Shows one dialog; the real one runs zevo-file-chooser.
using Seam = std::function<platform::FileDialogAnswer(const platform::FileDialogRequest&)>;
using StatusSetter = std::function<void(std::string)>;
using WindowId = std::optional<std::uint64_t>;

// "Audio": mp3, wav, flac, ogg.
std::optional<std::string> pick_audio(const Seam& seam, WindowId window, const StatusSetter& status);
// "Images": png, jpg, jpeg, bmp.
std::optional<std::string> pick_image(const Seam& seam, WindowId window, const StatusSetter& status);
// "PowerPoint": pptx, ppt, ppsx, pps.
std::optional<std::string> pick_powerpoint(const Seam& seam, WindowId window, const StatusSetter& status);
// "Video": mp4, mov, mkv, avi, webm, wmv.
std::optional<std::string> pick_video(const Seam& seam, WindowId window, const StatusSetter& status);

// An open dialog with any filter. The path comes back as text: bytes that
// are not UTF-8 become U+FFFD, and when that text then names no file it is
// dropped with "Could not use that file." rather than stored as a setting
// that could never open.
std::optional<std::string> pick_file(const Seam& seam, std::string_view name,
                                     std::vector<std::string> extensions, WindowId window,
                                     const StatusSetter& status);

// A save dialog that proposes `suggested` (separators and control characters
// become "_") and asks before replacing a file. The path is the bytes given.
std::optional<std::string> save_file(const Seam& seam, std::string_view name,
                                     std::vector<std::string> extensions, std::string_view suggested,
                                     WindowId window, const StatusSetter& status);

} // namespace file_dialogs

namespace app {

// The earlier major version's settings file, beside the settings folder:
// the application-data folder joined with "Zevox" and "config.json". Only
// the path is built; nothing is checked or created.
std::filesystem::path legacy_config_path();

} // namespace app

} // namespace zevo
