#include "zevo-core/scale.hpp"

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

SharedImage resize_cached(ResizeCache& cache, const SharedImage& picture, std::uint32_t width,
                          std::uint32_t height) {
    if (!picture || (picture->width == width && picture->height == height))
        return picture;
    const ResizeKey key{picture.get(), width, height};
    if (auto found = cache.entries_.find(key); found != cache.entries_.end()) {
        found->second.stamp = cache.tick_;
        return found->second.result;
    }
    // The source is only read, so it is scaled where it lies rather than copied first.
    auto result = std::make_shared<const RgbaImage>(cache.scaled(*picture, width, height));
    cache.entries_.insert_or_assign(key, ResizeEntry{picture, result, cache.tick_});
    return result;
}

void ResizeCache::prune() {
    std::erase_if(entries_, [this](const auto& entry) { return entry.second.stamp < tick_; });
    ++tick_;
}

} // namespace zevo::scale
