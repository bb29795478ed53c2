/*
 * Runs the update check and the installer download against a local HTTPS server, using a test CA
 * file and a test signing key. The fixture points TMPDIR at its own folder, so the folders made
 * for installers can be inspected there. Work on background threads is watched by polling the
 * shared status or progress lines for about five seconds at most, or by joining the thread. Two
 * tests hold back the server's answer with a promise, which keeps a download under way while
 * another call is made.
 */
#include "zevo-app/net/update.hpp"

#include "zevo-app/net/http.hpp"

#include "https_server.hpp"
#include "signing.hpp"
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <atomic>
#include <future>
#include <thread>

using namespace std::chrono_literals;
namespace um = zevo::update_manifest;
namespace update = zevo::update;
using zevo::testing::HttpReply;
using zevo::testing::HttpRequest;
using zevo::testing::HttpsServer;

namespace {

std::string sha256_hex(const std::string& data) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), d);
    return um::hex_lower({d, sizeof d});
}

class Update : public ::testing::Test {
protected:
    void SetUp() override {
        zevo::net::set_ca_file(zevo::testing::test_ca_file());
        env.set("TMPDIR", tmp.path().string());
    }
    // The CA file is set through a free function and not held by the fixture, so it has to be
    // cleared for the tests that follow.
    void TearDown() override { zevo::net::set_ca_file({}); }

    // No signature is needed here: the download functions take a manifest that is already parsed,
    // and compare the content with its size and checksum.
    um::UpdateManifest manifest_for(const std::string& url, const std::string& content) {
        um::UpdateManifest m;
        m.version = "0.4.0";
        m.url = url;
        m.sha256 = sha256_hex(content);
        m.size = content.size();
        return m;
    }
    std::vector<std::string> wait_for_lines(const update::UpdateState& state, std::size_t n) {
        // 500 rounds of 10 ms. On a timeout the lines so far are returned, so the caller's
        // comparison fails instead of the test hanging.
        for (int i = 0; i < 500 && state.progress_lines().size() < n; ++i)
            std::this_thread::sleep_for(10ms);
        return state.progress_lines();
    }

    zevo::testing::TempDir tmp;
    zevo::testing::ScopedEnv env;
    zevo::testing::TestSigner signer;
};

} // namespace

TEST(UpdateAddress, OneSlashBeforeThePath) {
    EXPECT_EQ(update::manifest_url("https://u.example.test///"), "https://u.example.test/api/latest.json");
    EXPECT_EQ(update::manifest_url("https://u.example.test"), "https://u.example.test/api/latest.json");
}

TEST_F(Update, CheckOutcomes) {
    um::UpdateManifest newer;
    newer.version = "0.4.0";
    newer.url = "https://d.example.test/zevo-setup-0.4.0.exe";
    newer.sha256 = std::string(64, 'b');
    newer.size = 10;
    auto same = newer;
    // The expected outcomes need a running version of at least 0.3.1 and below 0.4.0.
    same.version = "0.3.1";
    auto odd = newer;
    // Correctly signed, but not a readable version: the check reports UpToDate, not an error.
    odd.version = "latest";
    HttpsServer server([&](const HttpRequest& r) {
        if (r.target == "/new/api/latest.json")
            return HttpReply{200, signer.manifest_json(newer)};
        if (r.target == "/same/api/latest.json")
            return HttpReply{200, signer.manifest_json(same)};
        if (r.target == "/odd/api/latest.json")
            return HttpReply{200, signer.manifest_json(odd)};
        return HttpReply{404};
    });
    auto check = [&](const std::string& base) {
        return update::fetch_manifest(update::manifest_url(server.base() + base), signer.public_key());
    };
    EXPECT_EQ(check("/new/"), update::UpdateStatus(update::Available{newer}));
    EXPECT_EQ(check("/same"), update::UpdateStatus(update::UpToDate{}));
    EXPECT_EQ(check("/odd"), update::UpdateStatus(update::UpToDate{}));
    EXPECT_EQ(check("/gone").error(), "the update server answered 404");
    // The built-in publisher key refuses the test key's signature.
    EXPECT_EQ(update::fetch_manifest(update::manifest_url(server.base() + "/new")).error(),
              "the update server's answer is not signed by this app's publisher");
}

