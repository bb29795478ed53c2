// Whole runs of the program on the test display, watched from outside as a
// user and other programs see it: the frame file, the settings folder, the
// virtual camera, the remote control over HTTP, the log and the exit code.
// Each run has a network of its own, so nothing it starts can reach past
// this test.
#include "testing/child_process.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/entry/tests/program_harness.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/stream_key.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace zevo::testing::program;
using zevo::AppConfig;
using zevo::Profile;

// Settings that keep a run to itself: no update check or drawing-room
// client, the tour already seen.
AppConfig quiet_settings() {
    AppConfig config;
    config.check_updates = false;
    config.web_annotation_control = false;
    config.ui.tour_done = true;
    return config;
}

// Settings as an earlier run left them, written with the program's own
// writer (and its own key for secrets) into the run's settings folder.
void write_settings(const Folders& folders, const AppConfig& config) {
    zevo::testing::ScopedEnv env;
    env.set("APPDATA", folders.app_data.string());
    ASSERT_TRUE(config.save());
}

// The digits that follow `label` in `text`.
std::optional<std::uint64_t> number_after(const std::string& text, std::string_view label) {
    const auto at = text.find(label);
    if (at == std::string::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const char* begin = text.data() + at + label.size();
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end == begin)
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> frame_number(const Folders& folders) {
    const Ran info = run(ZEVO_FRAME_TOOL, {"info"}, folders, 30s);
    if (info.code != 0)
        return std::nullopt;
    return number_after(info.output, "frame number: ");
}

// Where each of `lines` first appears in the log; npos when missing.
std::vector<std::size_t> positions(const std::string& log, const std::vector<std::string>& lines) {
    std::vector<std::size_t> at;
    for (const std::string& line : lines)
        at.push_back(log.find(line));
    return at;
}

TEST(ProgramRun, PublishesFramesKeepsSettingsAndShutsDownInOrder) {
    isolate_network();
    Folders folders;
    Running app(folders);
    ASSERT_TRUE(app.up()) << "no window; run the tests under xvfb-run\n" << folders.log();

    // The render thread keeps writing the frame file.
    std::optional<std::uint64_t> first;
    ASSERT_TRUE(eventually([&] { return (first = frame_number(folders)) && *first > 0; }, 20s));
    EXPECT_TRUE(eventually([&] { return frame_number(folders) > first; }, 10s));

    // A first start saves the settings and backs them up.
    EXPECT_TRUE(fs::exists(folders.settings_dir() / "config.json"));
    EXPECT_FALSE(fs::is_empty(folders.settings_dir() / "backups"));

    EXPECT_EQ(app.close(), 0);
    const std::string log = folders.log();
    const auto at = positions(log, {"exit: shutting down", "exit: camera released"});
    EXPECT_NE(at[0], std::string::npos) << log;
    EXPECT_NE(at[1], std::string::npos) << log;
    EXPECT_LT(at[0], at[1]) << log;
    EXPECT_EQ(log.find("virtual camera removed"), std::string::npos) << "was never live\n" << log;
    EXPECT_TRUE(AppConfig::from_json_str(zevo::testing::read_file(folders.settings_dir() / "config.json")));
}

TEST(ProgramRun, InstalledCameraGoesLiveAgainAndServesTheFrames) {
    isolate_network();
    Folders folders;
    ASSERT_EQ(run(ZEVO_APP, {"--install"}, folders).code, 0) << folders.log();
    AppConfig settings = quiet_settings();
    settings.camera_running = true; // "Go live when it opens"
    write_settings(folders, settings);

    Running app(folders);
    ASSERT_TRUE(app.up()) << folders.log();
    const fs::path video = folders.dir.path() / "out.y4m";
    const Ran camera = run(ZEVO_FRAME_TOOL, {"camera", "1", video.string()}, folders, 30s);
    EXPECT_EQ(camera.code, 0) << camera.output;
    const std::string header = "YUV4MPEG2 W1920 H1080 F30:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\nFRAME\n";
    std::error_code ec;
    EXPECT_EQ(fs::file_size(video, ec), header.size() + 1920 * 1080 * 3 / 2);

    // Closing while live is held back for confirmation; asking again passes.
    app.ask_close();
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(app.still_running());
    EXPECT_EQ(app.close_insisting(), 0);
    const std::string log = folders.log();
    const auto at =
        positions(log, {"exit: shutting down", "exit: virtual camera removed", "exit: camera released"});
    for (std::size_t p : at)
        EXPECT_NE(p, std::string::npos) << log;
    EXPECT_LT(at[0], at[1]) << log;
    EXPECT_LT(at[1], at[2]) << log;

    // Uninstalling afterwards leaves nothing registered.
    EXPECT_EQ(run(ZEVO_APP, {"--uninstall"}, folders).code, 0);
    EXPECT_EQ(run(ZEVO_FRAME_TOOL, {"camera", "1", video.string()}, folders, 30s).code, 1);
}

// A termination signal closes the program as its close button does, in the
// same shutdown order, and is not held back for confirmation while live:
// whoever sent it cannot answer. SIGTERM comes from a service manager or a
// logout, SIGINT from Ctrl+C in a terminal.
TEST(ProgramRun, ATerminationSignalClosesWithoutConfirmationInTheShutdownOrder) {
    if (!isolate_network())
        GTEST_SKIP() << "no network of the test's own: the remote server would listen on every interface";
    Folders folders;
    ASSERT_EQ(run(ZEVO_APP, {"--install"}, folders).code, 0) << folders.log();
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
        SCOPED_TRACE(name);
        AppConfig settings = quiet_settings();
        settings.camera_running = true; // live: a close request would be held back
        settings.remote_enabled = true;
        settings.remote_port = static_cast<std::uint16_t>(zevo::testing::free_port());
        write_settings(folders, settings);
        const std::size_t log_start = folders.log().size();

        Running app(folders);
        ASSERT_TRUE(app.up()) << folders.log();
        const fs::path remote_json = folders.settings_dir() / "remote.json";
        ASSERT_TRUE(eventually([&] { return fs::exists(remote_json); }, 10s));
        app.send(signal);
        EXPECT_EQ(app.wait_end(30s), 0);
        EXPECT_FALSE(fs::exists(remote_json)) << "the stopped server takes its file along";
        const std::string log = folders.log().substr(log_start);
        const auto at = positions(log, {"exit: " + name + " received: closing", "exit: shutting down",
                                        "exit: virtual camera removed", "exit: camera released"});
        for (std::size_t p : at)
            EXPECT_NE(p, std::string::npos) << log;
        EXPECT_LT(at[0], at[1]) << log;
        EXPECT_LT(at[1], at[2]) << log;
        EXPECT_LT(at[2], at[3]) << log;
        EXPECT_TRUE(
            AppConfig::from_json_str(zevo::testing::read_file(folders.settings_dir() / "config.json")));
    }
}

