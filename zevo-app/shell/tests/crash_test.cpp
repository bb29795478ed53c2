/*
 * Tests the crash reports from text to disk: the layout and the redaction of the user name, the
 * listing, pruning and offering of reports in a folder, and two real crashes. The fixture gives
 * each of its tests a temporary folder to fill with small hand-made reports. The crash tests kill
 * a child process through EXPECT_EXIT and then read, in the parent, the report it left under
 * APPDATA.
 */
#include "zevo-app/shell/crash.hpp"

#include "testing/files.hpp"

#include "zevo-core/log.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zevo::testing::read_file;
using namespace zevo;

namespace {

class CrashFolderTest : public ::testing::Test {
protected:
    // The middle part of the name stands for the report's time in seconds, though tests also pass
    // malformed ones.
    fs::path report(std::string_view middle, std::string_view text = "report\n") const {
        const auto path = dir_ / ("crash-" + std::string(middle) + ".txt");
        std::ofstream(path) << text;
        return path;
    }

    zevo::testing::TempDir temp_;
    // Declared after temp_, because members are initialised in order of declaration and this one
    // reads it.
    const fs::path dir_ = temp_.path();
};

} // namespace

TEST(CrashReport, HasTheFixedLayout) {
    const std::string text =
        crash::compose_report({"Debian 12", "screen-capture", "panicked at unknown location:\nboom",
                               "0# frame\n1# frame", "[1] log: x"});
    EXPECT_EQ(text, "Zevo Studio 0.3.1\n"
                    "Windows build: Debian 12\n"
                    "Thread: screen-capture\n\n"
                    "panicked at unknown location:\nboom\n\n"
                    "Backtrace:\n0# frame\n1# frame\n\n"
                    "Recent log:\n[1] log: x\n");
}

TEST(CrashReport, UserNameIsRedactedAsAWholeWordOnly) {
    // A letter or underscore next to the name stops the match, as in "joann" and "ann_x"; the
    // comparison is case-sensitive, and a blank user name redacts nothing.
    const struct {
        std::string_view text, user, expected;
    } cases[] = {
        {"/home/ann/zevo/config.json", "ann", "/home/<user>/zevo/config.json"},
        {"user ann failed; ann.", "ann", "user <user> failed; <user>."},
        {"annotate ann_x joann", "ann", "annotate ann_x joann"},
        {"ann", "ann", "<user>"},
        {"/home/ann/x", "   ", "/home/ann/x"},
        {"/home/ann/x", "", "/home/ann/x"},
        {"C:\\Users\\Ann Lee\\x", "Ann Lee", "C:\\Users\\<user>\\x"},
        {"ANN ann", "ann", "ANN <user>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crash::redact_user(std::string(c.text), c.user), c.expected) << c.text;
}

TEST_F(CrashFolderTest, ListingKeepsOnlyWellFormedNamesNewestFirst) {
    report("100");
    report("+5");
    report("300");
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit time can hold. The "+5" above
    // is accepted and read as 5.
    for (std::string_view bad : {"", "12a", "+", "18446744073709551616", "-3", "1 2"})
        report(bad);
    std::ofstream(dir_ / "crash-200.log") << "x";
    const auto entries = crash::sorted_entries(dir_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].time, 300u);
    EXPECT_EQ(entries[1].time, 100u);
    EXPECT_EQ(entries[2].time, 5u);
    EXPECT_TRUE(crash::sorted_entries(dir_ / "missing").empty());
}

TEST_F(CrashFolderTest, KeepsFiveReportsAndOffersOnlyTheNewest) {
    // Times run from 10 to 70, each marked as offered at once. With five kept, 10 and 20 must go
    // together with their marks.
    for (int t = 1; t <= 7; ++t) {
        const auto path = report(std::to_string(t * 10), "report " + std::to_string(t));
        crash::mark_offered(path);
    }
    // Only the newest report loses its mark, so it is the one left to offer.
    fs::remove(dir_ / "crash-70.seen");
    const auto offered = crash::find_unoffered_report(dir_, 100);
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->first, dir_ / "crash-70.txt");
    EXPECT_EQ(offered->second, "report 7");
    for (std::string_view gone : {"crash-10.txt", "crash-10.seen", "crash-20.txt", "crash-20.seen"})
        EXPECT_FALSE(fs::exists(dir_ / gone)) << gone;
    EXPECT_TRUE(fs::exists(dir_ / "crash-30.txt"));

    crash::mark_offered(offered->first);
    EXPECT_EQ(read_file(dir_ / "crash-70.seen"), "offered");
    EXPECT_FALSE(crash::find_unoffered_report(dir_, 100).has_value());
}