TEST_F(Update, PlainHttpServerIsRefusedBeforeSending) {
    HttpsServer plain([](const HttpRequest&) { return HttpReply{200, "{}"}; }, false);
    auto state = update::spawn_check(plain.base());
    // Idle is the state before the thread has answered, so leaving it marks the end of the check.
    for (int i = 0; i < 500 && std::holds_alternative<update::Idle>(state.current()); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(state.current(),
              update::UpdateStatus(update::Failed{"the update server address must start with https://"}));
    // The address is tested before a request is made, so the server must have seen nothing.
    EXPECT_TRUE(plain.requests().empty());
}

TEST_F(Update, DownloadChecksLengthAndChecksum) {
    const std::string content(200'000, 'z');
    std::string tampered = content;
    // The length stays the same, so the size check passes and the checksum has to catch the
    // change.
    tampered[1234] = 'y';
    HttpsServer server([&](const HttpRequest& r) {
        if (r.target == "/long")
            return HttpReply{200, content + std::string(300'000, 'z')};
        if (r.target == "/short")
            return HttpReply{200, content.substr(0, 1000)};
        if (r.target == "/tampered")
            return HttpReply{200, tampered};
        if (r.target == "/missing")
            return HttpReply{404};
        return HttpReply{200, content};
    });
    auto path = tmp.path() / "setup.exe";
    auto run = [&](const std::string& target) {
        // The download creates its file with O_EXCL and would fail on one left by the run before.
        std::filesystem::remove(path);
        return update::download_installer(manifest_for(server.base() + target, content), path);
    };
    auto good = run("/good");
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ(*good, content.size());
    EXPECT_EQ(zevo::testing::read_file(path), content);

    auto lng = run("/long");
    ASSERT_FALSE(lng);
    // Reading stops at the first piece past the size.
    std::uint64_t got = 0;
    ASSERT_EQ(std::sscanf(lng.error().c_str(), "the installer is %lu bytes", &got), 1) << lng.error();
    EXPECT_GT(got, content.size());
    // The overshoot is at most one piece of 64 KiB: 265536 bytes at most, where a full read would
    // have counted 500000.
    EXPECT_LE(got, content.size() + 65536);
    EXPECT_TRUE(lng.error().ends_with("bytes but the signed manifest says 200000"));

    EXPECT_EQ(run("/short").error(), "the installer is 1000 bytes but the signed manifest says 200000");
    EXPECT_EQ(run("/tampered").error(), "the installer's checksum does not match the signed manifest");
    EXPECT_EQ(run("/missing").error(), "the download server answered 404");

    auto plain = manifest_for("http://127.0.0.1:1/x", content);
    EXPECT_EQ(update::download_installer(plain, path).error(), "the installer address is not https");
}

TEST_F(Update, InstallerPathIsAFreshFolderAndAPlainName) {
    auto p = update::installer_path("0.4.0");
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(p->filename(), "zevo-setup-0.4.0.exe");
    EXPECT_EQ(p->parent_path().parent_path(), tmp.path());
    // Just the folder is made by the call; the installer file is created later by the download.
    EXPECT_TRUE(std::filesystem::is_empty(p->parent_path()));
    // The texts with a slash or backslash fail the character check. "latest" passes that one and
    // is refused because it does not parse as a version.
    for (const char* bad : {"1.2.3/../../x", "1.2.3.\\..", "latest", ""})
        EXPECT_FALSE(update::installer_path(bad)) << bad;
}

TEST_F(Update, TamperedInstallerIsRefusedAndDeleted) {
    const std::string content = "#!/bin/sh\nexit 0\n";
    // Differs from the signed content in one digit and has the same length, so the refusal comes
    // from the checksum.
    HttpsServer server([&](const HttpRequest&) { return HttpReply{200, "#!/bin/sh\nexit 1\n"}; });
    auto state = update::UpdateState::make();
    update::run_installer(state, manifest_for(server.base() + "/setup", content));
    auto lines = wait_for_lines(state, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Downloading 0.4.0…",
                         "Update refused: the installer's checksum does not match the signed manifest"}));
    // Both the file and its folder must be gone. They are removed before the second line is
    // pushed, so waiting for two lines is enough.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST_F(Update, VerifiedInstallerIsStarted) {
    auto marker = tmp.path() / "ran";
    // The marker file appears only if the downloaded script is really run, which also needs its
    // execute permission.
    const std::string content = "#!/bin/sh\ntouch '" + marker.string() + "'\n";
    HttpsServer server([&](const HttpRequest&) { return HttpReply{200, content}; });
    auto state = update::UpdateState::make();
    update::run_installer(state, manifest_for(server.base() + "/setup", content));
    auto lines = wait_for_lines(state, 3);
    // The size is a whole-number division by 1048576, so a script of a few dozen bytes shows as 0
    // MB.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Downloading 0.4.0…", "Downloaded and verified 0 MB. Starting the installer…",
                         "Installer started — this app will be replaced when it finishes."}));
    // The installer is a process of its own and may create the marker after the last progress line
    // was pushed.
    for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(Update, ASecondInstallerWaitsUntilTheFirstHasEnded) {
    std::promise<void> release;
    // A shared future can be waited on by several requests. Once released it stays ready, so the
    // second download below passes straight through.
    const std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> asked{0};
    HttpsServer server([&](const HttpRequest&) {
        ++asked;
        gate.wait();
        return HttpReply{404};
    });
    auto state = update::UpdateState::make();
    const auto manifest = manifest_for(server.base() + "/setup", "content");
    ASSERT_TRUE(update::run_installer(state, manifest));
    EXPECT_TRUE(state.installer_running());
    EXPECT_FALSE(update::run_installer(state, manifest)) << "two downloads would race on one file";
    // This has to come before the join: the installer thread is waiting for an answer that the
    // handler holds back.
    release.set_value();
    state.installer.join();
    EXPECT_FALSE(state.installer_running()) << "the thread clears the flag as it ends";
    EXPECT_EQ(state.progress_lines().size(), 2u) << "one download, one answer";

    ASSERT_TRUE(update::run_installer(state, manifest)) << "once it ended, another may start";
    state.installer.join();
    // Two requests for three calls: the refused call did not reach the server.
    EXPECT_EQ(asked.load(), 2);
}

