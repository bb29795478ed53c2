/*
 * Runs the backend against real files, a real shared library and the registry, with its folders
 * redirected into a temporary directory by environment variables. Most tests call install_from or
 * install_state_for with the fixture's program folder, because install and install_state would use
 * the test program's own. The last two go through the hooks of system_parts and check that these
 * give the backend's answers.
 */
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/entry/backend.hpp"
#include "zevo-app/entry/create_app.hpp"
#include "zevo-platform/registry.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace zevo::backend;
using zevo::testing::read_file;

// Creates missing parent folders, so a test can place a file before any install has made the
// folder.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A program folder with the built camera library in it, and program-data and
// temporary folders of the test's own.
struct InstallFixture : ::testing::Test {
    // Members are initialised in the order they are declared, so dir must stay above the paths
    // built from it, and data above installed.
    zevo::testing::TempDir dir;
    zevo::testing::ScopedEnv env;
    fs::path program = dir.path() / "program";
    fs::path data = dir.path() / "data";
    fs::path temp = dir.path() / "temp";
    fs::path installed = data / "Zevox" / "lib" / "libzevo_mf.so";

    InstallFixture() {
        fs::create_directories(program);
        fs::create_directories(data);
        fs::create_directories(temp);
        // Set before a test body runs, because the backend looks its folders up on each call.
        env.set("PROGRAMDATA", data.string());
        env.set("APPDATA", (dir.path() / "appdata").string());
        env.set("TMPDIR", temp.string());
        // It has to be a loadable library with the registration entry points, since an install
        // calls into it.
        fs::copy_file(ZEVO_MF_LIBRARY, program / "libzevo_mf.so");
    }

    // The key is spelled out here and not taken from the backend, so a change of the id or the
    // path makes the test fail.
    std::optional<std::string> registered_path() {
        return zevo::platform::registry::get_string(
            zevo::platform::registry::Hive::LocalMachine,
            "Software\\Classes\\CLSID\\{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}\\InprocServer32", "");
    }
};

TEST_F(InstallFixture, InstallCopiesRegistersAndUninstallUnregisters) {
    EXPECT_EQ(install_state_for(program), BackendState::NotInstalled);
    // The message part runs only when the first install failed, so it repeats the attempt just to
    // obtain the text.
    ASSERT_TRUE(install_from(program)) << install_from(program).error();
    EXPECT_EQ(read_file(installed), read_file(program / "libzevo_mf.so"));
    EXPECT_EQ(install_state_for(program), BackendState::Current);
    EXPECT_TRUE(is_registered());
    // The class must point at the installed copy, not at the library beside the program.
    EXPECT_EQ(registered_path(), installed.string());
    EXPECT_TRUE(fs::exists(data / "Zevox" / "frame.bin"));
    // No temporary file is left beside the library.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), fs::directory_iterator()), 1);

    ASSERT_TRUE(uninstall());
    EXPECT_FALSE(is_registered());
    EXPECT_TRUE(fs::exists(installed)) << "uninstall deletes nothing";
}

// The source check precedes copying and registering, so neither may have left a trace.
TEST_F(InstallFixture, MissingLibraryFailsAndCopiesNothing) {
    fs::remove(program / "libzevo_mf.so");
    const auto result = install_from(program);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "libzevo_mf.so not found next to the app at " + program.string());
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(is_registered());
}

TEST_F(InstallFixture, AnOccupiedPlaceIsMovedAsideAndClearedNextTime) {
    // A folder in the library's place cannot be replaced by a rename.
    fs::create_directories(installed);
    // The direct rename fails on the folder, so it is moved to the first free name, old0, and the
    // library takes its place.
    ASSERT_TRUE(install_from(program));
    const fs::path backup = installed.parent_path() / "libzevo_mf.old0";
    EXPECT_TRUE(fs::is_directory(backup));
    EXPECT_EQ(install_state_for(program), BackendState::Current);
    // This time the library is an ordinary file and is replaced directly, so no new backup
    // appears. The old one is an empty folder, which the cleaning can remove.
    ASSERT_TRUE(install_from(program));
    EXPECT_FALSE(fs::exists(backup)) << "leftovers of earlier installs are deleted";
}

TEST_F(InstallFixture, NoFreeBackupNameFailsWithAnEmptyReason) {
    fs::create_directories(installed);
    for (int i = 0; i < 50; ++i) {
        // Not empty, so the leftover cleaning cannot remove them either.
        write(installed.parent_path() / ("libzevo_mf.old" + std::to_string(i)) / "busy", "x");
    }
    // With old0 to old49 all taken no rename is attempted, so nothing stands between the colon and
    // the full stop of the message.
    const auto result = install_from(program);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "could not replace " + installed.string() +
                                  ": . Close any app using the camera and try again.");
}

TEST_F(InstallFixture, FreshnessComparesTheBytes) {
    write(program / "libzevo_mf.so", "abcd");
    // Equal length with a different last byte, so only the comparison of contents can find the
    // difference. The next case, three bytes against four, is settled by size.
    write(installed, "abce");
    EXPECT_EQ(install_state_for(program), BackendState::Stale);
    write(installed, "abc");
    EXPECT_EQ(install_state_for(program), BackendState::Stale);
    write(installed, "abcd");
    EXPECT_EQ(install_state_for(program), BackendState::Current);
    // With no source there is nothing to compare with, hence Unknown. Once the installed file is
    // gone too, its absence decides and the state is NotInstalled.
    fs::remove(program / "libzevo_mf.so");
    EXPECT_EQ(install_state_for(program), BackendState::Unknown);
    fs::remove(installed);
    EXPECT_EQ(install_state_for(program), BackendState::NotInstalled);
}

