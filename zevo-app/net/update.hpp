// The update check against the signed manifest, and the download, checks and
// start of the installer. Both run on short threads that `UpdateState` owns
// and report only through it.
#pragma once

#include "zevo-app/net/update_manifest.hpp"
#include "zevo-base/result.hpp"
#include "zevo-base/sync/locked.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace zevo::update {

using update_manifest::UpdateManifest;

struct Idle {
    bool operator==(const Idle&) const = default;
};
struct UpToDate {
    bool operator==(const UpToDate&) const = default;
};
struct Available {
    UpdateManifest manifest;
    bool operator==(const Available&) const = default;
};
struct Failed {
    std::string text;
    bool operator==(const Failed&) const = default;
};
using UpdateStatus = std::variant<Idle, UpToDate, Available, Failed>;

using ProgressList = SharedLocked<std::vector<std::string>>;

struct UpdateState {
    SharedLocked<UpdateStatus> status;
    ProgressList progress;
    // Set while an installer thread runs; the thread clears it as it ends.
    std::shared_ptr<std::atomic<bool>> installing = std::make_shared<std::atomic<bool>>(false);
    // Dropping the state stops both and waits for them: a request under way
    // ends within about a second.
    std::jthread check;
    std::jthread installer;

    // Status Idle, no progress lines.
    static UpdateState make();
    UpdateStatus current() const { return status->get(); }
    std::vector<std::string> progress_lines() const { return progress->get(); }
    bool installer_running() const { return installing->load(); }
};

// The server address without trailing "/", then "/api/latest.json".
std::string manifest_url(std::string_view server_url);

UpdateState spawn_check(std::string_view server_url);
// A new check in place of the one in `state`, whose check is stopped (it ends
// within about a second). A running installer keeps going with its progress
// lines: asking for news must not cancel a download under way.
void restart_check(UpdateState& state, std::string_view server_url);
// One check (UpToDate or Available), verified with the publisher key or with
// the given one; a stop request ends it as a failure.
Result<UpdateStatus> fetch_manifest(std::string_view url);
Result<UpdateStatus> fetch_manifest(std::string_view url, const update_manifest::PublicKey& key,
                                    std::stop_token stop = {});
void check_thread(std::string url, SharedLocked<UpdateStatus> status, update_manifest::PublicKey key,
                  std::stop_token stop = {});

void push_progress(const ProgressList& progress, std::string text);
// Starts the installer thread of `state`; false, and nothing started, while
// one still runs: two downloads would race on one file.
bool run_installer(UpdateState& state, UpdateManifest manifest);
void installer_thread(UpdateManifest manifest, ProgressList progress, std::stop_token stop = {});

// A fresh folder of our own under the temporary folder and the installer's
// name in it; refused when the version text could name anything but a plain
// file.
Result<std::filesystem::path> installer_path(std::string_view version);
// Downloads into a new file at `path` and checks its size and SHA-256
// against the manifest; the number of bytes written.
Result<std::uint64_t> download_installer(const UpdateManifest& manifest, const std::filesystem::path& path,
                                         std::stop_token stop = {});

} // namespace zevo::update
