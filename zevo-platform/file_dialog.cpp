/*
 * Starts the separate chooser program, reads the path it prints through a pipe and turns its exit
 * code into an answer. open_file and save_file fill in a request, show_file_dialog finds the
 * program beside the running one, and run_chooser does the work on the calling thread. The order
 * there matters: spawn, close our write end, read to the end, then wait for the child.
 */
#include "zevo-platform/file_dialog.hpp"

#include "zevo-platform/paths.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zevo::platform {

namespace {

// 65536 bytes, counting the newline that ends the path.
constexpr std::size_t max_answer = 64 * 1024;
constexpr std::string_view chooser_name = "zevo-file-chooser";

std::string system_text(int error) {
    return std::strerror(error);
}

// Closes a descriptor once, whatever way the function leaves.
struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    // May be called early; setting -1 keeps the destructor from closing a number that may by then
    // belong to another descriptor.
    void reset() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

struct SpawnActions {
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
};

// Reads to the end so that the chooser never blocks on a full pipe; keeps at
// most `limit` bytes and tells whether there was more.
bool read_all(int fd, std::string& out, std::size_t limit) {
    bool over = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // With 65000 of 65536 bytes kept, a read of 4096 finds room for 536: those are appended
        // and the rest is dropped. From then on room is 0, but the reading goes on.
        const std::size_t room = limit - out.size();
        if (static_cast<std::size_t>(n) > room)
            over = true;
        out.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    return !over;
}

} // namespace

std::string safe_file_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        // Compared as unsigned, since a signed char would make the bytes of UTF-8 letters negative
        // and so less than 0x20. Such bytes stay as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            c = '_';
    }
    return out;
}

std::vector<std::string> chooser_arguments(const FileDialogRequest& request) {
    std::vector<std::string> args;
    args.emplace_back(request.mode == FileDialogRequest::Mode::Save ? "save" : "open");
    args.emplace_back("--filter-name");
    args.push_back(request.filter.name);
    for (const std::string& ext : request.filter.extensions) {
        args.emplace_back("--ext");
        args.push_back(ext);
    }
    if (request.mode == FileDialogRequest::Mode::Save && !request.suggested.empty()) {
        args.emplace_back("--name");
        args.push_back(safe_file_name(request.suggested));
    }
    if (request.parent) {
        args.emplace_back("--parent");
        args.push_back(std::to_string(*request.parent));
    }
    return args;
}

FileDialogAnswer run_chooser(const std::filesystem::path& chooser, const FileDialogRequest& request) {
    const std::string program = chooser.string();
    std::vector<std::string> args = chooser_arguments(request);
    // These pointers lead into program and args, so both must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return fail(std::string(chooser_name) + " could not start: " + system_text(errno));
    Fd read_end{ends[0]};
    Fd write_end{ends[1]};

    // The chooser gets nothing of ours but its standard output (the pipe),
    // an empty standard input and our standard error for the toolkit's
    // warnings.
    SpawnActions spawn;
    // The actions run in the order they are added. The pipe has to be copied to standard output
    // before closefrom closes everything from descriptor 3 up; the copy does not inherit
    // close-on-exec.
    posix_spawn_file_actions_adddup2(&spawn.actions, write_end.fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&spawn.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&spawn.actions, STDERR_FILENO + 1);

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, and it does not search PATH.
    const int started = ::posix_spawn(&pid, program.c_str(), &spawn.actions, nullptr, argv.data(), environ);
    // While our copy of the write end is open, the read below would never see the end of the pipe.
    write_end.reset();
    if (started != 0)
        return fail(std::string(chooser_name) + " could not start: " + system_text(started));

    std::string answer;
    // Read before waiting: a chooser blocked on a full pipe would never exit, and waitpid would
    // never return.
    const bool whole = read_all(read_end.fd, answer, max_answer);
    read_end.reset();

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return fail(std::string(chooser_name) + " could not be waited for: " + system_text(errno));
    if (WIFSIGNALED(status))
        return fail(std::string(chooser_name) + " was stopped by signal " + std::to_string(WTERMSIG(status)));
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Cancelling is a successful answer that holds no path, not a failure.
    if (code == 1)
        return std::optional<std::string>{};
    if (code != 0)
        return fail(std::string(chooser_name) + " ended with code " + std::to_string(code));
    if (!whole)
        return fail(std::string(chooser_name) + " answered with more than 64 KiB");
    // One newline is removed and no more, because a file name may itself end in one.
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    if (answer.empty())
        return fail(std::string(chooser_name) + " named no file");
    return std::optional<std::string>{std::move(answer)};
}

FileDialogAnswer show_file_dialog(const FileDialogRequest& request) {
    auto dir = program_dir();
    if (!dir)
        return fail(std::move(dir.error()));
    return run_chooser(*dir / chooser_name, request);
}

FileDialogAnswer open_file(const Filter& filter, std::optional<std::uint64_t> parent) {
    return show_file_dialog({FileDialogRequest::Mode::Open, filter, {}, parent});
}

FileDialogAnswer save_file(const Filter& filter, std::string_view suggested,
                           std::optional<std::uint64_t> parent) {
    // run_chooser cleans the name again through chooser_arguments; a second pass changes nothing.
    return show_file_dialog({FileDialogRequest::Mode::Save, filter, safe_file_name(suggested), parent});
}

} // namespace zevo::platform