TEST_F(InstallFixture, RegistrationFailuresNameTheStatus) {
    // A text file cannot be loaded, so the call ends with 3 before any entry point is looked up.
    write(dir.path() / "not-a-library.so", "text");
    const auto result = register_library(dir.path() / "not-a-library.so", false);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Registering the camera library failed with status exit code: 3");
}

TEST_F(InstallFixture, RefreshReadsTheRegistrationThenTheErrorFile) {
    // Neither a registration nor an error file exists yet, which gives the general text.
    EXPECT_EQ(finish_install().status, "Still not installed.");
    // Stands in for the separate installing process, which passes its error on through this file.
    write_install_error("create /x: Permission denied");
    EXPECT_EQ(read_file(temp / "zevo-install-error.txt"), "create /x: Permission denied");
    const InstallOutcome failed = finish_install();
    EXPECT_FALSE(failed.installed);
    EXPECT_EQ(failed.status, "Install failed: create /x: Permission denied");
    EXPECT_TRUE(fs::exists(install_error_path())) << "left in place";

    // The error file from the failed attempt is still there, so this also shows that the
    // registration outranks it and that success removes it.
    ASSERT_TRUE(install_from(program));
    const InstallOutcome done = finish_install();
    EXPECT_TRUE(done.installed);
    EXPECT_EQ(done.status, "Installed. Press Go Live to publish it.");
    EXPECT_FALSE(fs::exists(install_error_path()));
}

TEST_F(InstallFixture, PerUserRegistrationDoesNotCount) {
    namespace reg = zevo::platform::registry;
    const std::string key =
        "Software\\Classes\\CLSID\\{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}\\InprocServer32";
    // The same key as the machine-wide one but in the other hive, so only the choice of hive can
    // make the answer false.
    ASSERT_EQ(reg::create_key(reg::Hive::CurrentUser, key), 0u);
    ASSERT_EQ(reg::set_string(reg::Hive::CurrentUser, key, "", "/x/libzevo_mf.so"), 0u);
    EXPECT_FALSE(is_registered());
}

TEST_F(InstallFixture, CrashFilesArePrunedToFiveAndTheNewestUnseenIsOffered) {
    const auto now = fs::file_time_type::clock::now();
    const char* names[] = {"zevo-crash-7.txt.seen", "zevo-crash-6.txt", "zevo-crash-5.txt",
                           "zevo-crash-4.txt",      "zevo-crash-3.txt", "zevo-crash-2.txt",
                           "zevo-crash-1.txt"};
    // Each file is a minute older than the one before, so the array runs from newest to oldest.
    // Indexes 5 and 6, crash files 2 and 1, are deleted. Number 7 is the newest but marked as
    // seen, so 6 is offered.
    for (int i = 0; i < 7; ++i) {
        write(temp / names[i], "report");
        fs::last_write_time(temp / names[i], now - std::chrono::minutes(i));
    }
    // Lacks the prefix, so it must be neither counted nor deleted.
    write(temp / "other.txt", "x");
    EXPECT_EQ(find_unseen_dll_crash(), temp / "zevo-crash-6.txt");
    EXPECT_FALSE(fs::exists(temp / "zevo-crash-2.txt"));
    EXPECT_FALSE(fs::exists(temp / "zevo-crash-1.txt"));
    EXPECT_TRUE(fs::exists(temp / "zevo-crash-3.txt"));
    EXPECT_TRUE(fs::exists(temp / "other.txt"));
    // A folder that cannot be opened gives no result and no exception.
    EXPECT_FALSE(find_unseen_dll_crash_in(dir.path() / "missing"));
}

// The program's App asks this machine: the registration, the crash files
// the camera library left in the temporary folder.
TEST_F(InstallFixture, TheProgramsPartsAskThisMachine) {
    const zevo::AppParts parts = zevo::app::system_parts();
    // activate_window is only checked for being set, not called, as it would act on the display.
    ASSERT_TRUE(parts.backend_registered && parts.unseen_dll_crash && parts.activate_window);
    EXPECT_FALSE(parts.backend_registered());
    EXPECT_FALSE(parts.unseen_dll_crash());
    // The same parts object is asked before and after the install, which shows that its hooks look
    // again each time.
    ASSERT_TRUE(install_from(program));
    EXPECT_TRUE(parts.backend_registered());
    write(temp / "zevo-crash-9.txt", "report");
    EXPECT_EQ(parts.unseen_dll_crash(), (temp / "zevo-crash-9.txt").string());
}

// The install state seams: the state as install_state works it out, over
// the two library files it compares, and the elevated start (not run here:
// it would start this test program again).
TEST_F(InstallFixture, TheProgramsPartsWorkTheBackendStateOutOfBothLibraries) {
    const zevo::AppParts parts = zevo::app::system_parts();
    ASSERT_TRUE(parts.backend_state && parts.backend_libraries && parts.run_elevated);
    const std::vector<fs::path> files = parts.backend_libraries();
    ASSERT_EQ(files.size(), 2u);
    // Only the file name is compared, because this path lies in the test program's own folder and
    // not in the fixture's.
    EXPECT_EQ(files[0].filename(), "libzevo_mf.so");
    EXPECT_EQ(files[1], installed);
    EXPECT_EQ(files, library_files());
    // The state depends on whether a library lies beside the test program, so it is compared with
    // a direct call and not with a fixed value.
    EXPECT_EQ(parts.backend_state(), install_state());
}

} // namespace
