#include "zevo-core/overlay/scale.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zevo::scale {

// Scales a picture that is not at the requested size yet, falling back to
// the plain resize when the resizer refuses the picture.
RgbaImage ResizeCache::scaled(const RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return RgbaImage::make(width, height);
    auto resized = resizer_.resize(picture, width, height);
    if (!resized)
        return overlay::resize_linear(picture, width, height);
    if (resized->pixels.size() != RgbaImage::byte_size(width, height))
        throw std::logic_error("resized buffer is the right length");
    return std::move(*resized);
}

RgbaImage resize_rgba(ResizeCache& cache, RgbaImage picture, std::uint32_t width, std::uint32_t height) {
    if (picture.width == width && picture.height == height)
        return picture;
    return cache.scaled(picture, width, height);
}

void resize_into(ResizeCache& cache, const RgbaImage& picture, RgbaImage& target) {
    const std::size_t size = RgbaImage::byte_size(target.width, target.height);
    if (&picture == &target)
        return;
    if (picture.width == target.width && picture.height == target.height && picture.pixels.size() >= size) {
        target.pixels.assign(picture.pixels.begin(),
                             picture.pixels.begin() + static_cast<std::ptrdiff_t>(size));
        return;
    }
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height)) {
        target.pixels.assign(size, 0);
        return;
    }
    if (!cache.resizer_.resize_into(picture, target))
        target = cache.scaled(picture, target.width, target.height);
}

SharedImage resize_cached(ResizeCache& cache, const SharedImage& picture, std::uint32_t width,
                          std::uint32_t height) {
    if (!picture)
        return picture;
    return resize_cached(cache, picture, PictureRect{0, 0, picture->width, picture->height}, width, height);
}

SharedImage resize_cached(ResizeCache& cache, const SharedImage& picture, PictureRect part,
                          std::uint32_t width, std::uint32_t height) {
    if (!picture)
        return picture;
    part.x = std::min(part.x, picture->width);
    part.y = std::min(part.y, picture->height);
    part.width = std::min(part.width, picture->width - part.x);
    part.height = std::min(part.height, picture->height - part.y);
    const bool whole = part == PictureRect{0, 0, picture->width, picture->height};
    if (whole && picture->width == width && picture->height == height)
        return picture;
    const ResizeKey key{picture.get(), part.x, part.y, part.width, part.height, width, height};
    if (auto found = cache.entries_.find(key); found != cache.entries_.end()) {
        found->second.stamp = cache.tick_;
        return found->second.result;
    }
    SharedImage result;
    if (whole) {
        // The source is only read, so it is scaled where it lies rather than copied first.
        result = std::make_shared<const RgbaImage>(cache.scaled(*picture, width, height));
    } else {
        RgbaImage cut = cut_out(*picture, part);
        if (cut.width == width && cut.height == height)
            result = std::make_shared<const RgbaImage>(std::move(cut));
        else
            result = std::make_shared<const RgbaImage>(cache.scaled(cut, width, height));
    }
    cache.entries_.insert_or_assign(key, ResizeEntry{picture, result, cache.tick_});
    return result;
}

RgbaImage cut_out(const RgbaImage& picture, PictureRect rect) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return RgbaImage{};
    const std::uint32_t x = std::min(rect.x, picture.width);
    const std::uint32_t y = std::min(rect.y, picture.height);
    const std::uint32_t w = std::min(rect.width, picture.width - x);
    const std::uint32_t h = std::min(rect.height, picture.height - y);
    RgbaImage out = RgbaImage::make(w, h);
    for (std::uint32_t row = 0; row < h; ++row)
        std::memcpy(out.pixel(0, row), picture.pixel(x, y + row), static_cast<std::size_t>(w) * 4);
    return out;
}

void ResizeCache::prune() {
    std::erase_if(entries_, [this](const auto& entry) { return entry.second.stamp < tick_; });
    ++tick_;
}

} // namespace zevo::scale
