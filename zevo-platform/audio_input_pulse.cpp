// Capture streams on the sound server's own thread: reads take what has
// arrived and never wait for the device, so a stalled or vanished server
// cannot hold up the thread that reads.
#include "zevo-platform/audio_device.hpp"
#include "zevo-platform/pulse_format.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace zevo::platform {
namespace {

using namespace std::chrono_literals;
using pulse::bytes_per_frame;
using pulse::rate;

// The library's thread receives audio while read() fetches it one fragment at a time under the
// loop's lock. Samples or silence that do not fit the caller's buffer stay in pending_ or
// silent_frames_, which only the reading side touches, without a lock. A new fragment is taken
// only when both are empty, so at most one of them holds anything.
class PulseInput final : public AudioInput {
public:
    ~PulseInput() override {
        // The thread is stopped first, without holding the lock, since stopping waits for it to
        // end. After that the stream and context can be released unlocked. The null checks cover
        // an open() that returned partway.
        if (loop_)
            pa_threaded_mainloop_stop(loop_);
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (ctx_) {
            pa_context_disconnect(ctx_);
            pa_context_unref(ctx_);
        }
        if (loop_)
            pa_threaded_mainloop_free(loop_);
    }

    AudioResult<void> open(const char* device, const char* name) {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_)
            return std::unexpected(AudioError{AudioFailure::OpenFailed, "out of memory"});
        ctx_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Zevo Studio");
        if (!ctx_)
            return std::unexpected(AudioError{AudioFailure::OpenFailed, "out of memory"});
        if (pa_context_connect(ctx_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return std::unexpected(AudioError{AudioFailure::NoDevice, pa_strerror(pa_context_errno(ctx_))});
        // Before this call the context can be used without the lock; from here until the
        // destructor stops the thread, its use needs the lock.
        if (pa_threaded_mainloop_start(loop_) < 0)
            return std::unexpected(AudioError{AudioFailure::OpenFailed, "the sound client could not start"});
        if (auto c = wait_until_ready([&] { return context_state(); }, AudioFailure::NoDevice); !c)
            return c;

        const pa_sample_spec format = pulse::sample_format();
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        // 480 frames of 4 bytes are 1920 bytes, or 10 ms per fragment. ADJUST_LATENCY asks the
        // server to fit the device's latency to this size.
        attr.fragsize = static_cast<std::uint32_t>(rate / 100 * bytes_per_frame);
        {
            // The block ends the lock before the wait below: the loop thread needs it to process
            // the server's answer, so waiting while holding it would never see the stream become
            // ready.
            Lock lock(loop_);
            stream_ = pa_stream_new(ctx_, name, &format, nullptr);
            if (!stream_)
                return std::unexpected(
                    AudioError{AudioFailure::FormatRefused, pa_strerror(pa_context_errno(ctx_))});
            if (pa_stream_connect_record(stream_, device, &attr, PA_STREAM_ADJUST_LATENCY) < 0)
                return std::unexpected(error_now(AudioFailure::OpenFailed));
        }
        return wait_until_ready([&] { return stream_state(); }, AudioFailure::OpenFailed);
    }

    AudioResult<CapturedPacket> read(std::span<std::int16_t> buffer) override {
        const std::size_t room = buffer.size() / 2;
        if (room == 0)
            return CapturedPacket{};
        if (pending_.empty() && silent_frames_ == 0) {
            auto took = take_fragment();
            if (!took)
                return std::unexpected(took.error());
            if (!*took) {
                // take_fragment() has released the lock by now, so the loop thread can receive
                // during the sleep, which also keeps a polling caller from spinning.
                std::this_thread::sleep_for(10ms);
                return CapturedPacket{};
            }
        }
        if (silent_frames_ > 0) {
            const std::size_t frames = std::min(room, silent_frames_);
            silent_frames_ -= frames;
            return CapturedPacket{frames, true};
        }
        // With 480 frames pending and room for 256, this read returns 256 and the next one the
        // remaining 224.
        const std::size_t frames = std::min(room, pending_.size() / 2);
        std::copy_n(pending_.begin(), frames * 2, buffer.begin());
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(frames * 2));
        return CapturedPacket{frames, false};
    }

private:
    struct Lock {
        explicit Lock(pa_threaded_mainloop* l) : loop(l) { pa_threaded_mainloop_lock(loop); }
        ~Lock() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    enum class State { Waiting, Ready, Failed };

