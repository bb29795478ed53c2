/*
 * Looks for a newer release and, on request, downloads its installer and starts it. The check and
 * the install each run on a named thread and report through shared locked values in UpdateState: a
 * status for the check, a list of text lines for the install. The check fetches the manifest,
 * verifies its signature and compares versions. The install makes a fresh folder, streams the file
 * into it and starts it only if length and SHA-256 match. It does not verify the signature again,
 * so run_installer must be given a manifest from a successful check.
 */
#include "zevo-app/net/update.hpp"

#include "zevo-app/net/http.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/version.hpp"
#include "zevo-platform/paths.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace zevo::update {

namespace {

// Closes the file on each early return; -1 means there is nothing to close. It must not be copied,
// as both copies would close the same descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::string io_error(int err) {
    return std::strerror(err);
}

std::string without_trailing_slashes(std::string_view s) {
    while (!s.empty() && s.back() == '/')
        s.remove_suffix(1);
    return std::string(s);
}

// write may take fewer bytes than offered, so the rest is offered again until the span is empty. A
// call interrupted by a signal is repeated.
Result<void> write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(io_error(errno));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

} // namespace

UpdateState UpdateState::make() {
    UpdateState state;
    // Status and progress are shared pointers so that a thread can hold its own reference and
    // still write after the state was replaced.
    state.status = std::make_shared<Locked<UpdateStatus>>(Idle{});
    state.progress = std::make_shared<Locked<std::vector<std::string>>>();
    return state;
}

std::string manifest_url(std::string_view server_url) {
    return fmt::format("{}/api/latest.json", without_trailing_slashes(server_url));
}

UpdateState spawn_check(std::string_view server_url) {
    UpdateState state = UpdateState::make();
    // The URL is built before the thread starts, because the server_url view may not outlive this
    // call.
    state.check = threads::spawn_named(
        "update-check", [url = manifest_url(server_url), status = state.status](std::stop_token stop) {
            check_thread(url, status, update_manifest::publisher_key, std::move(stop));
        });
    // Without this the status would stay Idle for good, since no thread is there to set it.
    if (!state.check.joinable())
        state.status->set(Failed{"could not start thread update-check"});
    return state;
}

void restart_check(UpdateState& state, std::string_view server_url) {
    UpdateState fresh = spawn_check(server_url);
    // Replacing the whole state during an install would take away its thread, its flag and the
    // progress list it writes to.
    if (!state.installer_running()) {
        state = std::move(fresh);
        return;
    }
    state.check = std::move(fresh.check);
    // An earlier check still holds the old status object, so its late result cannot overwrite the
    // new one.
    state.status = std::move(fresh.status);
}

Result<UpdateStatus> fetch_manifest(std::string_view url) {
    return fetch_manifest(url, update_manifest::publisher_key);
}

Result<UpdateStatus> fetch_manifest(std::string_view url, const update_manifest::PublicKey& key,
                                    std::stop_token stop) {
    if (!update_manifest::is_https_url(url))
        return fail("the update server address must start with https://");
    auto agent = net::agent(10);
    if (!agent)
        return fail(agent.error());
    // Lets a stop request on the calling thread's token reach the transfer.
    agent->stop = std::move(stop);
    auto answer = net::get(*agent, url);
    if (!answer) {
        const auto& f = answer.error();
        if (f.kind == net::Failure::Kind::Status)
            return fail(fmt::format("the update server answered {}", f.status));
        return fail(net::friendly_error(f.text));
    }
    auto manifest = update_manifest::parse_with_key(answer->body, key);
    if (!manifest)
        return fail(update_manifest::error_text(manifest.error()));
    // A version that is equal, older or unreadable is not newer and ends as UpToDate.
    if (update_manifest::is_newer(*manifest, version_text))
        return Available{std::move(*manifest)};
    return UpToDate{};
}

void check_thread(std::string url, SharedLocked<UpdateStatus> status, update_manifest::PublicKey key,
                  std::stop_token stop) {
    auto result = fetch_manifest(url, key, std::move(stop));
    if (!result) {
        log::write("update", "check failed: " + result.error());
        status->set(Failed{result.error()});
        return;
    }
    // Logged before the status is set, because setting it moves the result away.
    if (auto* a = std::get_if<Available>(&*result))
        log::write("update", "newer version available: " + a->manifest.version);
    else
        log::write("update", "up to date");
    status->set(std::move(*result));
}

void push_progress(const ProgressList& progress, std::string text) {
    progress->with([&](std::vector<std::string>& lines) { lines.push_back(std::move(text)); });
}

bool run_installer(UpdateState& state, UpdateManifest manifest) {
    // exchange reads and sets the flag in one step, so of two calls at the same time only one goes
    // on.
    if (state.installing->exchange(true))
        return false;
    // The thread of an earlier, finished installer is joined here.
    state.installer =
        threads::spawn_named("update-install", [manifest = std::move(manifest), progress = state.progress,
                                                running = state.installing](std::stop_token stop) {
            installer_thread(manifest, progress, std::move(stop));
            running->store(false);
        });
    if (!state.installer.joinable()) {
        // Normally the thread clears the flag as it ends. Here there is none, and a flag left set
        // would refuse later installs.
        state.installing->store(false);
        push_progress(state.progress, "Update refused: could not start thread update-install");
        return false;
    }
    return true;
}

