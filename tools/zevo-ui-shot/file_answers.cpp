/*
 * Answers file dialogs from a list of prepared lines, used up in order. The list is read from the
 * environment's file when app_part() is called, and the function it returns then logs each request
 * and takes one line for it. The position in the list is the only state that changes, so answers
 * depend on the order in which dialogs open.
 */
#include "tools/zevo-ui-shot/file_answers.hpp"

#include "zevo-core/config/text_file.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace zevo::ui_shot {

std::string describe_request(const platform::FileDialogRequest& request) {
    std::string text = request.filter.name + " (";
    for (std::size_t i = 0; i < request.filter.extensions.size(); ++i)
        text += (i > 0 ? ", " : "") + request.filter.extensions[i];
    text += ")";
    if (request.mode == platform::FileDialogRequest::Mode::Save)
        text += ", saving as \"" + request.suggested + "\"";
    return text;
}

FileAnswers FileAnswers::from_environment() {
    std::vector<std::string> lines;
    const char* file = std::getenv("ZEVO_UI_SHOT_FILES");
    if (file == nullptr || *file == '\0')
        return FileAnswers(std::move(lines));
    const Result<std::string> text = config::read_text_file(file);
    if (!text) {
        std::cerr << "zevo-ui-shot: cannot read ZEVO_UI_SHOT_FILES " << file << ": " << text.error() << "\n";
        return FileAnswers(std::move(lines));
    }
    std::size_t at = 0;
    // Empty lines in the middle are kept, as they stand for a cancelled dialog. A final newline
    // adds no extra line: for "a\n" the first round stores "a" and moves to 2, the size of the
    // text, which ends the loop.
    while (at < text->size()) {
        std::size_t end = text->find('\n', at);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(at, end - at);
        // Drops the carriage return of Windows line endings, which would otherwise become part of
        // the path.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return FileAnswers(std::move(lines));
}

std::function<platform::FileDialogAnswer(const platform::FileDialogRequest&)> FileAnswers::app_part() {
    // Shared because std::function may be copied, and the copies must advance one common position
    // instead of each starting over.
    auto answers = std::make_shared<FileAnswers>(from_environment());
    return [answers](const platform::FileDialogRequest& request) { return answers->answer(request); };
}

platform::FileDialogAnswer FileAnswers::answer(const platform::FileDialogRequest& request) {
    std::cerr << "zevo-ui-shot: file dialog: " << describe_request(request) << "\n";
    if (next_ >= lines_.size())
        return std::optional<std::string>();
    // The line is used up even when it is empty, so a cancel also moves on to the next answer.
    std::string line = lines_[next_++];
    if (line.empty())
        return std::optional<std::string>();
    return std::optional<std::string>(std::move(line));
}

} // namespace zevo::ui_shot
