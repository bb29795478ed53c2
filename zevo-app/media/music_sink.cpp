#include "zevo-app/media/music_sink.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <vector>

namespace zevo::music {

MusicSink::MusicSink(std::unique_ptr<platform::AudioOutput> output, std::unique_ptr<SoundSource> sound)
    : output_(std::move(output)), sound_(std::move(sound)) {}

Result<std::unique_ptr<MusicSink>> MusicSink::start(std::unique_ptr<platform::AudioOutput> output,
                                                    std::unique_ptr<SoundSource> sound) {
    std::unique_ptr<MusicSink> sink(new MusicSink(std::move(output), std::move(sound)));
    try {
        sink->thread_ = std::thread([s = sink.get()] { s->run(); });
    } catch (const std::system_error& e) {
        return fail(e.what());
    }
    return sink;
}

MusicSink::~MusicSink() {
    stop();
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

void MusicSink::run() {
    std::vector<std::int16_t> piece(48'000 / 100 * 2);
    while (!stop_.load()) {
        if (!playing_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::size_t n = sound_->read(piece);
        if (n == 0)
            break;
        const float v = volume_.load();
        for (std::size_t i = 0; i < n; ++i)
            piece[i] = static_cast<std::int16_t>(std::lround(std::clamp(piece[i] * v, -32768.0f, 32767.0f)));
        if (!output_->write(std::span(piece).first(n)))
            break; // the device is gone: the sound counts as played
    }
    if (stop_.load())
        output_->flush();
    else
        output_->drain();
    empty_.store(true);
}

} // namespace zevo::music
