// The diagnostics report.
#include "zevo-app/settings/diagnostics.hpp"

#include "testing/files.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/streaming.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace zevo::support {
namespace diagnostics_tests {

// Fixed inputs that make the whole report predictable. The Windows build and the OCR error stay
// unset and print as None. The log, the crash report and the account name are left out too, so the
// plain report ends with the status line, and each test sets only what it is about.
DiagnosticsInputs made_up() {
    DiagnosticsInputs in;
    in.build_os = "linux";
    in.build_cpu = "x86_64";
    in.locale = "de";
    in.cpu_threads = 8;
    in.memory_total_mb = 15872;
    in.memory_free_mb = 9120;
    in.backend_installed = true;
    in.backend_state = "Stale";
    in.camera_live = true;
    // The second name holds quotes and a backslash, so the camera list has to escape both: "HD"
    // becomes \"HD\" and the single backslash is doubled.
    in.cameras = {"Desk cam", "USB \"HD\" C:\\x"};
    // Chosen to need rounding: to one decimal 29.96 becomes 30.0, and the trailing zero has to
    // stay.
    in.output_fps = 29.96f;
    in.scenes = 3;
    in.sources = 2;
    in.cards = 1;
    in.annotate_on = true;
    in.recording = false;
    in.remote_running = true;
    in.remote_port = 9000;
    in.server = "https://zevo.studio";
    in.mode = "expert";
    in.theme = "light";
    in.language = "de";
    in.blur_error = "no model";
    in.last_status = "Live.";
    return in;
}

// Gives the first line beginning with the given text, without its newline, or an empty string if
// there is none. In "a\nbc\n" a search for "b" finds the newline at 1 and the next at 4, so it
// takes 4 - 1 - 1 = 2 characters from position 2, "bc".
std::string line_of(const std::string& text, std::string_view start) {
    // The leading newline ties the match to the start of a line, so the same words inside another
    // line do not count. It also means the very first line of the text cannot be found.
    const auto at = text.find("\n" + std::string(start));
    if (at == std::string::npos)
        return {};
    // If no newline follows, the result is npos and the length below becomes larger than the text;
    // substr then stops at the end, so an unfinished last line still comes back whole.
    const auto end = text.find('\n', at + 1);
    return text.substr(at + 1, end - at - 1);
}

} // namespace diagnostics_tests
} // namespace zevo::support

using namespace zevo;
using namespace zevo::support::diagnostics_tests;
namespace support = zevo::support;

TEST(Diagnostics, TheSummaryLinesInOrder) {
    // The report is compared as one text, so the order, the spacing and the final newline are all
    // fixed. A new or renamed line has to be entered here as well.
    EXPECT_EQ(support::diagnostics_text(made_up()), "Zevo Studio diagnostics\n"
                                                    "app version: 0.3.1\n"
                                                    "build: linux x86_64\n"
                                                    "windows build: None\n"
                                                    "locale: de\n"
                                                    "cpu threads: 8\n"
                                                    "memory: 15872 MB total, 9120 MB free\n"
                                                    "virtual camera supported: true\n"
                                                    "backend installed: true (state Stale)\n"
                                                    "camera live: true\n"
                                                    "cameras: [\"Desk cam\", \"USB \\\"HD\\\" C:\\\\x\"]\n"
                                                    "output fps: 30.0\n"
                                                    "scenes: 3 / sources: 2 / cards: 1\n"
                                                    "annotate on: true / recording: false\n"
                                                    "remote running: true (port 9000)\n"
                                                    "server: https://zevo.studio\n"
                                                    "mode: expert / theme: light / language: de\n"
                                                    "blur error: Some(\"no model\")\n"
                                                    "ocr error: None\n"
                                                    "last status: Live.\n");
}

TEST(Diagnostics, TheWindowsBuildDecidesWhetherTheCameraIsSupported) {
    struct Case {
        std::optional<std::uint32_t> build;
        const char* build_line;
        const char* supported_line;
    };
    // Build 22000 counts as supported and 19045 does not. A report without any Windows build, like
    // the Linux one used here, also says true, so a missing number must not be treated as a low
    // one.
    for (const Case& c : {Case{22631, "windows build: Some(22631)", "virtual camera supported: true"},
                          Case{22000, "windows build: Some(22000)", "virtual camera supported: true"},
                          Case{19045, "windows build: Some(19045)", "virtual camera supported: false"},
                          Case{std::nullopt, "windows build: None", "virtual camera supported: true"}}) {
        // Each case starts from a new copy, so nothing but the build number differs between them.
        auto in = made_up();
        in.windows_build = c.build;
        const std::string text = support::diagnostics_text(in);
        EXPECT_EQ(line_of(text, "windows build:"), c.build_line);
        EXPECT_EQ(line_of(text, "virtual camera supported:"), c.supported_line);
    }
}

TEST(Diagnostics, OptionalTextsEscapeQuotesAndBackslashes) {
    auto in = made_up();
    // The raw string holds the four characters a, quote, b and backslash. In the report the quote
    // gains a backslash and the backslash is doubled.
    in.blur_error = R"(a"b\)";
    // An error that is set but empty must print as Some("") and so stay distinct from None, which
    // stands for no error at all.
    in.ocr_error = "";
    const std::string text = support::diagnostics_text(in);
    EXPECT_EQ(line_of(text, "blur error:"), R"(blur error: Some("a\"b\\"))");
    EXPECT_EQ(line_of(text, "ocr error:"), R"(ocr error: Some(""))");
}

