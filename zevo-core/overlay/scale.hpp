// Scaling pictures for the output frame: one resize operation for every
// picture that reaches the frame, and a per-thread cache of scaled copies so
// that an unchanged picture drawn at the same size is scaled only once.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/overlay/resize.hpp"
#include "zevo-core/pixel_rect.hpp"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace zevo::scale {

// One scaled copy: the key is the source picture's identity (its address),
// the part of it that is scaled and the requested size.
struct ResizeKey {
    const RgbaImage* picture = nullptr;
    std::uint32_t part_x = 0;
    std::uint32_t part_y = 0;
    std::uint32_t part_width = 0;
    std::uint32_t part_height = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    auto operator<=>(const ResizeKey&) const = default;
};

struct ResizeEntry {
    SharedImage source; // keeps the source alive, so its address cannot be reused while the entry exists
    SharedImage result;
    std::uint64_t stamp = 0; // the tick in which the entry was last used
};

// Belongs to one thread; never shared. The resizer always filters the same
// way: the bilinear (triangle) filter over the whole picture, colours
// weighted by alpha.
class ResizeCache {
public:
    ResizeCache();
    ~ResizeCache();
    ResizeCache(ResizeCache&&) noexcept;
    ResizeCache& operator=(ResizeCache&&) noexcept;

    // From now on the first scaled copy of a lasting picture (one `lasting`
    // answers true for: a picture that stays the same from tick to tick, as
    // a file's does) whose scaled part has more than `pixels` pixels is made
    // on a thread of the cache's own, so that the owner never waits for a
    // large picture it shows for the first time: resize_cached gives null
    // for it (the caller draws nothing) until the copy is ready, at the
    // latest a few ticks later. Once a picture has a copy, its other parts
    // and sizes are scaled at once, as are small pictures and the frames of
    // a camera, a video or a screen, which a copy made later would miss.
    // The result is the same either way. `lasting` is asked only when no
    // copy is kept.
    void scale_first_in_background(std::uint64_t pixels, std::function<bool(const RgbaImage*)> lasting);

    // Drops every entry not used since the previous prune, then starts the
    // next tick. The owner calls it once per frame.
    void prune();

    std::uint64_t tick() const { return tick_; }
    // Whether a first copy asked of the background thread is still to be
    // drawn: until then the owner's picture lacks it.
    bool waiting() const;
    std::size_t entry_count() const { return entries_.size(); }

    struct Background;

private:
    friend RgbaImage resize_rgba(ResizeCache&, RgbaImage, std::uint32_t, std::uint32_t);
    friend void resize_into(ResizeCache&, const RgbaImage&, RgbaImage&);
    friend SharedImage resize_cached(ResizeCache&, const SharedImage&, PictureRect, std::uint32_t,
                                     std::uint32_t);

    RgbaImage scaled(const RgbaImage& picture, std::uint32_t width, std::uint32_t height);

    // Whether some copy of the picture at that address is kept.
    bool has_copy_of(const RgbaImage* picture) const;

    overlay::Resizer resizer_;
    std::map<ResizeKey, ResizeEntry> entries_;
    std::uint64_t tick_ = 0;
    std::unique_ptr<Background> background_; // null: every copy is made at once
};

// The picture at exactly width x height; a picture already of that size comes
// back as it is, without a copy. A picture whose buffer is shorter than its
// size says gives transparent black of the requested size.
RgbaImage resize_rgba(ResizeCache& cache, RgbaImage picture, std::uint32_t width, std::uint32_t height);

// The same into `target`, at the target's width and height, in the target's
// buffer: a picture that already has that size is copied, a picture whose
// buffer is too short gives transparent black. For a frame drawn every tick
// into the same canvas, so that no new picture is made and cleared.
void resize_into(ResizeCache& cache, const RgbaImage& picture, RgbaImage& target);

// The shared picture at width x height: the same picture when it already has
// that size, else the scaled copy kept for it (made on first use). A null
// picture gives null.
SharedImage resize_cached(ResizeCache& cache, const SharedImage& picture, std::uint32_t width,
                          std::uint32_t height);
// The same for a part of the picture (clamped to it): the cut-out is kept
// with its scaled copy, so a part that stays put is neither cut nor scaled
// again while the picture is unchanged.
SharedImage resize_cached(ResizeCache& cache, const SharedImage& picture, PictureRect part,
                          std::uint32_t width, std::uint32_t height);

// The part of `picture` inside `rect`, clamped to the picture; an empty
// picture when nothing of it lies inside or the buffer is shorter than the
// picture's size says.
RgbaImage cut_out(const RgbaImage& picture, PictureRect rect);

} // namespace zevo::scale
