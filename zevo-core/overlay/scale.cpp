/*
 * Scales pictures, whole or in part, and keeps the shared results for as long as they are drawn.
 * resize_cached clamps the part, looks its key up in entries_ and on a miss either scales at once
 * or hands the work to Background, whose thread passes finished copies back through the
 * mutex-guarded Shared. entries_, tick_ and asked have no lock, so they belong to the owner's
 * thread. prune has to come after a tick's drawing, because it drops what that tick did not use.
 * resize_rgba and resize_into bypass the kept entries and borrow only the cache's resizer.
 */
#include "zevo-core/overlay/scale.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>

namespace zevo::scale {

namespace {

// Scales a picture that is not at the requested size yet, falling back to
// the plain resize when the resizer refuses the picture.
RgbaImage scaled_with(overlay::Resizer& resizer, const RgbaImage& picture, std::uint32_t width,
                      std::uint32_t height) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return RgbaImage::make(width, height);
    auto resized = resizer.resize(picture, width, height);
    if (!resized)
        return overlay::resize_linear(picture, width, height);
    if (resized->pixels.size() != RgbaImage::byte_size(width, height))
        throw std::logic_error("resized buffer is the right length");
    return std::move(*resized);
}

// The scaled copy of `part` of the picture (already clamped to it).
SharedImage scaled_part(overlay::Resizer& resizer, const RgbaImage& picture, PictureRect part,
                        std::uint32_t width, std::uint32_t height) {
    if (part == PictureRect{0, 0, picture.width, picture.height})
        // The source is only read, so it is scaled where it lies rather than copied first.
        return std::make_shared<const RgbaImage>(scaled_with(resizer, picture, width, height));
    RgbaImage cut = cut_out(picture, part);
    // A part cut at the requested size is finished: 200x100 cut for a 200x100 request never
    // reaches the resizer.
    if (cut.width == width && cut.height == height)
        return std::make_shared<const RgbaImage>(std::move(cut));
    return std::make_shared<const RgbaImage>(scaled_with(resizer, cut, width, height));
}

} // namespace

// The thread that makes first copies of large pictures, and what it shares
// with the cache's owner: the copies asked for and the ones made. Each
// holds its source, so that no other picture can take its address while
// the key names it.
struct ResizeCache::Background {
    struct Job {
        ResizeKey key;
        SharedImage source;
        PictureRect part;
    };
    struct Shared {
        std::mutex lock;
        std::condition_variable_any work;
        std::deque<Job> jobs;
        std::map<ResizeKey, ResizeEntry> made;
    };

    std::uint64_t above = 0;
    std::function<bool(const RgbaImage*)> lasting;
    std::map<ResizeKey, std::uint64_t> asked; // by the owner only: the tick each key was last asked for
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Declared last, so it is destroyed first: its destructor requests a stop and joins while the
    // other members still exist.
    std::jthread thread;

    void start() {
        if (thread.joinable())
            return;
        thread = std::jthread([shared = shared](std::stop_token stop) {
            // The thread needs a resizer of its own, because the owner may be using the cache's at
            // the same moment.
            overlay::Resizer resizer;
            std::unique_lock lock(shared->lock);
            // After a stop request the wait returns the predicate's value, so jobs still queued
            // are worked off before the thread ends, and the join lasts that long.
            while (shared->work.wait(lock, stop, [&] { return !shared->jobs.empty(); })) {
                Job job = std::move(shared->jobs.front());
                shared->jobs.pop_front();
                // Scaling runs unlocked; otherwise the owner would block in take_or_ask or
                // forget_before for the whole length of a large resize.
                lock.unlock();
                SharedImage result =
                    scaled_part(resizer, *job.source, job.part, job.key.width, job.key.height);
                lock.lock();
                shared->made.insert_or_assign(job.key,
                                              ResizeEntry{std::move(job.source), std::move(result), 0});
            }
        });
    }

    // The copy for `key` when it is made; else asks for it once.
    SharedImage take_or_ask(const ResizeKey& key, const SharedImage& source, PictureRect part,
                            std::uint64_t tick) {
        // Renewed on every call, since forget_before drops the job of a key that was not asked for
        // again in the current tick.
        asked[key] = tick;
        std::lock_guard lock(shared->lock);
        if (auto made = shared->made.find(key); made != shared->made.end()) {
            SharedImage result = std::move(made->second.result);
            shared->made.erase(made);
            // From here the copy lives in the cache's entries; a key left in `asked` would keep
            // waiting() true.
            asked.erase(key);
            return result;
        }
        if (std::none_of(shared->jobs.begin(), shared->jobs.end(),
                         [&](const Job& job) { return job.key == key; }))
            shared->jobs.push_back(Job{key, source, part});
        // Creates the thread on the first job only. It cannot see the queue until this lock is
        // released.
        start();
        shared->work.notify_one();
        return nullptr;
    }

