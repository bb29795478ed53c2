/*
 * Checks the camera's error sentences, its retry schedule and its registration. The retry tests
 * hand start_virtual_camera a scripted attempt and a sleep that only records, so they run without
 * waiting or touching the system. The fixture tests go through the real platform layer instead:
 * they point its folders and frame file into a temporary directory, write the source's registry
 * entry themselves, then create a camera or open one as a viewing program would.
 */
#include "zevo-app/compositor/virtual_camera.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include "zevo-core/shared_frame.hpp"
#include "zevo-platform/registry.hpp"
#include "zevo-platform/virtual_camera.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace com = zevo::com;
namespace registry = zevo::platform::registry;
using zevo::Result;
using zevo::VirtualCamera;
using namespace zevo::publisher;

namespace {

// Built by camera_error_text itself, so it carries the marker the retry loop searches for and
// stays right when the wording changes.
const std::string settling = camera_error_text("Creating the camera", com::hresult(0xC00D36B2));

// Stands in for the system: call n answers with errors[n], and calls past the end of the list
// succeed. One settling error therefore means that the second call returns a camera.
struct Script {
    std::vector<std::string> errors; // "" = success
    int calls = 0;
    std::vector<std::uint64_t> sleeps;

    // The camera it returns holds no platform camera, so its destructor has nothing to stop or
    // remove.
    Result<VirtualCamera> attempt(const std::string& name) {
        const std::string error = calls < static_cast<int>(errors.size()) ? errors[calls] : "";
        ++calls;
        if (error.empty())
            return VirtualCamera(name, nullptr);
        return zevo::fail(error);
    }
};

// The script is captured by reference, so its call count and recorded sleeps can be read after the
// run.
Result<VirtualCamera> run(Script& script, std::uint64_t budget) {
    return start_virtual_camera(
        "Zevo Camera", budget, [&](const std::string& name) { return script.attempt(name); },
        [&](std::uint64_t ms) { script.sleeps.push_back(ms); });
}

class CameraSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        set("PROGRAMDATA", (root_ / "pd").string());
        set("APPDATA", (root_ / "ad").string());
        set("ZEVO_FRAME_PATH", (root_ / "frame.bin").string());
    }
    void set(const std::string& name, const std::string& value) { env_.set(name, value); }
    // Registers the library as the source's in-process server in the given hive. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    void register_library(registry::Hive hive) {
        const std::string key =
            std::string("Software\\Classes\\CLSID\\") + camera_source_id + "\\InprocServer32";
        ASSERT_EQ(registry::create_key(hive, key), 0u);
        ASSERT_EQ(registry::set_string(hive, key, "", ZEVO_MF_LIBRARY), 0u);
    }
    // Must stay declared before root_, which is initialised from its path.
    zevo::testing::TempDir temp_;
    const fs::path root_ = temp_.path();

private:
    zevo::testing::ScopedEnv env_;
};

} // namespace

TEST(CameraErrorText, Sentences) {
    EXPECT_EQ(camera_error_text("Starting the camera", com::hresult(0x80070001)),
              "The camera is not ready to be published yet (settling). This happens for a moment after the "
              "camera has been installed or updated — press Go Live again in a few seconds.");
    // Both settling codes give the same sentence and the step is dropped from it, so "Start" and
    // "X" compare equal.
    EXPECT_EQ(camera_error_text("Start", com::hresult(0xC00D36B2)),
              camera_error_text("X", com::hresult(0x80070001)));
    EXPECT_EQ(camera_error_text("Creating the camera", com::hresult(0x80070003)),
              "Creating the camera failed: the registered camera source was not found. Install the camera in "
              "Settings › Camera & sound.");
    EXPECT_EQ(camera_error_text("Starting the camera", com::e_accessdenied),
              "Starting the camera failed: the camera's entry in your settings folder could not be "
              "written.");
    EXPECT_EQ(camera_error_text("Start", com::e_fail), "Start failed: Unspecified error (0x80004005)");
    // An error without the marker ends the retries after one attempt, so an ordinary failure must
    // not contain it.
    EXPECT_EQ(camera_error_text("Start", com::e_fail).find("(settling)"), std::string::npos);
}