// Mode outcomes the user's installer relies on: a failed install exits 1 and
// leaves its reason for the running instance.
TEST(ProgramRun, FailedInstallExitsOneAndLeavesItsReason) {
    Folders folders;
    // Program data that is a file: no install folder can be made in it.
    const fs::path blocker = folders.dir.path() / "blocker";
    std::ofstream(blocker) << "x";
    std::vector<std::string> env = folders.environment();
    for (std::string& entry : env)
        if (entry.starts_with("PROGRAMDATA="))
            entry = "PROGRAMDATA=" + blocker.string();
    const pid_t pid = start(ZEVO_APP, {"--install"}, env);
    EXPECT_EQ(finish(pid, 60s), 1);
    const std::string reason = zevo::testing::read_file(folders.temp / "zevo-install-error.txt");
    EXPECT_TRUE(reason.starts_with("create ")) << reason;
    EXPECT_NE(folders.log().find("install: failed: " + reason), std::string::npos) << folders.log();
}

std::string curl(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"curl", "--silent", "--max-time", "5"};
    argv.insert(argv.end(), args.begin(), args.end());
    return zevo::testing::run_capture(argv);
}

TEST(ProgramRun, RemoteControlSteersTheRunningProgram) {
    if (!isolate_network())
        GTEST_SKIP() << "no network of the test's own: the remote server would listen on every interface";
    Folders folders;
    const std::string stream_key = "live_4f7d9c2b1a_stream_key";
    AppConfig settings = quiet_settings();
    settings.profiles = {Profile::make("Opening"), Profile::make("Talk")};
    settings.remote_enabled = true;
    settings.remote_port = static_cast<std::uint16_t>(zevo::testing::free_port());
    {
        zevo::testing::ScopedEnv env;
        env.set("APPDATA", folders.app_data.string());
        auto key = zevo::stream_key::encode(stream_key);
        ASSERT_TRUE(key && !key->empty());
        settings.streaming.destinations.at(0).key_enc = *key;
    }
    write_settings(folders, settings);

    Running app(folders);
    ASSERT_TRUE(app.up()) << folders.log();
    // Programs on this machine find the port and the session token here.
    const fs::path remote_json = folders.settings_dir() / "remote.json";
    std::string found;
    ASSERT_TRUE(eventually([&] { return !(found = zevo::testing::read_file(remote_json)).empty(); }, 10s));
    EXPECT_EQ(number_after(found, R"({"port":)"), settings.remote_port) << found;
    const std::string token_key = R"("token":")";
    const auto token_at = found.find(token_key);
    ASSERT_NE(token_at, std::string::npos) << found;
    const std::string token = found.substr(token_at + token_key.size(), 26);
    ASSERT_EQ(found.substr(token_at + token_key.size() + 26), "\"}") << found;
    const std::string base = "http://127.0.0.1:" + std::to_string(settings.remote_port);

    // The first document is served before the first frame has filled it.
    std::string state;
    ASSERT_TRUE(eventually(
        [&] {
            state = curl({base + "/api/state?t=" + token});
            return state.find(R"({"name":"Opening")") != std::string::npos;
        },
        10s))
        << state;
    EXPECT_NE(state.find(R"({"name":"Talk")"), std::string::npos) << state;
    EXPECT_NE(state.find(R"("scene":0,)"), std::string::npos) << state;
    EXPECT_EQ(curl({base + "/api/state?t=wrong"}), R"({"error":"bad token"})");

    EXPECT_EQ(curl({"-X", "POST", base + "/api/do?t=" + token + "&a=next"}), R"({"ok":true})");
    EXPECT_TRUE(eventually(
        [&] {
            state = curl({base + "/api/state?t=" + token});
            return state.find(R"("scene":1)") != std::string::npos;
        },
        10s))
        << state;
    EXPECT_NE(folders.log().find("scene: switch 0 -> 1 (remote)"), std::string::npos) << folders.log();

    // "show" brings a minimised window back, as a second start does.
    iconify(app.display(), app.window());
    EXPECT_EQ(curl({"-X", "POST", base + "/api/do?t=" + token + "&a=show"}), R"({"ok":true})");
    const Restored restored = wait_restored(app.display(), app.window(), 10s);
    EXPECT_TRUE(restored.mapped);
    EXPECT_TRUE(restored.activation_requested);

    EXPECT_EQ(app.close(), 0);
    EXPECT_FALSE(fs::exists(remote_json)) << "the stopped server takes its file along";
    const std::string log = folders.log();
    EXPECT_EQ(log.find(token), std::string::npos) << log;
    EXPECT_EQ(log.find(stream_key), std::string::npos) << log;
    const auto saved =
        AppConfig::from_json_str(zevo::testing::read_file(folders.settings_dir() / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->active_profile, 1u) << "the switch was saved";
    ASSERT_FALSE(saved->annotate_token.empty());
    EXPECT_EQ(log.find(saved->annotate_token), std::string::npos) << log;
}

} // namespace