    State context_state() {
        Lock lock(loop_);
        auto st = pa_context_get_state(ctx_);
        if (st == PA_CONTEXT_READY)
            return State::Ready;
        // The states in between, such as connecting and authorizing, count as Waiting.
        return st == PA_CONTEXT_FAILED || st == PA_CONTEXT_TERMINATED ? State::Failed : State::Waiting;
    }
    State stream_state() {
        Lock lock(loop_);
        auto st = pa_stream_get_state(stream_);
        if (st == PA_STREAM_READY)
            return State::Ready;
        return st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED ? State::Failed : State::Waiting;
    }

    // Must be called with the lock held. The context's error can replace the given kind: a missing
    // source becomes NoDevice even when the caller passed OpenFailed.
    AudioError error_now(AudioFailure kind) {
        int err = pa_context_errno(ctx_);
        if (err == PA_ERR_NOENTITY)
            kind = AudioFailure::NoDevice;
        else if (err == PA_ERR_NOTSUPPORTED || err == PA_ERR_INVALID)
            kind = AudioFailure::FormatRefused;
        return AudioError{kind, err ? pa_strerror(err) : "the sound server did not answer"};
    }

    template <typename StateOf> AudioResult<void> wait_until_ready(StateOf state_of, AudioFailure kind) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            auto st = state_of();
            if (st == State::Ready)
                return {};
            // The state is read before the deadline is checked, so readiness that comes late still
            // counts. Each stage has its own five seconds, so open() can take about ten.
            if (st == State::Failed || std::chrono::steady_clock::now() > deadline) {
                Lock lock(loop_);
                return std::unexpected(error_now(kind));
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    // Moves the next fragment the server holds into `pending_` (or counts a
    // hole as silence); false when nothing has arrived.
    AudioResult<bool> take_fragment() {
        Lock lock(loop_);
        if (pa_stream_get_state(stream_) != PA_STREAM_READY || pa_context_get_state(ctx_) != PA_CONTEXT_READY)
            return std::unexpected(error_now(AudioFailure::StreamFailed));
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream_, &data, &bytes) < 0)
            return std::unexpected(error_now(AudioFailure::StreamFailed));
        // Zero bytes means an empty buffer with nothing to drop; null data with a nonzero size is
        // a hole.
        if (bytes == 0)
            return false;
        const std::size_t frames = bytes / bytes_per_frame;
        if (data) {
            const auto* samples = static_cast<const std::int16_t*>(data);
            // Copied because the peeked memory is valid only until the drop below.
            pending_.assign(samples, samples + frames * 2);
        } else {
            silent_frames_ = frames; // a gap in the stream
        }
        // Holes need the drop too, or the next peek would return the same fragment.
        pa_stream_drop(stream_);
        return frames > 0 || !pending_.empty();
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* ctx_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::vector<std::int16_t> pending_;
    std::size_t silent_frames_ = 0;
};

} // namespace

AudioResult<std::unique_ptr<AudioInput>> open_audio_input(CaptureSourceKind source) {
    const bool monitor = source == CaptureSourceKind::DefaultOutputMonitor;
    auto input = std::make_unique<PulseInput>();
    // A null device name means the server's default source. If open() fails, destroying input
    // releases whatever it had created.
    if (auto r = input->open(monitor ? "@DEFAULT_MONITOR@" : nullptr, monitor ? "Desktop" : "Microphone"); !r)
        return std::unexpected(r.error());
    return std::unique_ptr<AudioInput>(std::move(input));
}

} // namespace zevo::platform