TEST(Diagnostics, TheLogFollowsAnEmptyLineAndTheCrashReportComesLast) {
    const std::string summary = support::diagnostics_text(made_up());
    // The expected texts below are appended to this summary. It has to end with exactly this line
    // and newline for the added "\n" to form the empty line in front of each section.
    ASSERT_TRUE(summary.ends_with("last status: Live.\n"));

    auto in = made_up();
    // The log has no final newline, yet the expected report has one after it: the report ends the
    // section itself.
    in.recent_log = "[1] app: started\n[2] app: live";
    EXPECT_EQ(support::diagnostics_text(in), summary + "\nrecent log:\n[1] app: started\n[2] app: live\n");

    // This text already ends with a newline, and the report must not add a second one.
    in.crash_report = "panicked at main.rs\n";
    EXPECT_EQ(support::diagnostics_text(in), summary + "\nrecent log:\n[1] app: started\n[2] app: live\n"
                                                       "\nlast crash report:\npanicked at main.rs\n");

    // An empty log removes its heading and its blank line as well, leaving the crash report
    // directly after the summary.
    in.recent_log.clear();
    EXPECT_EQ(support::diagnostics_text(in), summary + "\nlast crash report:\npanicked at main.rs\n");
    EXPECT_EQ(support::diagnostics_text(in).find("recent log:"), std::string::npos);
}

TEST(Diagnostics, TheAccountNameLeavesTheLogAsWholeWordsOnly) {
    auto in = made_up();
    in.account_name = "ann";
    // The name appears between slashes, as the start of "annotate" and at the end of the text. The
    // first and last are replaced, while "annotate" has to survive.
    in.recent_log = "opened /home/ann/x\nannotate on for ann";
    const std::string text = support::diagnostics_text(in);
    EXPECT_NE(text.find("opened /home/<user>/x\n"), std::string::npos) << text;
    EXPECT_NE(text.find("annotate on for <user>\n"), std::string::npos) << text;

    // A one-letter name must not mangle every line.
    in.account_name = "a";
    // Only the free-standing letter is replaced; those inside "camera" and "started" stay.
    in.recent_log = "camera a started";
    EXPECT_NE(support::diagnostics_text(in).find("camera <user> started"), std::string::npos);
}

TEST(Diagnostics, TheFileIsPrivateAndReplacesAPlantedLinkOrTheSameSecondsFile) {
    zevo::testing::TempDir dir;
    const fs::path victim = dir.file("victim");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // link is made.
    std::ofstream(victim) << "keep";
    const fs::path planned = dir.file("zevo-diagnostics-1700000000.txt");
    // The link sits at the exact name the save will use, which is built from the seconds passed
    // in. Writing through it would change the other file, so the checks below want a regular file
    // here and the old text there.
    fs::create_symlink(victim, planned);

    auto saved = support::save_diagnostics("first", dir.path(), 1700000000);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, planned);
    EXPECT_FALSE(fs::is_symlink(planned));
    EXPECT_EQ(zevo::testing::read_file(victim), "keep");
    // The struct keyword is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat(planned.c_str(), &info), 0);
    // The mask drops the file type and the special bits and leaves the permissions: read and write
    // for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The same second gives the same file name, so the second save has to replace the first
    // instead of failing or appending.
    auto again = support::save_diagnostics("second", dir.path(), 1700000000);
    ASSERT_TRUE(again);
    EXPECT_EQ(zevo::testing::read_file(planned), "second");

    // A missing folder is not created; the save fails and hands back the system's reason.
    auto nowhere = support::save_diagnostics("x", dir.file("missing"), 1);
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.error().find("No such file or directory"), std::string::npos) << nowhere.error();
}

// Adds nothing to the fixture, but gives the tests that need a whole App a suite name of their
// own.
class DiagnosticsOfTheApp : public zevo::testing::AppFixture {};

TEST_F(DiagnosticsOfTheApp, NoSecretReachesTheText) {
    config.annotate_token = "tok-7f3a9c";
    config.sketchpad_room = "room-58b1e2";
    config.remote_enabled = true;
    // Port 0 lets the system choose a free port, so the test does not depend on a particular one
    // being unused.
    config.remote_port = 0;
    StreamDest youtube;
    youtube.kind = StreamKind::Youtube;
    youtube.enabled = true;
    youtube.url = "rtmps://a.rtmps.youtube.com:443/live2";
    youtube.key_enc = "key-d41d8c";
    config.streaming.destinations = {youtube};
    auto app = make_app(fake_parts());
    app->start_remote();
    // Stops the test if the remote did not start, since the text would then not cover the state in
    // which its token and room matter.
    ASSERT_TRUE(app->remote_port().has_value()) << app->status();

    const std::string text = support::diagnostics_text(*app);
    // Shows that the text really describes this running App; without it, an empty report would
    // pass the search for secrets.
    EXPECT_NE(text.find("remote running: true"), std::string::npos) << text;
    for (const char* secret : {"tok-7f3a9c", "room-58b1e2", "key-d41d8c"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
}

TEST_F(DiagnosticsOfTheApp, TheAppsValuesAndTheCrashReport) {
    config.server_url = "https://support.example.test";
    config.ui.mode = "expert";
    auto app = make_app(fake_parts());
    app->support().crash_report = "the crash\n";
    const auto in = support::diagnostics_inputs(*app);
    EXPECT_EQ(in.build_os, "linux");
    EXPECT_EQ(in.windows_build, std::nullopt);
    EXPECT_EQ(in.scenes, 3u);
    EXPECT_EQ(in.server, "https://support.example.test");
    EXPECT_EQ(in.mode, "expert");
    EXPECT_EQ(in.backend_state, "Unknown");
    EXPECT_FALSE(in.remote_running);
    // The amount depends on the machine, so all that can be required is that it was read at all.
    EXPECT_GT(in.memory_total_mb, 0u);
    EXPECT_TRUE(support::diagnostics_text(*app).ends_with("\nlast crash report:\nthe crash\n"));
}
