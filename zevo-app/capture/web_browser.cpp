// The browser process of a web-page worker: found, started in a process group
// of its own that dies with the worker's thread, and ended with its profile
// folder.
#include "zevo-app/capture/web.hpp"

#include "zevo-app/shell/threads.hpp"
#include "zevo-platform/paths.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

namespace zevo::cdp {
namespace {

std::string errno_text(int error) {
    return std::system_category().message(error);
}

// A port the system had free a moment ago, for the browser's debugger.
Result<std::uint16_t> reserve_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail("could not reserve a debugging port: " + errno_text(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        return fail("could not reserve a debugging port: " + errno_text(error));
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(errno_text(error));
    }
    ::close(fd);
    // The address holds the port in network byte order. Port 9222 is the bytes 0x24 0x06, which a
    // little-endian machine would read as 1572 without ntohs.
    return ntohs(address.sin_port);
}

// A new private folder under the runtime folder, named so that nobody can
// guess it beforehand.
Result<std::filesystem::path> make_profile_folder() {
    auto base = platform::program_data_dir();
    if (!base)
        return fail(base.error());
    // mkdtemp writes its choice over the six X's in place, so this must be a writable string of
    // its own; afterwards it holds the real path. The folder is created with access for its owner
    // only.
    std::string pattern = (*base / "zevo-web-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return fail("could not make the browser's profile folder: " + errno_text(errno));
    return std::filesystem::path(pattern);
}

// The browser's main process; also the leader of its process group.
class BrowserProcess {
public:
    static Result<BrowserProcess> start(const std::filesystem::path& program,
                                        const std::vector<std::string>& args) {
        // words owns the characters and argv only points into them, so words is filled completely
        // before the first pointer is taken. Both are built before the fork, because the child may
        // not allocate memory.
        std::vector<std::string> words;
        words.push_back(program.string());
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);

        // This pipe tells a failed exec from a successful one. Both ends close on exec, so success
        // gives the parent an end-of-file with no bytes, while a failed execv sends its errno
        // through.
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return fail(errno_text(errno));
        // Taken before the fork, so that the child has something to compare its parent with.
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0) {
            const int error = errno;
            ::close(report[0]);
            ::close(report[1]);
            return fail(errno_text(error));
        }
        if (pid == 0) {
            // Only async-signal-safe calls from here to exec.
            ::setpgid(0, 0);
            // Killed when the thread that started it ends, however it ends.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The death signal only covers deaths after prctl. If the parent was gone before that,
            // the child already has another parent and ends itself here.
            if (::getppid() != parent)
                ::_exit(127);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            // None of the program's sockets and files go to the browser.
            ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
            ::execv(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] auto n = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::setpgid(pid, pid); // also done by the child; whichever runs first
        ::close(report[1]);
        // The parent's write end had to be closed first; while it stayed open, the read below
        // would never see the end of the pipe.
        int error = 0;
        ssize_t got;
        do
            got = ::read(report[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        ::close(report[0]);
        // A whole int means that exec failed and the child is exiting, so it is reaped here and no
        // BrowserProcess is made for it.
        if (got == static_cast<ssize_t>(sizeof error)) {
            ::waitpid(pid, nullptr, 0);
            return fail(errno_text(error));
        }
        return BrowserProcess(pid);
    }

    // The source is left with -1, so its destructor kills nothing. Without that, moving the object
    // into the Result would end the browser just started.
    BrowserProcess(BrowserProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    BrowserProcess& operator=(BrowserProcess&&) = delete;
    ~BrowserProcess() { end(); }

    // Kills the whole group (the browser's helpers too) and reaps the browser.
    void end() {
        // kill gives 0 and negative numbers a wider meaning, so only a real process id may pass.
        // The check also makes a second call do nothing: browser_worker calls end() itself and the
        // destructor calls it again.
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        // Until it is reaped, the process id cannot be given to another process, so both signals
        // above reach the right one. Waiting is repeated only when a signal interrupted it.
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    explicit BrowserProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_ = -1;
};

// The order of the candidates is the order of preference. The error_code overload does not throw,
// so a path that cannot be examined counts as absent.
std::optional<std::filesystem::path> find_browser(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::exists(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

// Runs the whole life of one page on the calling thread. Each early return leaves a status text
// behind, and removes the profile folder if it was already made.
void browser_worker(std::shared_ptr<WebShared> shared, WebKey key,
                    std::vector<std::filesystem::path> candidates) {
    if (auto allowed = check_page_address(key.url); !allowed) {
        shared->set_status(allowed.error(), false);
        return;
    }
    const auto browser = find_browser(candidates);
    if (!browser) {
        shared->set_status(std::string(status_no_browser), false);
        return;
    }
    const auto profile = make_profile_folder();
    if (!profile) {
        shared->set_status("Could not start the browser: " + profile.error(), false);
        return;
    }
    auto remove_profile = [&profile] {
        std::error_code ignored;
        std::filesystem::remove_all(*profile, ignored);
    };
    const auto port = reserve_port();
    if (!port) {
        remove_profile();
        shared->set_status(port.error(), false);
        return;
    }
    // Must run on this same thread, because the browser is killed when the thread that forked it
    // ends. drive_page below keeps the thread busy for as long as the page is wanted.
    auto process = BrowserProcess::start(*browser, browser_arguments(key, *port, *profile, ::geteuid() == 0));
    if (!process) {
        remove_profile();
        shared->set_status("Could not start the browser: " + process.error(), false);
        return;
    }
    const auto outcome = drive_page(*shared, *port, key);
    // Ended before the folder is removed, since a running browser would go on writing files into
    // it.
    process->end();
    remove_profile();
    // After a stop request the outcome may be the error "stopped", which is no failure of the page
    // and is not shown.
    if (!outcome && !shared->stop.requested())
        shared->set_status(outcome.error(), false);
}

WebWorker::WebWorker(WebKey key, std::vector<std::filesystem::path> candidates)
    : key_(std::move(key)), shared_(std::make_shared<WebShared>(key_.url)) {
    // The thread gets copies of the key and candidates and its own share of the state, so it uses
    // nothing that belongs to the WebWorker. It ignores the stop token and watches shared->stop
    // instead.
    thread_ = threads::spawn_named("webview", [shared = shared_, key = key_, candidates](std::stop_token) {
        browser_worker(shared, key, candidates);
    });
    if (!thread_.joinable())
        shared_->set_status("could not start thread webview", false);
}

WebWorker::~WebWorker() {
    // Only raises the flag. The waiting loops of the session look at it every few milliseconds and
    // return, after which browser_worker kills the browser and clears up.
    shared_->stop.request();
}

std::shared_ptr<WebWorker> spawn_webview(WebKey key) {
    return spawn_webview(std::move(key), browser_candidates());
}

std::shared_ptr<WebWorker> spawn_webview(WebKey key, std::vector<std::filesystem::path> candidates) {
    return std::make_shared<WebWorker>(std::move(key), std::move(candidates));
}

} // namespace zevo::cdp
