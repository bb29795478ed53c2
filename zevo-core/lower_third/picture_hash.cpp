#include "zevo-core/lower_third/picture_hash.hpp"

#include <algorithm>

namespace zevo::lower_third {

namespace {

struct Span {
    std::uint64_t begin, end;
};

// Block `i` of `parts` along an axis of `size` pixels: at least one pixel
// wide, so narrow pictures repeat pixels across blocks.
Span block(std::uint64_t i, std::uint64_t parts, std::uint64_t size) {
    const std::uint64_t begin = i * size / parts;
    const std::uint64_t end = std::max((i + 1) * size / parts, begin + 1);
    return {std::min(begin, size), std::min(end, size)};
}

} // namespace

std::uint64_t picture_hash(const RgbaImage& picture) {
    const std::uint64_t w = picture.width;
    const std::uint64_t h = picture.height;
    if (w == 0 || h == 0 || picture.pixels.size() != RgbaImage::byte_size(picture.width, picture.height))
        return 0;
    float brightness[8][9];
    for (std::uint64_t r = 0; r < 8; ++r) {
        const Span rows = block(r, 8, h);
        for (std::uint64_t c = 0; c < 9; ++c) {
            const Span cols = block(c, 9, w);
            // Summed in double so that every block of a uniform picture has
            // exactly the same mean whatever its pixel count.
            double sum = 0.0;
            for (std::uint64_t y = rows.begin; y < rows.end; ++y) {
                const std::uint8_t* px = picture.pixel(0, static_cast<std::uint32_t>(y));
                for (std::uint64_t x = cols.begin; x < cols.end; ++x)
                    sum += 0.299f * px[x * 4] + 0.587f * px[x * 4 + 1] + 0.114f * px[x * 4 + 2];
            }
            const std::uint64_t count = (rows.end - rows.begin) * (cols.end - cols.begin);
            brightness[r][c] =
                static_cast<float>(sum / static_cast<double>(std::max<std::uint64_t>(count, 1)));
        }
    }
    std::uint64_t hash = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (brightness[r][c] > brightness[r][c + 1])
                hash |= std::uint64_t{1} << (8 * r + c);
    return hash;
}

} // namespace zevo::lower_third
