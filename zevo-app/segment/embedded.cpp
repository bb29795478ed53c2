#include "zevo-app/segment/model.hpp"

// Bounds of the model bytes that segment_embedded.S places in the program.
extern "C" const std::uint8_t zevo_segment_model_begin[];
extern "C" const std::uint8_t zevo_segment_model_end[];

namespace zevo::segment {

std::span<const std::uint8_t> embedded_model() {
    return {zevo_segment_model_begin, zevo_segment_model_end};
}

} // namespace zevo::segment