TEST_F(CrashFolderTest, OfferEndsAfterFourteenDays) {
    report("1000");
    // 1'209'600 is 14 * 86400 seconds: an age of exactly that is still offered, one second more is
    // not. The expired report stays on disk and gets no mark.
    EXPECT_TRUE(crash::find_unoffered_report(dir_, 1000 + 1'209'600).has_value());
    EXPECT_FALSE(crash::find_unoffered_report(dir_, 1000 + 1'209'601).has_value());
    EXPECT_TRUE(fs::exists(dir_ / "crash-1000.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "crash-1000.seen"));
    EXPECT_TRUE(crash::find_unoffered_report(dir_, 10).has_value()); // a report from the future
    EXPECT_TRUE(crash::find_unoffered_report(dir_, -5).has_value()); // clock before 1970
}

TEST_F(CrashFolderTest, OlderUnmarkedReportsAreNeverOffered) {
    // Report 10 has no mark, but 20 is newer and already offered, so nothing is offered.
    report("10");
    crash::mark_offered(report("20"));
    EXPECT_FALSE(crash::find_unoffered_report(dir_, 30).has_value());
}

TEST_F(CrashFolderTest, FailureOnAnUnnamedThreadLeavesAReport) {
    const fs::path appdata = dir_;
    // The statement runs in a child process, so the hook and the variables set there do not reach
    // this one. The exception leaves the thread's function, which ends in std::terminate and
    // SIGABRT.
    EXPECT_EXIT(
        {
            setenv("APPDATA", appdata.c_str(), 1);
            setenv("USERNAME", "zevotester", 1);
            log::log_file_path();
            log::write("scene", "switched to Intro for zevotester");
            crash::install_hook();
            std::thread([] { throw std::runtime_error("broken invariant"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");

    const fs::path logs = appdata / "Zevox2" / "logs";
    const auto entries = crash::sorted_entries(logs);
    ASSERT_EQ(entries.size(), 1u);
    const std::string text = read_file(entries[0].path);
    // The end of the second line, whose build text depends on the machine; the fixed layout is
    // compared from there.
    const auto second_line_end = text.find('\n', text.find('\n') + 1);
    EXPECT_TRUE(text.starts_with("Zevo Studio 0.3.1\nWindows build: ")) << text;
    EXPECT_TRUE(
        std::string_view(text)
            .substr(second_line_end)
            .starts_with(
                "\nThread: unnamed\n\npanicked at unknown location:\nbroken invariant\n\nBacktrace:\n"))
        << text;
    EXPECT_NE(text.find("\n\nRecent log:\n["), std::string::npos) << text;
    EXPECT_NE(text.find("scene: switched to Intro for <user>\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("zevotester"), std::string::npos);

    const std::string log_text = read_file(logs / "zevo.log");
    EXPECT_NE(log_text.find("crash: panic on thread unnamed; report written to " + entries[0].path.string()),
              std::string::npos)
        << log_text;
}

TEST_F(CrashFolderTest, FatalSignalOnANamedThreadLeavesAReport) {
    const fs::path appdata = dir_;
    EXPECT_EXIT(
        {
            setenv("APPDATA", appdata.c_str(), 1);
            crash::install_hook();
            std::thread([] {
                crash::name_thread("screen-capture");
                // raise signals the calling thread, so the report must carry the name set just
                // before. The process must still die of SIGSEGV once the report is written.
                raise(SIGSEGV);
            }).join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const auto entries = crash::sorted_entries(appdata / "Zevox2" / "logs");
    ASSERT_EQ(entries.size(), 1u);
    const std::string text = read_file(entries[0].path);
    EXPECT_NE(text.find("\nThread: screen-capture\n\npanicked at unknown location:\nfatal signal 11 ("),
              std::string::npos)
        << text;
}
