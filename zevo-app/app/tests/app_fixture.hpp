// An App against a settings folder of its own, with fakes in place of the
// cameras, the microphone and the virtual camera, for the tests of the
// application object.
#pragma once

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"
#include "zevo-platform/virtual_camera.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zevo::testing {

// The log of this test process: a folder of its own, made before any test
// points APPDATA at its own folder, so test processes running side by side
// never read each other's lines and the tests of one process share one log.
inline const std::filesystem::path& process_log_file() {
    static const std::filesystem::path path = [] {
        static TempDir folder;
        ScopedEnv env;
        env.set("APPDATA", folder.path().string());
        return log::log_file_path();
    }();
    return path;
}

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env.set("APPDATA", dir.path().string());
        env.set("PROGRAMDATA", dir.path().string());
        env.set("ZEVO_FRAME_PATH", dir.file("frame.bin").string());
        env.set("XDG_PICTURES_DIR", dir.file("Pictures").string());
        config.check_updates = false;
        config.web_annotation_control = false;
        config.profiles = {Profile::make("A"), Profile::make("B"), Profile::make("C")};
    }

    // The fakes a test starts from, recordings in the test's folder.
    AppParts fake_parts() { return testing::fake_parts(dir.file("videos")); }

    // Saves `config` as the settings the App loads, then makes the App.
    std::unique_ptr<App> make_app(AppParts parts) {
        EXPECT_TRUE(config.save());
        return App::make(std::move(parts));
    }

    AppConfig on_disk() {
        auto read = AppConfig::from_json_str(read_file(dir.file("Zevox2/config.json")));
        EXPECT_TRUE(read.has_value());
        return read ? *read : AppConfig{};
    }

    // The lines of the log written since the test began.
    std::string new_log() {
        const std::string all = read_file(process_log_file());
        return all.substr(std::min(all.size(), log_start));
    }

    TempDir dir;
    ScopedEnv env;
    AppConfig config;
    std::size_t log_start = [] {
        std::error_code ec;
        return static_cast<std::size_t>(std::filesystem::file_size(process_log_file(), ec));
    }();
};

} // namespace zevo::testing
