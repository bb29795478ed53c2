// The stream's encoder thread: each composed frame and the sound encoded once,
// cut into FLV packets and offered to every destination.
#include <algorithm>
#include <atomic>

#include <fmt/format.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include "zevo-app/media/codec_config.hpp"
#include "zevo-app/media/encode.hpp"
#include "zevo-app/media/sound.hpp"
#include "zevo-app/stream/flv.hpp"
#include "zevo-app/stream/session.hpp"

namespace zevo::stream {
namespace {

using Clock = std::chrono::steady_clock;

struct SwsFree {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};

// Scales a 1920x1080 I420 picture down to 1280x720, plane by plane, into a
// buffer of its own that the encoder then holds without a copy; a buffer is
// written again once the encoder has let it go.
class Downscaler {
public:
    // `in` must hold a whole picture of 3,110,400 bytes, as the plane offsets are taken unchecked.
    // The result has 1,382,400 bytes: luma, then U from 921,600 and V from 1,152,000. If scaling
    // fails, a plain grey picture (every byte 128) is returned, so the caller gets a picture
    // either way.
    std::shared_ptr<const std::vector<std::uint8_t>> scale(std::span<const std::uint8_t> in) {
        std::shared_ptr<std::vector<std::uint8_t>> out = free_buffer();
        out->resize(1280 * 720 * 3 / 2);
        if (!ctx_)
            ctx_.reset(sws_getContext(1920, 1080, AV_PIX_FMT_YUV420P, 1280, 720, AV_PIX_FMT_YUV420P,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!ctx_) {
            std::fill(out->begin(), out->end(), 128);
            return out;
        }
        const std::uint8_t* src[3] = {in.data(), in.data() + 1920 * 1080,
                                      in.data() + 1920 * 1080 + 960 * 540};
        int src_stride[3] = {1920, 960, 960};
        std::uint8_t* dst[3] = {out->data(), out->data() + 1280 * 720, out->data() + 1280 * 720 + 640 * 360};
        int dst_stride[3] = {1280, 640, 640};
        if (sws_scale(ctx_.get(), src, src_stride, 0, 1080, dst, dst_stride) <= 0)
            std::fill(out->begin(), out->end(), 128);
        return out;
    }

private:
    // The copy returned here raises the use count to 2, which marks the buffer as taken until the
    // last outside holder lets go. The pool grows to as many buffers as were in use at once and
    // does not shrink.
    std::shared_ptr<std::vector<std::uint8_t>> free_buffer() {
        for (const auto& b : buffers_)
            // Only this pool holds it; the fence orders the encoder's last
            // reads before the writing that follows.
            if (b.use_count() == 1) {
                std::atomic_thread_fence(std::memory_order_acquire);
                return b;
            }
        buffers_.push_back(std::make_shared<std::vector<std::uint8_t>>());
        return buffers_.back();
    }

    std::unique_ptr<SwsContext, SwsFree> ctx_;
    std::vector<std::shared_ptr<std::vector<std::uint8_t>>> buffers_;
};

void set_last_error(StreamShared& shared, std::string text) {
    std::lock_guard lock(shared.last_error.mutex);
    shared.last_error.value = std::move(text);
}

// Times before the start count as 0, so no negative time reaches a timestamp.
std::int64_t ms_since(Clock::time_point start, Clock::time_point t) {
    return std::max<std::int64_t>(0,
                                  std::chrono::duration_cast<std::chrono::milliseconds>(t - start).count());
}

} // namespace

// Each round handles at most one picture, then the sound that is due. It ends on a stop request,
// when all frame senders are gone, or when the video encoder fails; a sound failure only leaves
// the stream without sound.
void encoder_thread(std::stop_token stop, ChannelReceiver<StreamFrame> frames,
                    std::shared_ptr<StreamShared> shared, std::vector<DestinationLink> links, bool microphone,
                    bool desktop) {
    const bool hd1080 = shared->quality != StreamQuality::Hd720;
    auto video = encode::h264_encoder_new(hd1080 ? 1920 : 1280, hd1080 ? 1080 : 720,
                                          hd1080 ? 6'000'000 : 3'500'000, 30);
    if (!video) {
        log_stopped(*shared, video.error());
        return;
    }
    std::optional<AacEncoder> audio;
    if (auto a = encode::aac_encoder_new())
        audio.emplace(std::move(*a));
    else
        set_last_error(*shared, a.error());
    // The chosen sound; with neither source the stream carries silence.
    std::optional<AudioMix> mix;
    // No sound is captured when the AAC encoder could not be made.
    if (audio)
        mix = AudioMix::start(microphone, desktop);
    bool capture_error_taken = false;

    Downscaler downscaler;
    std::optional<std::int64_t> last_video_ms;
    std::uint64_t silence_produced = 0;
    std::optional<std::int64_t> audio_base;
    std::uint64_t aac_frames = 0;
    // The first capture failure is shown; later ones add nothing.
    auto take_capture_error = [&] {
        if (capture_error_taken || !mix)
            return;
        std::optional<std::string> text;
        if (mix->microphone)
            text = mix->microphone->error_text();
        if (!text && mix->desktop)
            text = mix->desktop->error_text();
        if (text) {
            set_last_error(*shared, std::move(*text));
            capture_error_taken = true;
        }
    };

    while (!stop.stop_requested()) {
        std::optional<StreamFrame> frame;
        // The short wait also paces the sound: with no picture arriving, the rest of the loop
        // still runs about every 10 ms.
        auto got = frames.receive_for(std::chrono::milliseconds(10), frame);
        if (got == Received::Closed)
            break;
        if (got == Received::Item && frame->picture && frame->picture->size() >= frame_bytes) {
            std::int64_t ms = ms_since(shared->started, frame->at);
            // Video times must strictly rise, even for frames within the same millisecond: 100,
            // 100 becomes 100, 101.
            if (last_video_ms && ms <= *last_video_ms)
                ms = *last_video_ms + 1;
            last_video_ms = ms;
            // The picture goes to the encoder as it is, shared, not copied.
            std::shared_ptr<const std::vector<std::uint8_t>> picture = std::move(frame->picture);
            if (!hd1080)
                picture = downscaler.scale(*picture);
            // The encoder's time is in units of 100 ns, so 40 ms goes in as 400,000; the packet
            // timestamp below divides by the same 10,000.
            auto pictures = encode::encode_video(*video, std::move(picture), ms * 10'000);
            if (!pictures) {
                log_stopped(*shared, pictures.error());
                break;
            }
            for (const auto& p : *pictures) {
                auto au = media::split_annexb(p.bytes);
                if (au.parameter_sets) {
                    // Stored for readers on other threads, hence the lock; a set equal to the
                    // stored one is not written again.
                    std::lock_guard lock(shared->parameter_sets.mutex);
                    auto& stored = shared->parameter_sets.value;
                    if (!stored || *stored != *au.parameter_sets)
                        stored = au.parameter_sets;
                }
                // Nothing is left to send when the unit yields no picture data, for instance
                // parameter sets alone.
                if (au.avcc.empty())
                    continue;
                FlvPacket packet;
                packet.body = flv::video_body(au.keyframe, au.avcc);
                packet.timestamp = static_cast<std::uint32_t>(std::max<std::int64_t>(0, p.time) / 10'000);
                packet.kind = FlvPacket::Kind::Video;
                packet.keyframe = au.keyframe;
                broadcast_packet(links, std::move(packet));
            }
        }

        if (!audio)
            continue;
        std::vector<std::int16_t> batch;
        if (mix) {
            batch = record_audio::mix(*mix);
        } else {
            // Silence at the real-time rate, in steps of 960 to 48,000 frames.
            auto elapsed = Clock::now() - shared->started;
            auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
            // 48 frames per millisecond: 20,000 µs makes 960 frames due.
            std::uint64_t due = static_cast<std::uint64_t>(std::max<std::int64_t>(0, us)) * 48 / 1000;
            if (due >= silence_produced + 960) {
                // After a stall the backlog is made up over several rounds: with 100,000 frames
                // due, 48,000 are made now, 48,000 next and the remaining 4,000 after that.
                std::uint64_t n = std::min<std::uint64_t>(due - silence_produced, 48'000);
                silence_produced += n;
                // Two samples per frame, one for each channel.
                batch.assign(n * 2, 0);
            }
        }
        if (batch.empty()) {
            take_capture_error();
            continue;
        }
        // Set once, from the first batch: 960 frames last 20 ms, so if they end at 500 ms the base
        // is 480. Later times come from the count of AAC frames, not the clock, so uneven rounds
        // do not show in them.
        if (!audio_base) {
            // The batch ends where the mix's time line has come to, which
            // may be a little before now while a source is waited for.
            const auto ends_at = mix ? mix->output_end() : Clock::now();
            std::int64_t base = ms_since(shared->started, ends_at) -
                                static_cast<std::int64_t>(batch.size() / 2 * 1000 / 48'000);
            audio_base = std::max<std::int64_t>(0, base);
        }
        auto aac = encode::encode_audio(*audio, batch);
        if (!aac) {
            set_last_error(*shared, aac.error());
            // Without the encoder every later round stops at the check above, so the mix is
            // dropped too and video goes on alone.
            audio.reset();
            mix.reset();
            continue;
        }
        for (auto& f : *aac) {
            FlvPacket packet;
            packet.body = flv::audio_body(f);
            // An AAC frame holds 1,024 samples. Multiplying the whole count before dividing keeps
            // rounding from adding up: frames 1, 2 and 3 lie 21, 42 and 64 ms after the base.
            packet.timestamp = static_cast<std::uint32_t>(
                *audio_base + static_cast<std::int64_t>(aac_frames * 1'024'000 / 48'000));
            packet.kind = FlvPacket::Kind::Audio;
            broadcast_packet(links, std::move(packet));
            ++aac_frames;
        }
        take_capture_error();
    }
}

} // namespace zevo::stream
