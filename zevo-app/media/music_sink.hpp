// A player of one queued sound on an output stream, with a linear volume that
// may change while it plays. Its own thread pulls the sound in 10 ms pieces,
// scales them and hands them to the device.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "zevo-app/media/music_decode.hpp"
#include "zevo-base/result.hpp"
#include "zevo-platform/audio_device.hpp"

namespace zevo::music {

class MusicSink {
public:
    // Starts paused at volume 1.
    static Result<std::unique_ptr<MusicSink>> start(std::unique_ptr<platform::AudioOutput> output,
                                                    std::unique_ptr<SoundSource> sound);
    MusicSink(const MusicSink&) = delete;
    MusicSink& operator=(const MusicSink&) = delete;
    ~MusicSink(); // stops, waits for the thread and releases the output

    void set_volume(float volume);
    float volume() const;
    void play();
    // Drops whatever is still queued; silence follows at once.
    void stop();
    // True once the sound has played to its end (or the sink was stopped).
    bool empty() const;

private:
    MusicSink(std::unique_ptr<platform::AudioOutput> output, std::unique_ptr<SoundSource> sound);
    void run(const std::stop_token& stop);

    std::unique_ptr<platform::AudioOutput> output_;
    std::unique_ptr<SoundSource> sound_;
    std::atomic<float> volume_{1.0f};
    std::atomic<bool> playing_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> empty_{false};
    std::jthread thread_; // last: it stops and ends before the rest goes
};

} // namespace zevo::music
