/*
 * Lists output devices, opens a playback stream, and reads or sets the default microphone's mute,
 * with a separate server connection for each of these calls. Playback uses the blocking simple
 * API, whose connection lives as long as the returned stream object. The other requests connect a
 * temporary context, start one operation and run its main loop on the calling thread until an
 * answer comes or a deadline passes. Callbacks run inside that loop, so they fill the caller's
 * locals without a lock.
 */
#include "zevo-platform/audio_device.hpp"
#include "zevo-platform/pulse_format.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

namespace zevo::platform {
namespace {

constexpr const char* client_name = "Zevo Studio";
using pulse::bytes_per_frame;
using pulse::rate;

AudioFailure kind_of(int err) {
    switch (err) {
    case PA_ERR_CONNECTIONREFUSED:
    case PA_ERR_INVALIDSERVER:
    case PA_ERR_NOENTITY:
    case PA_ERR_CONNECTIONTERMINATED:
        return AudioFailure::NoDevice;
    case PA_ERR_NOTSUPPORTED:
    case PA_ERR_INVALID:
        return AudioFailure::FormatRefused;
    default:
        return AudioFailure::OpenFailed;
    }
}

// An explicit kind overrides the mapping from the code: write() passes StreamFailed, so a
// connection lost during playback is not reported as NoDevice. The text still comes from err.
AudioError error_of(int err, std::optional<AudioFailure> kind = std::nullopt) {
    return AudioError{kind.value_or(kind_of(err)), pa_strerror(err)};
}

struct SimpleFree {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};
using SimplePtr = std::unique_ptr<pa_simple, SimpleFree>;

class PulseOutput final : public AudioOutput {
public:
    explicit PulseOutput(SimplePtr s) : s_(std::move(s)) {}
    AudioResult<void> write(std::span<const std::int16_t> samples) override {
        // An empty span may carry a null data pointer, so it succeeds without reaching the
        // library.
        if (samples.empty())
            return {};
        int err = 0;
        if (pa_simple_write(s_.get(), samples.data(), samples.size() * sizeof(std::int16_t), &err) < 0)
            return std::unexpected(error_of(err, AudioFailure::StreamFailed));
        return {};
    }
    void flush() override {
        int err = 0;
        pa_simple_flush(s_.get(), &err);
    }
    void drain() override {
        // What is still queued plays out; a server that does not answer does
        // not hold the caller for more than a moment.
        int err = 0;
        pa_usec_t queued = pa_simple_get_latency(s_.get(), &err);
        // The library signals failure with -1, which is the largest value once unsigned, and the
        // sleep is then skipped. Otherwise a latency of 80,000 microseconds sleeps 80 ms, while
        // 900,000 is cut to 500 ms.
        if (queued != static_cast<pa_usec_t>(-1))
            std::this_thread::sleep_for(std::chrono::microseconds(std::min<pa_usec_t>(queued, 500'000)));
    }

private:
    SimplePtr s_;
};

// A short-lived connection for device requests: runs the main loop until the
// request has answered, for at most a few seconds.
class PulseContext {
public:
    PulseContext() : loop_(pa_mainloop_new()) {
        if (loop_)
            ctx_ = pa_context_new(pa_mainloop_get_api(loop_), client_name);
    }
    PulseContext(const PulseContext&) = delete;
    PulseContext& operator=(const PulseContext&) = delete;
    ~PulseContext() {
        // The context uses the loop's API table, so it has to go before the loop is freed. Either
        // pointer is null when its creation failed.
        if (ctx_) {
            pa_context_disconnect(ctx_);
            pa_context_unref(ctx_);
        }
        if (loop_)
            pa_mainloop_free(loop_);
    }

    AudioResult<void> connect() {
        if (!ctx_)
            return std::unexpected(AudioError{AudioFailure::NoDevice, "out of memory"});
        // This only begins connecting; the state changes while run_until() turns the loop. With
        // NOAUTOSPAWN, an absent server is an error and none is started.
        if (pa_context_connect(ctx_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return std::unexpected(error_of(pa_context_errno(ctx_), AudioFailure::NoDevice));
        bool ready = false;
        bool failed = false;
        run_until([&] {
            auto st = pa_context_get_state(ctx_);
            ready = st == PA_CONTEXT_READY;
            failed = st == PA_CONTEXT_FAILED || st == PA_CONTEXT_TERMINATED;
            return ready || failed;
        });
        // Neither ready nor failed means the loop gave up first. The context may then hold no
        // error, hence the fixed sentence.
        if (!ready) {
            int err = pa_context_errno(ctx_);
            return std::unexpected(AudioError{AudioFailure::NoDevice,
                                              failed ? pa_strerror(err) : "the sound server did not answer"});
        }
        return {};
    }

    // Waits for `op` to finish; false when it failed or timed out.
    bool wait(pa_operation* op) {
        if (!op)
            return false;
        bool done = run_until([&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        bool ok = done && pa_operation_get_state(op) == PA_OPERATION_DONE;
        // A request that did not finish is cancelled so that its callback cannot run later with
        // the address of a caller's local that is already gone.
        if (!done)
            pa_operation_cancel(op);
        pa_operation_unref(op);
        return ok;
    }

    AudioError last_error(AudioFailure kind) const {
        // The code can be zero after a timeout, when the library itself has recorded no failure to
        // describe.
        int err = pa_context_errno(ctx_);
        return AudioError{err == PA_ERR_NOENTITY ? AudioFailure::NoDevice : kind,
                          err ? pa_strerror(err) : "the sound server did not answer"};
    }

    pa_context* get() const { return ctx_; }

private:
    bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Each turn sleeps at most 100,000 microseconds, so the deadline is checked even when
            // the server is silent. The whole wait can exceed five seconds by about one such turn.
            if (pa_mainloop_prepare(loop_, 100'000) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0)
                return done();
        }
        return true;
    }

    pa_mainloop* loop_ = nullptr;
    pa_context* ctx_ = nullptr;
};

} // namespace

AudioResult<std::vector<AudioOutputDevice>> list_audio_outputs() {
    PulseContext ctx;
    if (auto c = ctx.connect(); !c)
        return std::unexpected(c.error());
    std::vector<AudioOutputDevice> out;
    auto on_sink = [](pa_context*, const pa_sink_info* info, int eol, void* user) {
        // The closing call has eol set and no info. The strings are copied into the list because
        // info is valid only during the callback.
        if (eol || !info || !info->name)
            return;
        auto& list = *static_cast<std::vector<AudioOutputDevice>*>(user);
        // A sink without a description is shown by its name.
        list.push_back({info->description ? info->description : info->name, info->name});
    };
    if (!ctx.wait(pa_context_get_sink_info_list(ctx.get(), on_sink, &out)))
        return std::unexpected(ctx.last_error(AudioFailure::StreamFailed));
    return out;
}

AudioResult<std::unique_ptr<AudioOutput>> open_audio_output(const std::optional<AudioOutputDevice>& device) {
    const auto format = pulse::sample_format();
    // A short buffer, so that volume changes are heard within about 100 ms.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // At 48,000 frames a second and 4 bytes a frame this is 4800 * 4 = 19,200 bytes, a tenth of a
    // second. The fields set to -1 are left to the server.
    attr.tlength = static_cast<std::uint32_t>(rate / 10 * bytes_per_frame);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    int err = 0;
    pa_simple* s =
        pa_simple_new(nullptr, client_name, PA_STREAM_PLAYBACK, device ? device->id.c_str() : nullptr,
                      "Music", &format, nullptr, &attr, &err);
    if (!s)
        return std::unexpected(error_of(err));
    return std::make_unique<PulseOutput>(SimplePtr(s));
}

AudioResult<bool> default_microphone_muted() {
    PulseContext ctx;
    if (auto c = ctx.connect(); !c)
        return std::unexpected(c.error());
    struct Answer {
        bool found = false;
        bool muted = false;
    } answer;
    auto on_source = [](pa_context*, const pa_source_info* info, int eol, void* user) {
        if (eol || !info)
            return;
        auto& a = *static_cast<Answer*>(user);
        a.found = true;
        a.muted = info->mute != 0;
    };
    if (!ctx.wait(pa_context_get_source_info_by_name(ctx.get(), "@DEFAULT_SOURCE@", on_source, &answer)))
        return std::unexpected(ctx.last_error(AudioFailure::StreamFailed));
    // A request that finishes without the callback having seen a source is reported as NoDevice,
    // not as an unmuted microphone.
    if (!answer.found)
        return std::unexpected(AudioError{AudioFailure::NoDevice, pa_strerror(PA_ERR_NOENTITY)});
    return answer.muted;
}

AudioResult<void> set_default_microphone_muted(bool muted) {
    PulseContext ctx;
    if (auto c = ctx.connect(); !c)
        return std::unexpected(c.error());
    struct Answer {
        bool done = false;
        bool ok = false;
    } answer;
    auto on_done = [](pa_context*, int success, void* user) {
        auto& a = *static_cast<Answer*>(user);
        a.done = true;
        a.ok = success != 0;
    };
    // wait() only tells that the server answered; whether it accepted the change arrives in the
    // callback's success flag, so both must hold.
    if (!ctx.wait(pa_context_set_source_mute_by_name(ctx.get(), "@DEFAULT_SOURCE@", muted ? 1 : 0, on_done,
                                                     &answer)) ||
        !answer.ok)
        return std::unexpected(ctx.last_error(AudioFailure::StreamFailed));
    return {};
}

} // namespace zevo::platform
