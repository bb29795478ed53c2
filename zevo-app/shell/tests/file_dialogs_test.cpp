/*
 * Tests the file pickers without opening a window. A picker takes a seam, the function that shows
 * the dialog, and a setter for the status text; ScriptedDialog and Statuses supply recording
 * versions of both. Where the outcome of a real process matters, stand_in runs
 * platform::run_chooser on a small shell script instead. The tests then compare the request made,
 * the path returned and the statuses set.
 */
#include "zevo-app/shell/file_dialogs.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/settings_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zevo {
namespace {

namespace fs = std::filesystem;
using platform::FileDialogAnswer;
using platform::FileDialogRequest;

// A scripted dialog: hands out prepared answers in order and records what
// it was asked.
struct ScriptedDialog {
    std::vector<FileDialogAnswer> answers;
    std::vector<FileDialogRequest> requests;

    file_dialogs::Seam seam() {
        // Captures this: the ScriptedDialog must outlive the seam and stay where it is.
        return [this](const FileDialogRequest& request) -> FileDialogAnswer {
            requests.push_back(request);
            // Once the answers are used up, each further request is answered as a cancel.
            if (answers.empty())
                return std::optional<std::string>{};
            FileDialogAnswer next = answers.front();
            answers.erase(answers.begin());
            return next;
        };
    }
};

// The statuses set, in order.
struct Statuses {
    std::vector<std::string> seen;
    file_dialogs::StatusSetter setter() {
        return [this](std::string text) { seen.push_back(std::move(text)); };
    }
};

// The real runner over a stand-in chooser that prints `printed` and ends
// with `code`.
file_dialogs::Seam stand_in(const testing::TempDir& dir, const std::string& printed, int code) {
    // The output goes through a file and cat, so newlines and bytes that are not UTF-8 arrive
    // unchanged and need no shell quoting.
    std::ofstream(dir.file("answer"), std::ios::binary) << printed;
    const fs::path script = dir.file("chooser");
    std::ofstream(script) << "#!/bin/sh\ncat '" << dir.file("answer").string() << "'\nexit " << code << "\n";
    fs::permissions(script, fs::perms::owner_all);
    // The script path is copied into the lambda, but the files are in dir, which must live until
    // the last call.
    return [script](const FileDialogRequest& request) { return platform::run_chooser(script, request); };
}

TEST(FileDialogs, EachPickerAsksWithItsFilter) {
    using Picker = std::optional<std::string> (*)(const file_dialogs::Seam&, file_dialogs::WindowId,
                                                  const file_dialogs::StatusSetter&);
    struct Case {
        Picker pick;
        std::string name;
        std::vector<std::string> extensions;
    };
    const Case cases[] = {
        {file_dialogs::pick_audio, "Audio", {"mp3", "wav", "flac", "ogg"}},
        {file_dialogs::pick_image, "Images", {"png", "jpg", "jpeg", "bmp"}},
        {file_dialogs::pick_powerpoint, "PowerPoint", {"pptx", "ppt", "ppsx", "pps"}},
    };
    for (const Case& c : cases) {
        // A fresh dialog and status list for each picker, so the request count of 1 and the
        // absence of statuses belong to this case alone.
        ScriptedDialog dialog;
        dialog.answers.push_back(std::optional<std::string>{"/media/file"});
        Statuses status;
        EXPECT_EQ(c.pick(dialog.seam(), 42, status.setter()), "/media/file");
        ASSERT_EQ(dialog.requests.size(), 1u);
        const FileDialogRequest& asked = dialog.requests[0];
        EXPECT_EQ(asked.mode, FileDialogRequest::Mode::Open);
        EXPECT_EQ(asked.filter.name, c.name);
        EXPECT_EQ(asked.filter.extensions, c.extensions);
        EXPECT_EQ(asked.parent, 42u);
        EXPECT_TRUE(status.seen.empty());
    }
}

TEST(FileDialogs, CancelLeavesTheSettingAlone) {
    ScriptedDialog dialog;
    // An empty optional is a cancel, not a failure: the picker returns nothing and sets no status,
    // so the setting keeps its value.
    dialog.answers.push_back(std::optional<std::string>{});
    Statuses status;
    std::string setting = "/kept.png";
    if (auto chosen = file_dialogs::pick_image(dialog.seam(), std::nullopt, status.setter()))
        setting = *chosen;
    EXPECT_EQ(setting, "/kept.png");
    EXPECT_TRUE(status.seen.empty());
}

TEST(FileDialogs, SaveProposesASafeName) {
    ScriptedDialog dialog;
    // The byte \xff is never valid in UTF-8; the path must still come back byte for byte.
    dialog.answers.push_back(std::optional<std::string>{"/out/\xff.json"});
    Statuses status;
    // The save path is the bytes given: nothing is stored from it.
    EXPECT_EQ(file_dialogs::save_file(dialog.seam(), "Scene sets", {"json"}, "a/b\\c", 7, status.setter()),
              "/out/\xff.json");
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].mode, FileDialogRequest::Mode::Save);
    // Both separators in the proposed name become "_", so the suggestion cannot name another
    // folder.
    EXPECT_EQ(dialog.requests[0].suggested, "a_b_c");
    EXPECT_EQ(dialog.requests[0].filter.extensions, std::vector<std::string>{"json"});
}

