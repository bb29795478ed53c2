/*
 * Pumps sound from a source to an audio output on a thread of its own, scaling each piece by the
 * current volume. The controlling thread only sets atomic flags and the volume, which run looks at
 * between pieces, so a change takes effect with the next piece.
 */
#include "zevo-app/media/music_sink.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "zevo-app/shell/threads.hpp"

namespace zevo::music {

MusicSink::MusicSink(std::unique_ptr<platform::AudioOutput> output, std::unique_ptr<SoundSource> sound)
    : output_(std::move(output)), sound_(std::move(sound)) {}

Result<std::unique_ptr<MusicSink>> MusicSink::start(std::unique_ptr<platform::AudioOutput> output,
                                                    std::unique_ptr<SoundSource> sound) {
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<MusicSink> sink(new MusicSink(std::move(output), std::move(sound)));
    // The thread ends before the sink's other members go (see ~MusicSink).
    sink->thread_ =
        threads::spawn_named("music-sink", [s = sink.get()](std::stop_token stop) { s->run(stop); });
    if (!sink->thread_.joinable())
        return fail("could not start thread music-sink");
    return sink;
}

MusicSink::~MusicSink() {
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
}

void MusicSink::set_volume(float volume) {
    volume_.store(volume);
}
float MusicSink::volume() const {
    return volume_.load();
}
void MusicSink::play() {
    playing_.store(true);
}
void MusicSink::stop() {
    stop_.store(true);
}
bool MusicSink::empty() const {
    return empty_.load();
}

void MusicSink::run(const std::stop_token& stop) {
    const auto stopped = [&] { return stop_.load() || stop.stop_requested(); };
    // 480 frames of two samples each, or 10 ms.
    std::vector<std::int16_t> piece(48'000 / 100 * 2);
    while (!stopped()) {
        if (!playing_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::size_t n = sound_->read(piece);
        if (n == 0)
            break;
        const float v = volume_.load();
        // Clamping before the cast keeps loud samples from overflowing: 30,000 at volume 1.5 gives
        // 32,767.
        for (std::size_t i = 0; i < n; ++i)
            piece[i] = static_cast<std::int16_t>(std::lround(std::clamp(piece[i] * v, -32768.0f, 32767.0f)));
        if (!output_->write(std::span(piece).first(n)))
            break; // the device is gone: the sound counts as played
    }
    // A stop discards what the device has queued, while a normal end lets it play out. empty_ is
    // set only afterwards, so an owner that waits for it does not cut off the tail.
    if (stopped())
        output_->flush();
    else
        output_->drain();
    empty_.store(true);
}

} // namespace zevo::music
