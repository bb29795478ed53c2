// The answers of a run's file dialogs: no real dialog may block a scripted
// run, so each dialog takes the next line of the file named by
// ZEVO_UI_SHOT_FILES as the chosen path; an empty line, no line left or no
// such variable cancels. Each request goes to standard error.
#pragma once

#include "zevo-platform/file_dialog.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui_shot {

// "Images (png, jpg, jpeg, bmp)", and for a save its proposed name.
std::string describe_request(const platform::FileDialogRequest& request);

class FileAnswers {
public:
    // The lines of the file named by the variable, if it is set and
    // readable.
    static FileAnswers from_environment();
    explicit FileAnswers(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    platform::FileDialogAnswer answer(const platform::FileDialogRequest& request);

    // The App's file-dialog part answering from the environment's file.
    static std::function<platform::FileDialogAnswer(const platform::FileDialogRequest&)> app_part();

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

} // namespace zevo::ui_shot