TEST(FileDialogs, ChooserOutcomes) {
    testing::TempDir names;
    // A file whose name already holds the replacement character: the
    // converted text still names it, so it is kept.
    const std::string replaced = (names.path() / "caf\xEF\xBF\xBD.png").string();
    std::ofstream(replaced) << "x";
    // This name itself is not on disk. \xE9 alone is not valid UTF-8 and is converted to the
    // replacement character, which gives the name of the file made above.
    const std::string not_utf8_existing = (names.path() / "caf\xE9.png").string();
    // Converted the same way, but no file has the resulting name, so the choice is refused with a
    // status.
    const std::string not_utf8_missing = (names.path() / "gone\xE9.png").string();

    struct Case {
        std::string printed;
        int code;
        std::optional<std::string> chosen;
        std::vector<std::string> statuses;
    };
    // The newline the chooser prints is not part of the path. Code 1 is a cancel and stays silent;
    // code 5 is a failure and is told with its number.
    const Case cases[] = {
        {"/a/b.png\n", 0, "/a/b.png", {}},
        {not_utf8_existing + "\n", 0, replaced, {}},
        {not_utf8_missing + "\n", 0, std::nullopt, {"Could not use that file."}},
        {"", 1, std::nullopt, {}},
        {"", 5, std::nullopt, {"Could not open the file dialog: zevo-file-chooser ended with code 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed + std::to_string(c.code));
        testing::TempDir dir;
        Statuses status;
        EXPECT_EQ(file_dialogs::pick_image(stand_in(dir, c.printed, c.code), std::nullopt, status.setter()),
                  c.chosen);
        EXPECT_EQ(status.seen, c.statuses);
    }
}

TEST(FileDialogs, MissingChooserIsTold) {
    testing::TempDir dir;
    const fs::path missing = dir.file("zevo-file-chooser");
    Statuses status;
    const file_dialogs::Seam seam = [&](const FileDialogRequest& r) {
        return platform::run_chooser(missing, r);
    };
    EXPECT_EQ(file_dialogs::pick_audio(seam, std::nullopt, status.setter()), std::nullopt);
    ASSERT_EQ(status.seen.size(), 1u);
    // rfind with position 0 matches only at the start; the text after this prefix is left open.
    EXPECT_EQ(status.seen[0].rfind("Could not open the file dialog: zevo-file-chooser could not start", 0),
              0u)
        << status.seen[0];
    // No seam at all is told the same way, never a button that does nothing.
    Statuses none;
    EXPECT_EQ(file_dialogs::pick_audio({}, std::nullopt, none.setter()), std::nullopt);
    ASSERT_EQ(none.seen.size(), 1u);
    EXPECT_EQ(none.seen[0].rfind("Could not open the file dialog: ", 0), 0u);
}

TEST(FileDialogs, LegacySettingsPathSitsBesideTheSettingsFolder) {
    testing::TempDir dir;
    testing::ScopedEnv env;
    env.set("APPDATA", dir.path().string());
    EXPECT_EQ(app::legacy_config_path(), dir.path() / "Zevox" / "config.json");
    // Two parent_path calls drop "config.json" and "Zevox", leaving the folder that must also hold
    // the settings folder.
    EXPECT_EQ(app::legacy_config_path().parent_path().parent_path(), config::config_dir().parent_path());
}

} // namespace
} // namespace zevo