    // Forgets what was not asked for since tick `since`.
    void forget_before(std::uint64_t since) {
        // Goes first, because the two erasures below keep just the keys that remain in `asked`. It
        // needs no lock, as the worker never reads this map.
        std::erase_if(asked, [&](const auto& entry) { return entry.second < since; });
        std::lock_guard lock(shared->lock);
        std::erase_if(shared->jobs, [&](const Job& job) { return !asked.contains(job.key); });
        std::erase_if(shared->made, [&](const auto& entry) { return !asked.contains(entry.first); });
    }
};

// These are defaulted here rather than in the header because unique_ptr needs the complete
// Background to destroy it.
ResizeCache::ResizeCache() = default;
ResizeCache::~ResizeCache() = default;
ResizeCache::ResizeCache(ResizeCache&&) noexcept = default;
ResizeCache& ResizeCache::operator=(ResizeCache&&) noexcept = default;

void ResizeCache::scale_first_in_background(std::uint64_t pixels,
                                            std::function<bool(const RgbaImage*)> lasting) {
    // A later call changes the limit and the predicate but keeps the existing queue and thread.
    if (!background_)
        background_ = std::make_unique<Background>();
    background_->above = pixels;
    background_->lasting = std::move(lasting);
}

bool ResizeCache::waiting() const {
    return background_ && !background_->asked.empty();
}

bool ResizeCache::has_copy_of(const RgbaImage* picture) const {
    // Keys order by picture address first, so the all-zero rest gives the lowest possible key for
    // this picture, and the entry found is its first one if it has any.
    const auto it = entries_.lower_bound(ResizeKey{picture, 0, 0, 0, 0, 0, 0});
    return it != entries_.end() && it->first.picture == picture && it->second.result;
}

RgbaImage ResizeCache::scaled(const RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    return scaled_with(resizer_, picture, width, height);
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
        // assign reuses the target's buffer when its capacity suffices, and the end bound leaves
        // out any bytes beyond the picture's stated size.
        target.pixels.assign(picture.pixels.begin(),
                             picture.pixels.begin() + static_cast<std::ptrdiff_t>(size));
        return;
    }
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height)) {
        target.pixels.assign(size, 0);
        return;
    }
    // When the resizer declines, the target's buffer is replaced by that of a newly made picture.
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
    // The origin is clamped before the extent, so the subtractions cannot wrap below zero: in a
    // picture 100 wide, x 80 and width 50 become x 80 and width 20. Clamping before the key is
    // built also lets requests that differ only outside the picture share one entry.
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
    // The product is taken in 64 bits: 70000 x 70000 is 4.9 billion, more than 32 bits hold. The
    // caller's predicate comes last, so it runs only for a large part of a picture without a copy.
    if (cache.background_ && std::uint64_t{part.width} * part.height > cache.background_->above &&
        !cache.has_copy_of(picture.get()) && cache.background_->lasting &&
        cache.background_->lasting(picture.get())) {
        result = cache.background_->take_or_ask(key, picture, part, cache.tick_);
        // Null is not stored, so the next call misses again and comes back here to collect the
        // copy.
        if (!result)
            return nullptr;
    } else {
        result = scaled_part(cache.resizer_, *picture, part, width, height);
    }
    cache.entries_.insert_or_assign(key, ResizeEntry{picture, result, cache.tick_});
    return result;
}

RgbaImage cut_out(const RgbaImage& picture, PictureRect rect) {
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return RgbaImage{};
    // Same order of clamping as in resize_cached. A rect wholly outside gives a zero width or
    // height.
    const std::uint32_t x = std::min(rect.x, picture.width);
    const std::uint32_t y = std::min(rect.y, picture.height);
    const std::uint32_t w = std::min(rect.width, picture.width - x);
    const std::uint32_t h = std::min(rect.height, picture.height - y);
    RgbaImage out = RgbaImage::make(w, h);
    // Rows are copied one by one because they are not adjacent in the source; at 4 bytes a pixel,
    // a row 20 wide is 80 bytes.
    for (std::uint32_t row = 0; row < h; ++row)
        std::memcpy(out.pixel(0, row), picture.pixel(x, y + row), static_cast<std::size_t>(w) * 4);
    return out;
}

void ResizeCache::prune() {
    // An entry stamped 7 survives the prune that ends tick 7; if tick 8 does not use it, the next
    // prune finds 7 < 8 and drops it. Raising tick_ before this line would drop everything.
    std::erase_if(entries_, [this](const auto& entry) { return entry.second.stamp < tick_; });
    if (background_)
        background_->forget_before(tick_);
    ++tick_;
}

} // namespace zevo::scale
