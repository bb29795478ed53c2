// The cached camera backend state over library files in a test folder:
// one look at the files a frame however many ask, a comparison only after
// a file's size or modification time changed, and the App's seams.
#include "testing/files.hpp"
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::backend {
namespace backend_cache_tests {

namespace fs = std::filesystem;
using zevo::testing::TempDir;

// Truncating matters: writing a shorter text over a longer one makes the file smaller, as the
// "shrank" case needs. The stream closes when the function returns, so the size is final before
// the next look at the file.
void write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Two library files, a comparison that counts its runs and answers what
// the test says, and a count of the looks at the files.
struct Libraries {
    // Declared first because the two paths below are built from it; members are initialised in the
    // order they are declared.
    TempDir dir;
    fs::path beside = dir.file("beside.so");
    fs::path installed = dir.file("installed.so");
    int compares = 0;
    int looks = 0;
    // Read at the moment of a comparison. A test can change it at any time, and the cache shows
    // the new value only once it has compared again.
    BackendState answer = BackendState::Current;

    // Both files start with equal bytes, which suits the initial answer of Current. The comparison
    // is scripted, though, and does not read them.
    Libraries() {
        write(beside, "library one");
        write(installed, "library one");
    }

    StateCache cache() {
        // The comma operator counts the call first and then returns the value. Both functions
        // capture `this`, so the Libraries object must stay in place and outlive the cache; the
        // tests declare it before the cache.
        return StateCache([this] { return ++compares, answer; },
                          [this] {
                              return ++looks, std::vector<fs::path>{beside, installed};
                          });
    }

    // The file's modification time moved on, its size kept.
    static void touch(const fs::path& file) {
        // A whole two seconds shows even on file systems that keep coarse modification times.
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    }
};

TEST(BackendStateCache, LooksOnceAFrameHoweverManyAsk) {
    Libraries libs;
    StateCache cache = libs.cache();
    // No next_frame() comes between these five calls, so they all belong to the first frame and
    // share its single look.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache.state(), BackendState::Current);
    EXPECT_EQ(libs.looks, 1);
    EXPECT_EQ(libs.compares, 1);
    for (int frame = 0; frame < 4; ++frame) {
        cache.next_frame();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cache.state(), BackendState::Current);
    }
    // One look in the first frame and one in each of the four that follow give five.
    EXPECT_EQ(libs.looks, 5) << "one look a frame";
    EXPECT_EQ(libs.compares, 1) << "untouched libraries are never compared again";
}

TEST(BackendStateCache, ComparesAgainOnTheFrameAfterALibraryChanged) {
    // Each change is a plain function pointer, which works because the lambdas capture nothing and
    // take the Libraries as an argument.
    const struct {
        std::string_view name;
        void (*change)(Libraries&);
    } cases[] = {
        {"the installed library grew", [](Libraries& l) { write(l.installed, "library two, longer"); }},
        {"the library beside the program shrank", [](Libraries& l) { write(l.beside, "lib"); }},
        {"the installed library's time moved, its size kept",
         [](Libraries& l) { Libraries::touch(l.installed); }},
        {"the library beside the program's time moved", [](Libraries& l) { Libraries::touch(l.beside); }},
        {"the installed library went", [](Libraries& l) { fs::remove(l.installed); }},
    };
    for (const auto& c : cases) {
        // A new folder and cache for each case, so the counts start at zero and one change cannot
        // leak into the next.
        Libraries libs;
        StateCache cache = libs.cache();
        EXPECT_EQ(cache.state(), BackendState::Current) << c.name;
        c.change(libs);
        // The answer switches together with the file. The cache still saying Current on the next
        // line shows that it serves the remembered state until next_frame().
        libs.answer = BackendState::Stale;
        EXPECT_EQ(cache.state(), BackendState::Current) << c.name << ": not within the frame";
        cache.next_frame();
        EXPECT_EQ(cache.state(), BackendState::Stale) << c.name;
        // One comparison for the first state() call and one for the change.
        EXPECT_EQ(libs.compares, 2) << c.name;
        // A further frame without a change shows that the new stamps were kept: if the cache still
        // held the old ones, it would compare a third time here.
        cache.next_frame();
        EXPECT_EQ(cache.state(), BackendState::Stale) << c.name;
        EXPECT_EQ(libs.compares, 2) << c.name << ": once for the change";
    }
}

TEST(BackendStateCache, ALibraryThatAppearsIsComparedAgain) {
    Libraries libs;
    // Removed before the first look, so the missing file is part of the first state the cache
    // remembers.
    fs::remove(libs.installed);
    libs.answer = BackendState::NotInstalled;
    StateCache cache = libs.cache();
    EXPECT_EQ(cache.state(), BackendState::NotInstalled);
    cache.next_frame();
    EXPECT_EQ(cache.state(), BackendState::NotInstalled);
    // A library that stays missing counts as unchanged, so the second frame looks again but does
    // not compare.
    EXPECT_EQ(libs.compares, 1);
    write(libs.installed, "library one");
    libs.answer = BackendState::Current;
    cache.next_frame();
    EXPECT_EQ(cache.state(), BackendState::Current);
    EXPECT_EQ(libs.compares, 2);
}

TEST(BackendStateCache, WithoutAComparisonIsUnknownAndLooksAtNothing) {
    int looks = 0;
    // With no comparison there is nothing to decide, so the list of files is not even asked for
    // and `looks` stays at zero over both frames.
    StateCache cache(nullptr, [&] { return ++looks, std::vector<fs::path>{}; });
    EXPECT_EQ(cache.state(), BackendState::Unknown);
    cache.next_frame();
    EXPECT_EQ(cache.state(), BackendState::Unknown);
    EXPECT_EQ(looks, 0);
    EXPECT_EQ(StateCache().state(), BackendState::Unknown);
}

TEST(BackendStateCache, WithoutFilesComparesOnce) {
    int compares = 0;
    // With no list of files nothing can show a change, so the first answer stands for all three
    // frames.
    StateCache cache([&] { return ++compares, BackendState::Stale; }, nullptr);
    // next_frame() sits in the loop's step, so each pass asks in a new frame.
    for (int frame = 0; frame < 3; ++frame, cache.next_frame())
        EXPECT_EQ(cache.state(), BackendState::Stale);
    EXPECT_EQ(compares, 1);
}

TEST(FileStamp, TellsAMissingFileFromAnEmptyOne) {
    TempDir dir;
    write(dir.file("empty"), "");
    const FileStamp empty = stamp_of(dir.file("empty"));
    EXPECT_TRUE(empty.exists);
    EXPECT_EQ(empty.size, 0u);
    EXPECT_FALSE(stamp_of(dir.file("missing")).exists);
    // The stamps are compared as a whole here, so a file that is missing and one that is there but
    // empty must not pass for the same thing.
    EXPECT_NE(empty, stamp_of(dir.file("missing")));
}

class AppBackendState : public zevo::testing::AppFixture {};

TEST_F(AppBackendState, IsWorkedOutOnceAFrameAndAgainAfterALibraryChanged) {
    // Declared before the app because the functions in `parts` hold it by reference and the app
    // calls them later.
    Libraries libs;
    AppParts parts = fake_parts();
    parts.backend_state = [&] { return ++libs.compares, libs.answer; };
    parts.backend_libraries = [&] {
        return ++libs.looks, std::vector<fs::path>{libs.beside, libs.installed};
    };
    auto app = make_app(std::move(parts));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(app->backend_state(), BackendState::Current);
    // An update starts a new frame for the cache: four questions before it and four after it make
    // two looks and still one comparison.
    app->update({});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(app->backend_state(), BackendState::Current);
    EXPECT_EQ(libs.looks, 2);
    EXPECT_EQ(libs.compares, 1);

    write(libs.installed, "another build of the library");
    libs.answer = BackendState::Stale;
    app->update({});
    EXPECT_EQ(app->backend_state(), BackendState::Stale);
    EXPECT_EQ(app->backend_state(), BackendState::Stale);
    EXPECT_EQ(libs.compares, 2);
}

TEST_F(AppBackendState, IsUnknownWithoutTheSeam) {
    auto app = make_app(fake_parts());
    EXPECT_EQ(app->backend_state(), BackendState::Unknown);
}

TEST_F(AppBackendState, RunsTheElevatedCopyThroughItsSeam) {
    std::vector<std::string> started;
    AppParts parts = fake_parts();
    parts.run_elevated = [&](std::string_view argument) -> Result<void> {
        // Recorded before the outcome is decided, so the refused "--uninstall" is in the list
        // checked at the end as well.
        started.emplace_back(argument);
        if (argument == "--uninstall")
            return fail("Could not start the camera installer (code 2).");
        return {};
    };
    auto app = make_app(std::move(parts));
    EXPECT_TRUE(app->run_elevated("--install").has_value());
    const Result<void> refused = app->run_elevated("--uninstall");
    ASSERT_FALSE(refused.has_value());
    // The seam's error must come through the App word for word.
    EXPECT_EQ(refused.error(), "Could not start the camera installer (code 2).");
    EXPECT_EQ(started, (std::vector<std::string>{"--install", "--uninstall"}));
}

TEST_F(AppBackendState, WithoutAnInstallerSeamTheElevatedRunFails) {
    auto app = make_app(fake_parts());
    const Result<void> run = app->run_elevated("--install");
    ASSERT_FALSE(run.has_value());
    // The wording is left open; the caller must just get some text to show.
    EXPECT_FALSE(run.error().empty());
}

} // namespace backend_cache_tests
} // namespace zevo::backend
