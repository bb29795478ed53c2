// Test peers as child processes: started from an argument vector (never a
// shell string), their output sent to /dev/null or a pipe, waited for
// until they answer, and ended with SIGTERM, then SIGKILL.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::testing {

// Starts the program; `env` entries ("NAME=value") are added to the
// child's environment. Standard output goes to `out_fd` when it is not -1.
// Returns the process id, or -1 when the fork fails.
int spawn_child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                int out_fd = -1);

// Starts the program with exactly the environment `env` ("NAME=value"
// entries); standard output and error go to the file `output` when one is
// given. Returns the process id, or -1 when it cannot start.
int spawn_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::optional<std::filesystem::path>& output = std::nullopt);

// Polls `ready` every `step` until it holds (true), the child has exited
// or `limit` is over (false). A child that exited is reaped and `pid` set to -1.
bool wait_until_ready(int& pid, const std::function<bool()>& ready, std::chrono::milliseconds limit,
                      std::chrono::milliseconds step = std::chrono::milliseconds(25));

// SIGTERM, up to `grace` for the child to exit, then SIGKILL; reaps it.
// A grace of zero kills at once.
void end_child(int pid, std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

// Runs a command to its end and returns its standard output.
std::string run_capture(const std::vector<std::string>& argv);

bool tcp_port_open(int port); // something accepts on 127.0.0.1:port
int free_port();              // a loopback port nobody listens on now
bool unix_socket_answers(const std::string& path);

} // namespace zevo::testing
