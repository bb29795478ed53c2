#include "zevo-core/transition/bands.hpp"

#include <pthread.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace zevo::transition {

void run_in_bands(std::uint32_t height, unsigned processors,
                  const std::function<void(std::uint32_t, std::uint32_t)>& rows) {
    if (height == 0)
        return;
    const std::uint32_t threads = std::min(processors, 8u);
    if (processors <= 1 || static_cast<std::uint64_t>(threads) * 8 > height) {
        rows(0, height);
        return;
    }
    const std::uint32_t per_band = (height + threads - 1) / threads;
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (std::uint32_t first = 0; first < height; first += per_band)
        workers.emplace_back([&rows, first, count = std::min(per_band, height - first)] {
            pthread_setname_np(pthread_self(), "transition");
            rows(first, count);
        });
    // The jthreads join as the vector goes out of scope, also when starting
    // one of them failed.
}

} // namespace zevo::transition
