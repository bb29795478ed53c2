// Splitting a picture's rows over short-lived worker threads.
#pragma once

#include <cstdint>
#include <functional>

namespace zevo::transition {

// Runs rows(first_row, row_count) over consecutive bands of `height` rows:
// on up to min(processors, 8) worker threads when there are at least 8 rows
// per worker and more than one processor, else once on the calling thread.
// Returns when every band is done; no thread outlives the call.
void run_in_bands(std::uint32_t height, unsigned processors,
                  const std::function<void(std::uint32_t first_row, std::uint32_t row_count)>& rows);

} // namespace zevo::transition
