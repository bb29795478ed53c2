#include "zevo-app/media/sound_timeline.hpp"

#include <algorithm>

namespace zevo::record_audio {

namespace {
void drop_front(MixLane& lane, std::int64_t frames) {
    frames = std::clamp<std::int64_t>(frames, 0, static_cast<std::int64_t>(lane.pending.size() / 2));
    lane.pending.erase(lane.pending.begin(), lane.pending.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    lane.position += frames;
}
} // namespace

void add_saturating(std::span<const std::int16_t> a, std::span<const std::int16_t> b,
                    std::span<std::int16_t> out) {
    // Plain element loop over 32-bit sums: the compiler vectorises it.
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t s = std::int32_t{a[i]} + std::int32_t{b[i]};
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(s, -32768, 32767));
    }
}

SoundTimeline::SoundTimeline(std::array<bool, lanes> live) {
    for (std::size_t i = 0; i < lanes; ++i)
        lanes_[i].live = live[i];
}

void SoundTimeline::deliver(std::size_t index, std::span<const std::int16_t> samples, std::int64_t due) {
    MixLane& lane = lanes_[index];
    const auto frames = static_cast<std::int64_t>(samples.size() / 2);
    if (frames == 0)
        return;
    if (!lane.anchored) {
        // The first samples end about now, but never before what has come
        // out already: a source may deliver its first block early.
        lane.pending.assign(samples.begin(), samples.begin() + frames * 2);
        lane.position = std::max(emitted_, due - frames);
        lane.anchored = true;
    } else {
        // After a silence that went out as zeros the samples start again
        // where they end about now, and what falls into the stretch that has
        // come out is dropped; a source that delivers but is behind (its
        // clock is slow) goes on after the zeros that covered its lag.
        const bool back_from_silence = lane.end() < emitted_ && due - lane.last_delivery > lane.hold;
        std::int64_t late = 0;
        if (back_from_silence) {
            late = std::clamp<std::int64_t>(emitted_ - (due - frames), 0, frames);
            lane.position = std::max(emitted_, due - frames);
        } else if (lane.pending.empty()) {
            lane.position = std::max(lane.position, emitted_);
        }
        lane.pending.insert(lane.pending.end(), samples.begin() + late * 2, samples.begin() + frames * 2);
    }
    // A source that delivers in large blocks is quiet between them.
    lane.hold = std::clamp(std::max(lane.hold, frames), hold_frames, longest_hold);
    lane.last_delivery = due;
    // A source whose clock runs faster than the wall clock would run ever
    // further ahead: past what it is ever waited for, its oldest samples go
    // and the rest moves up.
    const std::int64_t lead = lane.end() - due - (lane.hold + hold_frames);
    if (lead > 0) {
        const auto drop =
            static_cast<std::ptrdiff_t>(std::min<std::int64_t>(lead, lane.end() - lane.position));
        lane.pending.erase(lane.pending.begin(), lane.pending.begin() + drop * 2);
    }
}

void SoundTimeline::drop(std::size_t index) {
    lanes_[index].live = false;
}

std::vector<std::int16_t> SoundTimeline::take(std::int64_t due) {
    std::int64_t target = due;
    for (const MixLane& lane : lanes_) {
        if (!lane.live)
            continue;
        const std::int64_t waited_for = due - lane.hold;
        target = std::min(target, lane.anchored ? std::max(lane.end(), waited_for) : waited_for);
    }
    return take_until(target);
}

std::vector<std::int16_t> SoundTimeline::take_all(std::int64_t due) {
    return take_until(due);
}

std::vector<std::int16_t> SoundTimeline::take_until(std::int64_t target) {
    if (target <= emitted_)
        return {};
    std::vector<std::int16_t> out(static_cast<std::size_t>(target - emitted_) * 2, 0);
    const std::span<std::int16_t> all(out);
    for (MixLane& lane : lanes_) {
        const std::int64_t from = std::max(lane.position, emitted_);
        const std::int64_t to = std::min(lane.end(), target);
        if (from < to) {
            const auto at = static_cast<std::size_t>(from - emitted_) * 2;
            const auto count = static_cast<std::size_t>(to - from) * 2;
            const auto part = all.subspan(at, count);
            add_saturating(
                part,
                std::span(lane.pending).subspan(static_cast<std::size_t>(from - lane.position) * 2, count),
                part);
        }
        drop_front(lane, target - lane.position);
    }
    emitted_ = target;
    return out;
}

} // namespace zevo::record_audio