Result<std::filesystem::path> installer_path(std::string_view version) {
    // The version names a file: only a version text of plain characters may.
    bool plain = !version.empty() &&
                 version.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ.+-_") == std::string_view::npos;
    // Both tests are needed: "latest" has plain characters but is no version, and parse_version
    // accepts text after a third dot, as in 1.2.3.4.
    if (!plain || !update_manifest::parse_version(version))
        return fail("the offered version cannot name an installer file");
    // mkdtemp overwrites the X characters in place with the name it chose, and creates the folder
    // for this user only.
    std::string pattern = (platform::temp_dir() / "zevo-update-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return fail(io_error(errno));
    return std::filesystem::path(pattern) / fmt::format("zevo-setup-{}.exe", version);
}

Result<std::uint64_t> download_installer(const UpdateManifest& manifest, const std::filesystem::path& path,
                                         std::stop_token stop) {
    if (!update_manifest::is_https_url(manifest.url))
        return fail("the installer address is not https");
    auto agent = net::agent(600);
    if (!agent)
        return fail(agent.error());
    agent->stop = std::move(stop);

    Fd file;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> sha(EVP_MD_CTX_new());
    if (!sha || EVP_DigestInit_ex(sha.get(), EVP_sha256(), nullptr) != 1)
        return fail("SHA-256 is not available");
    std::uint64_t count = 0;
    bool too_long = false;

    net::StreamSink sink;
    sink.on_start = [&]() -> Result<void> {
        // O_EXCL and O_NOFOLLOW refuse a file or link already at this path. The mode 0700 includes
        // execute permission, as the file is to be run.
        file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
        if (file.fd < 0)
            return fail(io_error(errno));
        return {};
    };
    sink.on_piece = [&](std::span<const std::uint8_t> piece) -> Result<void> {
        // Counted before writing, so the piece that passes the signed size does not reach the
        // disk. The flag marks this stop as our own, as its error text is empty.
        count += piece.size();
        if (count > manifest.size) {
            too_long = true;
            return fail("");
        }
        EVP_DigestUpdate(sha.get(), piece.data(), piece.size());
        return write_all(file.fd, piece);
    };
    auto got = net::get_stream(*agent, manifest.url, sink);
    // After our own stop the code goes on to the length check below, where count is above the size
    // and gives the proper message.
    if (!got && !too_long) {
        const auto& f = got.error();
        if (f.kind == net::Failure::Kind::Status)
            return fail(fmt::format("the download server answered {}", f.status));
        if (f.kind == net::Failure::Kind::Transport)
            return fail(net::friendly_error(f.text));
        return fail(f.text);
    }
    if (count != manifest.size)
        return fail(
            fmt::format("the installer is {} bytes but the signed manifest says {}", count, manifest.size));
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(sha.get(), digest, &len);
    // The comparison is exact, so the manifest's checksum must be in lower case, as the parser
    // leaves it.
    if (update_manifest::hex_lower({digest, len}) != manifest.sha256)
        return fail("the installer's checksum does not match the signed manifest");
    // Closed by hand because a write error may show up only here, and because Linux refuses to run
    // a file still open for writing. Setting -1 keeps the destructor from closing it twice.
    if (::close(file.fd) != 0) {
        file.fd = -1;
        return fail(io_error(errno));
    }
    file.fd = -1;
    return count;
}

void installer_thread(UpdateManifest manifest, ProgressList progress, std::stop_token stop) {
    push_progress(progress, fmt::format("Downloading {}…", manifest.version));
    auto path = installer_path(manifest.version);
    // A failed path is carried over as a failed download, so both end in the one branch below.
    auto bytes = path ? download_installer(manifest, *path, std::move(stop))
                      : Result<std::uint64_t>(fail(path.error()));
    if (!bytes) {
        if (path) {
            std::error_code ec;
            // The file goes first, since remove deletes a folder only when it is empty. Errors
            // land in ec and are ignored, so the reason for the refusal is still reported.
            std::filesystem::remove(*path, ec);
            std::filesystem::remove(path->parent_path(), ec);
        }
        push_progress(progress, "Update refused: " + bytes.error());
        return;
    }
    // Whole megabytes, rounded down: 150000000 bytes show as 143 MB.
    push_progress(progress,
                  fmt::format("Downloaded and verified {} MB. Starting the installer…", *bytes / 1048576));
    // The installer outlives this program: the program's child reaper
    // collects its exit while the program runs.
    if (auto started = app_paths::spawn_detached(path->string(), {}); !started)
        push_progress(progress, "Could not start the installer: " + started.error().message());
    else
        push_progress(progress, "Installer started — this app will be replaced when it finishes.");
}

} // namespace zevo::update
