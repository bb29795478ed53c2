#include "zevo-app/shell/threads.hpp"

#include "zevo-app/shell/crash.hpp"
#include "zevo-core/log.hpp"

#include <fmt/format.h>

#include <system_error>
#include <utility>

namespace zevo::threads {

std::jthread spawn_named(std::string name, std::function<void(std::stop_token)> body) {
    try {
        return std::jthread([name, body = std::move(body)](std::stop_token stop) {
            crash::name_thread(name);
            body(std::move(stop));
        });
    } catch (const std::system_error& e) {
        log::write("threads", fmt::format("could not start the {} thread: {}", name, e.what()));
        return {};
    }
}

} // namespace zevo::threads