TEST_F(Update, CheckingAgainLeavesADownloadUnderWayRunning) {
    std::promise<void> release;
    const std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> checks{0};
    HttpsServer server([&](const HttpRequest& request) {
        // Only the download waits at the gate, so the check can get its 404 while the download
        // hangs.
        if (request.target == "/setup")
            gate.wait();
        else
            ++checks;
        return HttpReply{404};
    });
    auto state = update::UpdateState::make();
    ASSERT_TRUE(update::run_installer(state, manifest_for(server.base() + "/setup", "content")));

    // With the installer running, only the check thread and its status are swapped; the progress
    // list and the installer thread stay.
    update::restart_check(state, server.base());
    EXPECT_TRUE(state.installer_running()) << "the download goes on";
    for (int i = 0; i < 500 && std::holds_alternative<update::Idle>(state.current()); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(std::holds_alternative<update::Failed>(state.current())) << "the new check answers";
    EXPECT_EQ(checks.load(), 1);

    release.set_value();
    state.installer.join();
    // The two lines are the "Downloading" line and the refusal after the 404.
    EXPECT_EQ(state.progress_lines().size(), 2u) << "the download's lines are kept";

    // The flag is clear now, so the whole state is replaced, and with it the progress list.
    update::restart_check(state, server.base());
    EXPECT_TRUE(state.progress_lines().empty()) << "with no download running, a check starts afresh";
    state.check.join();
}