TEST(StartVirtualCamera, RetriesOnlyWhileSettlingAndWithinBudget) {
    const std::string denied = camera_error_text("Start", com::e_accessdenied);
    struct Case {
        std::vector<std::string> errors;
        std::uint64_t budget;
        bool ok;
        int calls;
        std::vector<std::uint64_t> sleeps;
    };
    // Columns: scripted errors, budget in ms, expected success, attempts made, waits between them.
    // With 400 ms the waits reach 120 and 370, and the next would make 870, so three attempts run.
    // With 1800 ms all four waits fit (1770), which allows five attempts. A budget of 0 still
    // allows the first.
    const Case cases[] = {
        {{}, 400, true, 1, {}},
        {{settling}, 400, true, 2, {120}},
        {{settling, settling, settling, settling, settling}, 400, false, 3, {120, 250}},
        {{settling, settling, settling, settling, settling}, 1800, false, 5, {120, 250, 500, 900}},
        {{settling, settling, settling, settling}, 1800, true, 5, {120, 250, 500, 900}},
        {{denied}, 1800, false, 1, {}},
        {{settling}, 0, false, 1, {}},
    };
    for (const auto& c : cases) {
        // A new script for each row, so calls and sleeps start from nothing.
        Script script{c.errors, 0, {}};
        auto result = run(script, c.budget);
        EXPECT_EQ(result.has_value(), c.ok) << c.errors.size() << " / " << c.budget;
        EXPECT_EQ(script.calls, c.calls) << c.errors.size() << " / " << c.budget;
        EXPECT_EQ(script.sleeps, c.sleeps) << c.errors.size() << " / " << c.budget;
        // Each failing row repeats a single sentence, so its first error is also the one the last
        // attempt returned.
        if (!c.ok)
            EXPECT_EQ(result.error(), c.errors.front());
        else
            EXPECT_EQ(result->name(), "Zevo Camera");
    }
}

// With no registry entry for the source, creation fails at its first step; once the entry exists
// for the current user, the same name can be published.
TEST_F(CameraSystemTest, CreationNeedsARegisteredSource) {
    auto missing = create_virtual_camera("Zevo Camera");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), camera_error_text("Creating the camera", com::hresult(0x80070003)));

    register_library(registry::Hive::CurrentUser);
    // The camera's own record, separate from the class entry that register_library writes.
    const std::string record = std::string("Software\\Zevo\\VirtualCameras\\") + camera_source_id;
    {
        auto camera = start_virtual_camera("Zevo Camera", 400);
        ASSERT_TRUE(camera) << camera.error();
        EXPECT_EQ(registry::get_string(registry::Hive::CurrentUser, record, "FriendlyName"), "Zevo Camera");
        // Without a loopback device nothing is pulled from the source: the
        // frame file is not even created.
        if (!zevo::platform::virtual_camera::find_loopback_device())
            EXPECT_FALSE(fs::exists(root_ / "frame.bin"));
    }
    // The camera went out of scope with the block above, and its destructor must have taken the
    // record away.
    EXPECT_FALSE(registry::get_string(registry::Hive::CurrentUser, record, "FriendlyName"));
}

// Covers a machine-wide registration, where the test above uses the current user's hive. Opening
// must fail until the entry is there.
TEST_F(CameraSystemTest, OpeningSideSeesTheNewestFrame) {
    EXPECT_FALSE(zevo::platform::virtual_camera::OpenedCamera::open(*com::guid_from_text(camera_source_id)));
    register_library(registry::Hive::LocalMachine);
    auto opened = zevo::platform::virtual_camera::OpenedCamera::open(*com::guid_from_text(camera_source_id));
    ASSERT_TRUE(opened) << opened.error();
    auto black = (*opened)->next_sample();
    ASSERT_TRUE(black) << black.error();
    // A 1920 by 1080 picture with 4:2:0 chroma: 2,073,600 luma bytes plus half as many for chroma.
    // Black is luma 16 at the front and neutral chroma 128 at the back.
    ASSERT_EQ(black->bytes.size(), 3'110'400u);
    EXPECT_EQ(black->bytes.front(), 16);
    EXPECT_EQ(black->bytes.back(), 128);

    // The same path as ZEVO_FRAME_PATH, so the already opened camera picks up what is written here
    // without being reopened.
    auto writer = zevo::SharedFrame::open(root_ / "frame.bin");
    ASSERT_TRUE(writer);
    (*writer)->write_i420(std::vector<std::uint8_t>(3'110'400, 200), 1920, 1080);
    auto picture = (*opened)->next_sample();
    ASSERT_TRUE(picture);
    // One value for every byte keeps the comparison independent of how the chroma planes are
    // arranged.
    EXPECT_TRUE(std::ranges::equal(picture->bytes, std::vector<std::uint8_t>(3'110'400, 200)));
    EXPECT_EQ(picture->duration, 333'333);
    // The bound is 9,999 units below one frame's duration, so slightly early samples pass but
    // samples without pacing do not.
    EXPECT_GE(picture->time - black->time, 323'334);
}
