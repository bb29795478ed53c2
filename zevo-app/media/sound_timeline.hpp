// The time line of one mixed sound stream: every source's samples have their
// place on the wall clock, and what comes out is as long as the time that has
// passed, whatever the sources' packet sizes and however late they deliver.
//
// Frame 0 is the instant the mix started; "due" is the frame the wall clock
// has reached. A source's first samples are placed so that they end when they
// arrived (never before what has already come out); after that its samples
// follow each other without gaps. What comes out reaches up to the due frame,
// held back only by a source that has not delivered that far yet, and by such
// a source for at most its hold time: past that, the stretch it has not
// delivered comes out as silence. A source that has failed, or is not there,
// holds nothing back. Lateness never makes the sound longer: a source that
// comes back after delivering nothing for longer than its hold starts again
// where its samples end about now, and those that fall into the stretch that
// went out as silence are dropped; one that keeps delivering but falls behind
// (its clock is slower than the wall clock) goes on after the silence that
// covered its lag, and one that runs ahead loses its oldest samples.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zevo::record_audio {

// Stereo frames a second of the sound inside the program.
inline constexpr std::int64_t frames_per_second = 48'000;
// How long a source may deliver nothing before its stretch comes out as
// silence: half a second. A source that delivers in larger blocks is waited
// for as long as its largest block, up to `longest_hold`.
inline constexpr std::int64_t hold_frames = 24'000;
inline constexpr std::int64_t longest_hold = 4 * frames_per_second;

// `a[i] + b[i]` with saturation into `out`; the three have equal lengths.
void add_saturating(std::span<const std::int16_t> a, std::span<const std::int16_t> b,
                    std::span<std::int16_t> out);

// One source's samples on the time line.
struct MixLane {
    bool live = false;         // chosen and not failed: may hold the output back
    bool anchored = false;     // has delivered
    std::int64_t position = 0; // frame of the first pending sample
    std::vector<std::int16_t> pending;
    std::int64_t last_delivery = 0; // due frame of its last delivery
    std::int64_t hold = hold_frames;

    std::int64_t end() const { return position + static_cast<std::int64_t>(pending.size() / 2); }
};

class SoundTimeline {
public:
    static constexpr std::size_t lanes = 2; // the microphone, the desktop

    // `live`: which sources are chosen.
    explicit SoundTimeline(std::array<bool, lanes> live);

    // Samples (interleaved stereo) that lane `lane` delivered by frame `due`.
    void deliver(std::size_t lane, std::span<const std::int16_t> samples, std::int64_t due);
    // The lane's source has failed or is dropped: from now on it holds
    // nothing back; what it delivered still comes out.
    void drop(std::size_t lane);

    // Everything up to frame `due` that no live source holds back any more,
    // mixed with saturation; zeros where a source had nothing.
    std::vector<std::int16_t> take(std::int64_t due);
    // Everything up to frame `due`, without waiting for any source: the end
    // of a recording.
    std::vector<std::int16_t> take_all(std::int64_t due);

    // Frames that have come out.
    std::int64_t emitted() const { return emitted_; }
    const MixLane& lane(std::size_t i) const { return lanes_[i]; }

private:
    std::vector<std::int16_t> take_until(std::int64_t target);

    std::array<MixLane, lanes> lanes_;
    std::int64_t emitted_ = 0;
};

} // namespace zevo::record_audio
