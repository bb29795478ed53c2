// zevo-ui-shot run as outside checks run it: in the test's folder, on a
// settings folder of its own, with its tree read back. `shot` runs the
// tool's whole run in this process on headless windows, for the checks that
// read the tree, the events and the settings file; `tool` starts the tool
// itself on the display, for the checks of its pictures and of the program
// under X.
#pragma once

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "tools/zevo-ui-shot/headless_windows.hpp"
#include "tools/zevo-ui-shot/shot.hpp"

#include "zevo-base/json/json.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace zevo::ui_shot_testing {

using testing::read_file;
using testing::TempDir;

struct Outcome {
    int exit = -1;
    std::string output; // standard output and error together
};

class UiShot : public ::testing::Test {
protected:
    // The tool's run in this process, headless: in the test's folder, on a
    // settings folder of its own; what it prints is the outcome's output.
    // It draws nothing, so --png writes no picture.
    Outcome shot(const std::vector<std::string>& args) {
        testing::ScopedEnv env;
        env.set("APPDATA", dir.file("appdata").string());
        env.set("ZEVO_FRAME_PATH", dir.file("frame.bin").string());
        env.set("ZEVO_MULTI", "1");
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        std::ostringstream said;
        std::streambuf* out = std::cout.rdbuf(said.rdbuf());
        std::streambuf* err = std::cerr.rdbuf(said.rdbuf());
        const std::vector<std::string_view> views(args.begin(), args.end());
        Outcome outcome;
        outcome.exit = ui_shot::shot_main(views, ui_shot::open_headless_windows);
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
        std::filesystem::current_path(before);
        outcome.output = said.str();
        return outcome;
    }

    // Runs the tool itself in the test's folder, on a settings folder of its
    // own, drawing on the display.
    Outcome tool(std::vector<std::string> args) {
        args.insert(args.begin(), ZEVO_UI_SHOT_TOOL);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_text = {"APPDATA=" + dir.file("appdata").string(),
                                             "ZEVO_FRAME_PATH=" + dir.file("frame.bin").string(),
                                             "ZEVO_MULTI=1", "LIBGL_ALWAYS_SOFTWARE=1"};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            if (!entry.starts_with("APPDATA=") && !entry.starts_with("ZEVO_FRAME_PATH=") &&
                !entry.starts_with("ZEVO_MULTI="))
                env_text.push_back(entry);
        }
        std::vector<char*> env;
        for (std::string& e : env_text)
            env.push_back(e.data());
        env.push_back(nullptr);

        const std::string log = dir.file("output.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
        pid_t pid = -1;
        const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome out;
        if (started != 0)
            return out;
        int status = 0;
        waitpid(pid, &status, 0);
        out.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out.output = read_file(log);
        return out;
    }

    std::string script(const std::string& text) {
        const auto path = dir.file("script.txt");
        std::ofstream(path) << text;
        return path.string();
    }

    json::JsonValue tree(const std::string& name = "tree.json") {
        auto parsed = json::value_from_str(read_file(dir.file(name)));
        EXPECT_TRUE(parsed) << read_file(dir.file(name));
        return parsed ? *parsed : json::JsonValue();
    }

    // The nodes of `window` with that label.
    static std::vector<json::JsonValue> nodes(const json::JsonValue& t, std::string_view window,
                                              std::string_view label) {
        std::vector<json::JsonValue> found;
        for (const json::JsonValue& n : *t["nodes"].as_array())
            if (n["window"] == json::JsonValue(window) && n["label"] == json::JsonValue(label))
                found.push_back(n);
        return found;
    }

    TempDir dir;
};

// The readout of the ui2 gallery, "changed: …", in a tree.
inline std::string readout(const json::JsonValue& t) {
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const auto* label = n["label"].as_string(); label && label->starts_with("changed: "))
            return *label;
    return {};
}

// The centre of a node's rectangle, as a script's "X Y".
inline std::string centre_of(const json::JsonValue& node) {
    const json::JsonValue& r = node["rect"];
    const double x = r["x"].as_f64().value_or(0) + r["w"].as_f64().value_or(0) / 2;
    const double y = r["y"].as_f64().value_or(0) + r["h"].as_f64().value_or(0) / 2;
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

// Whether some node of the tree has a label that starts with `start`.
inline bool has_label_starting(const json::JsonValue& t, std::string_view start) {
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const auto* label = n["label"].as_string(); label && label->starts_with(start))
            return true;
    return false;
}

// A settings file in Expert mode with the tour done and one scene "Intro".
inline constexpr std::string_view expert_settings = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "profiles": [{"name": "Intro"}],
  "active_profile": 0,
  "ui": {"mode": "expert", "tour_done": true}
})";

} // namespace zevo::ui_shot_testing
