// The desktop's own "open file" and "save file" dialogs. They run in a
// program of their own, zevo-file-chooser (beside the running program), so
// that the toolkit of the desktop never loads into this process; the calling
// thread waits until the dialog closes, as a modal dialog does.
#pragma once

#include "zevo-base/result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::platform {

// One named filter: the dialog shows only files with these extensions
// (without the dot, matched in either case).
struct Filter {
    std::string name;
    std::vector<std::string> extensions;
};

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    Filter filter;
    std::string suggested;               // the proposed name when saving
    std::optional<std::uint64_t> parent; // the window the dialog belongs to
};

// The chosen path as the bytes the chooser printed, nothing when the user
// cancelled, or the reason the dialog could not be shown.
using FileDialogAnswer = Result<std::optional<std::string>>;

// A proposed file name made safe to hand on: path separators and control
// characters become "_" (names come from imported files).
std::string safe_file_name(std::string_view name);

// The arguments zevo-file-chooser is started with (without the program).
std::vector<std::string> chooser_arguments(const FileDialogRequest& request);

// Runs `chooser` with the request's arguments (no shell, nothing but its
// standard output open in it), reads its answer and waits for it. Exit 0:
// the printed path without its final newline; 1: cancelled; anything else,
// or a program that cannot be started, fails.
FileDialogAnswer run_chooser(const std::filesystem::path& chooser, const FileDialogRequest& request);

// Runs zevo-file-chooser from the running program's folder.
FileDialogAnswer show_file_dialog(const FileDialogRequest& request);

FileDialogAnswer open_file(const Filter& filter, std::optional<std::uint64_t> parent = std::nullopt);
FileDialogAnswer save_file(const Filter& filter, std::string_view suggested,
                           std::optional<std::uint64_t> parent = std::nullopt);

} // namespace zevo::platform
