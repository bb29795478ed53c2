// Copying runs of pixel bytes between pictures, a vector at a time. The
// library's memcpy takes a string instruction for copies of a picture row's
// size, which on some processors runs at a fraction of the memory's speed
// when both rows start at the same place within their pages, as the rows of
// two pictures of one size do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zevo::overlay::kernels {

// Copies n bytes from src to dst; the two do not overlap.
void copy_bytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t n);

} // namespace zevo::overlay::kernels
