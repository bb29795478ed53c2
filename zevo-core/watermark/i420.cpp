/*
 * Converts RGBA frames to Y, U and V planes with integer arithmetic. rgba_to_i420 checks the
 * buffer and the frame, then rows::convert cuts the frame into row pairs and passes them to the
 * kernel set it was given. The plain loops here make up the portable set, which the vectorised
 * loops also call for leftover pixels. A change to a weight or a rounding step therefore has to be
 * made in both sets, or the bytes differ within one row.
 */
#include "zevo-core/watermark/i420.hpp"

#include "zevo-core/watermark/i420_rows.hpp"

#include <algorithm>
#include <bit>

namespace zevo::watermark {
namespace {

// Plain loops over 16-bit quantities: every luma sum fits an unsigned 16-bit
// value (at most 56,228) and every chroma sum a signed one. Pixels are read as
// little-endian 16-bit halves (red and green, blue and alpha), the way the
// vectorised loops split them.
static_assert(std::endian::native == std::endian::little);
using half_word [[gnu::may_alias]] = std::uint16_t;

// Chroma of 2x2 blocks takes its truncated averages first; the shifts are
// arithmetic, rounding towards minus infinity.
inline std::uint8_t chroma_u(std::int16_t r, std::int16_t g, std::int16_t b) {
    // The first 128 rounds the shift, the second moves zero to the middle of the byte. Pure blue
    // gives 28688 >> 8 = 112, stored as 240; the weights cancel for any grey, which gives 128.
    const auto sum = static_cast<std::int16_t>(-38 * r - 74 * g + 112 * b + 128);
    return static_cast<std::uint8_t>((sum >> 8) + 128);
}
inline std::uint8_t chroma_v(std::int16_t r, std::int16_t g, std::int16_t b) {
    // Cyan (0, 255, 255) gives -28432, and the shift rounds down to -112, so 16 is stored; a
    // division would give -111 and 17.
    const auto sum = static_cast<std::int16_t>(112 * r - 94 * g - 18 * b + 128);
    return static_cast<std::uint8_t>((sum >> 8) + 128);
}

inline std::uint8_t luma_of(std::uint16_t rg, std::uint16_t ba) {
    const std::uint16_t r = rg & 0xFF;
    const std::uint16_t g = rg >> 8;
    const std::uint16_t b = ba & 0xFF;
    // White sums to 56228, and 56228 >> 8 = 219 becomes 235; black gives 16. A signed 16-bit sum
    // would overflow here.
    const std::uint16_t sum = static_cast<std::uint16_t>(66 * r + 129 * g + 25 * b + 128);
    return static_cast<std::uint8_t>((sum >> 8) + 16);
}

void luma_row(const std::uint8_t* rgba, std::uint8_t* y, std::size_t width) {
    // Each pixel is two halves, so pixel x starts at half 2 * x.
    const auto* halves = reinterpret_cast<const half_word*>(rgba);
    for (std::size_t x = 0; x < width; ++x)
        y[x] = luma_of(halves[2 * x], halves[2 * x + 1]);
}

void row_pair(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* y_top,
              std::uint8_t* y_bottom, std::uint8_t* u, std::uint8_t* v, std::size_t blocks) {
    const auto* t = reinterpret_cast<const half_word*>(top);
    const auto* d = reinterpret_cast<const half_word*>(bottom);
    for (std::size_t i = 0; i < blocks; ++i) {
        // A block spans two pixels per row, which is four halves or 8 bytes.
        const std::uint16_t rg0 = t[4 * i], ba0 = t[4 * i + 1], rg1 = t[4 * i + 2], ba1 = t[4 * i + 3];
        const std::uint16_t rg2 = d[4 * i], ba2 = d[4 * i + 1], rg3 = d[4 * i + 2], ba3 = d[4 * i + 3];
        y_top[2 * i] = luma_of(rg0, ba0);
        y_top[2 * i + 1] = luma_of(rg1, ba1);
        y_bottom[2 * i] = luma_of(rg2, ba2);
        y_bottom[2 * i + 1] = luma_of(rg3, ba3);
        // The four bytes add up to at most 1020, and the shift drops the remainder: 1, 1, 1 and 0
        // average to 0.
        const auto r =
            static_cast<std::int16_t>(((rg0 & 0xFF) + (rg1 & 0xFF) + (rg2 & 0xFF) + (rg3 & 0xFF)) >> 2);
        const auto g = static_cast<std::int16_t>(((rg0 >> 8) + (rg1 >> 8) + (rg2 >> 8) + (rg3 >> 8)) >> 2);
        const auto b =
            static_cast<std::int16_t>(((ba0 & 0xFF) + (ba1 & 0xFF) + (ba2 & 0xFF) + (ba3 & 0xFF)) >> 2);
        u[i] = chroma_u(r, g, b);
        v[i] = chroma_v(r, g, b);
    }
}

constexpr rows::Kernels portable_kernels{luma_row, row_pair};

} // namespace

const rows::Kernels& rows::portable() {
    return portable_kernels;
}

std::size_t i420_size(std::uint32_t width, std::uint32_t height) {
    // Halving before multiplying drops an odd column or row: 5 x 3 gives 15 + 2 * (2 * 1) = 19
    // bytes. The casts make the products std::size_t rather than 32-bit.
    const std::size_t chroma = static_cast<std::size_t>(width / 2) * (height / 2);
    return static_cast<std::size_t>(width) * height + 2 * chroma;
}

// Checks nothing itself: the caller must have made sure that the pixels are there and that out
// holds i420_size bytes.
void rows::convert(const RgbaImage& frame, std::uint8_t* out, const Kernels& k) {
    const std::uint32_t width = frame.width;
    const std::uint32_t height = frame.height;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::uint8_t* pixels = frame.pixels.data();

    // Rows are taken in pairs so that each pair is read from memory once
    // for its luma and its chroma.
    const std::uint32_t chroma_w = width / 2;
    const std::uint32_t chroma_h = height / 2;
    std::uint8_t* y_plane = out;
    std::uint8_t* u_plane = out + static_cast<std::size_t>(width) * height;
    std::uint8_t* v_plane = u_plane + static_cast<std::size_t>(chroma_w) * chroma_h;
    for (std::uint32_t j = 0; j < chroma_h; ++j) {
        const std::uint8_t* top = pixels + (2 * static_cast<std::size_t>(j)) * stride;
        std::uint8_t* y_top = y_plane + (2 * static_cast<std::size_t>(j)) * width;
        k.row_pair(top, top + stride, y_top, y_top + width, u_plane + static_cast<std::size_t>(j) * chroma_w,
                   v_plane + static_cast<std::size_t>(j) * chroma_w, chroma_w);
        if (width % 2 != 0) { // the odd last column has luma only
            // At width 5 row_pair has filled columns 0 to 3, and this adds column 4 of both rows.
            const std::size_t x = width - 1;
            k.luma_row(top + 4 * x, y_top + x, 1);
            k.luma_row(top + stride + 4 * x, y_top + width + x, 1);
        }
    }
    if (height % 2 != 0) {
        // With an odd height the pairs stop one row short, so the last row is converted here at
        // its full width.
        k.luma_row(pixels + (height - 1) * stride, y_plane + static_cast<std::size_t>(height - 1) * width,
                   width);
    }
}

void rgba_to_i420(const RgbaImage& frame, std::span<std::uint8_t> out) {
    // This comes first so that even the zero fill below never touches a buffer that is too short.
    if (out.size() < i420_size(frame.width, frame.height))
        return;
    if (frame.width == 0 || frame.height == 0 ||
        frame.pixels.size() < RgbaImage::byte_size(frame.width, frame.height)) {
        // The whole span is cleared, including bytes beyond i420_size, so no earlier frame shows
        // through in a reused buffer.
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    rows::convert(frame, out.data(), rows::fastest());
}

std::vector<std::uint8_t> rgba_to_i420(const RgbaImage& frame) {
    // Sized exactly, so the length check in the other overload passes.
    std::vector<std::uint8_t> out(i420_size(frame.width, frame.height), 0);
    rgba_to_i420(frame, out);
    return out;
}

} // namespace zevo::watermark
