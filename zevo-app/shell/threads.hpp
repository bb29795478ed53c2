// The program's threads: each one named for crash reports and owned by the
// object that starts it, which stops it through its stop token.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace zevo::threads {

// Starts `body` on a thread that carries `name` in crash reports. When the
// system cannot make the thread, the failure is logged and the jthread
// returned is empty (not joinable).
std::jthread spawn_named(std::string name, std::function<void(std::stop_token)> body);

} // namespace zevo::threads
