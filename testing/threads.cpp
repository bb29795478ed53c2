#include "testing/threads.hpp"

#include <filesystem>
#include <iterator>
#include <system_error>

namespace zevo::testing {

std::size_t thread_count() {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error)
        return 0;
    return static_cast<std::size_t>(std::distance(tasks, std::filesystem::directory_iterator{}));
}

} // namespace zevo::testing
