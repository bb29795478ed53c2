/*
 * Plays a video file in a loop on the worker's thread, using FFmpeg to read, decode and convert
 * it. Packets of the chosen stream go to the decoder, each finished frame becomes an RGBA picture
 * in the shared slots, and a sleep after each frame keeps the file's pace. At the end of the file
 * the decoder is emptied, the file rewound and the decoder reset, in that order. Set-up failures
 * come back as text, which the player stores as its error; a stop or a later failure returns
 * nothing.
 */
#include "zevo-app/capture/video.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace zevo::video {
namespace {

using Clock = std::chrono::steady_clock;

std::string av_error(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

// The FFmpeg calls take the address of a pointer and set it to null, so this deleter and those for
// codec, frame and packet pass their own by-value copy.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Converts one decoded frame to an opaque RGBA picture of the stream's size.
class Converter {
public:
    std::optional<RgbaImage> convert(const AVFrame* frame, int width, int height) {
        // The output buffer and strides are laid out for the size given, so a frame that changes
        // size in mid-stream is refused instead of scaled.
        if (frame->width != width || frame->height != height)
            return std::nullopt;
        // sws_getCachedContext takes over the old context: it returns it when the settings still
        // fit and otherwise frees it. Ownership must be released first, or reset would free it a
        // second time.
        scale_.reset(sws_getCachedContext(scale_.release(), width, height,
                                          static_cast<AVPixelFormat>(frame->format), width, height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale_)
            return std::nullopt;
        RgbaImage out =
            RgbaImage::make(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        std::uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        // The return value is the number of rows written, so anything but the full height means an
        // incomplete picture.
        if (sws_scale(scale_.get(), frame->data, frame->linesize, 0, height, planes, strides) != height)
            return std::nullopt;
        // Files with an alpha channel are still shown opaque.
        for (std::size_t i = 3; i < out.pixels.size(); i += 4)
            out.pixels[i] = 255;
        return out;
    }

private:
    std::unique_ptr<SwsContext, ScaleFree> scale_;
};

} // namespace

// For 30000/1001 the rate is about 29.97 and the period 33,366,666 ns; 1000/1 is clamped to 240,
// giving 4,166,666 ns. Negative parts fall back to 30 just as zeros do.
std::chrono::nanoseconds frame_period(std::int64_t num, std::int64_t den) {
    double rate = 30.0;
    if (num > 0 && den > 0)
        rate = std::clamp(static_cast<double>(num) / static_cast<double>(den), 1.0, 240.0);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

std::optional<std::string> decode_loop(const std::string& path, WorkerSlots& slots) {
    AVFormatContext* raw_format = nullptr;
    if (int rc = avformat_open_input(&raw_format, path.c_str(), nullptr, nullptr); rc < 0)
        return "open " + path + ": " + av_error(rc);
    // Ownership starts only here, because avformat_open_input frees the context itself when it
    // fails.
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw_format);
    if (int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0)
        return "open " + path + ": " + av_error(rc);

    const AVCodec* codec = nullptr;
    const int stream_index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_index < 0 || !codec)
        return "RGB32 not available for " + path + ": " +
               av_error(stream_index < 0 ? stream_index : AVERROR_DECODER_NOT_FOUND);
    // Belongs to the format context, so it is valid only while format lives.
    AVStream* stream = format->streams[stream_index];

    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    if (!decoder)
        return "media type: " + av_error(AVERROR(ENOMEM));
    if (int rc = avcodec_parameters_to_context(decoder.get(), stream->codecpar); rc < 0)
        return "set output type: " + av_error(rc);
    if (int rc = avcodec_open2(decoder.get(), codec, nullptr); rc < 0)
        return "RGB32 not available for " + path + ": " + av_error(rc);
    const int width = decoder->width;
    const int height = decoder->height;
    if (width <= 0 || height <= 0)
        return "video reports a zero frame size";

    // The average rate is preferred; if neither rate is known, frame_period falls back to 30 per
    // second.
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    const auto period = frame_period(rate.num, rate.den);

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!packet || !frame)
        return "media type: " + av_error(AVERROR(ENOMEM));
    Converter converter;
    auto next_due = Clock::now();
    std::uint64_t published = 0;
    // The count at the last rewind. If it equals published at the next end of file, that pass gave
    // no picture and the loop waits one period before reading again.
    std::uint64_t published_at_rewind = 0;

    // Publishes every frame the decoder has ready, one per period.
    auto drain = [&]() -> bool {
        // True means that the decoder wants more input, has reached its end or was told to stop;
        // false means a decoding error, which ends playback.
        while (!slots.stop.requested()) {
            const int rc = avcodec_receive_frame(decoder.get(), frame.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0)
                return false;
            if (auto picture = converter.convert(frame.get(), width, height)) {
                slots.latest.publish(std::move(*picture));
                ++published;
            }
            av_frame_unref(frame.get());
            // Due times add up from the previous due time, so small sleep errors do not
            // accumulate. With a 33 ms period, a first frame that is finished at 50 ms instead of
            // 33 moves the schedule to 50, and the next is due at 83. A frame that could not be
            // converted uses up its period too.
            next_due += period;
            const auto now = Clock::now();
            if (now < next_due)
                sleep_unless_stopped(slots.stop, next_due - now);
            else
                next_due = now; // a slow frame is not made up later
        }
        return true;
    };

    while (!slots.stop.requested()) {
        const int rc = av_read_frame(format.get(), packet.get());
        if (rc == AVERROR_EOF) {
            // Hand over what the decoder still holds, then start again.
            avcodec_send_packet(decoder.get(), nullptr);
            if (!drain())
                return std::nullopt;
            // The start time is in the stream's own units and need not be 0. The backward flag
            // allows landing on a key frame at or before it.
            if (av_seek_frame(format.get(), stream_index,
                              stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time,
                              AVSEEK_FLAG_BACKWARD) < 0)
                return std::nullopt;
            // After the null packet the decoder accepts no more input until it is flushed, so
            // without this the second pass would show nothing.
            avcodec_flush_buffers(decoder.get());
            // A file that gave no picture in a whole pass must not spin.
            if (published == published_at_rewind)
                sleep_unless_stopped(slots.stop, period);
            published_at_rewind = published;
            continue;
        }
        if (rc < 0)
            return std::nullopt;
        if (packet->stream_index == stream_index) {
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            // The decoder holds its own reference to the data it needs, so the packet can be
            // released at once and reused for the next read.
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                // A damaged packet is skipped; the next key frame recovers.
                continue;
            }
            if (!drain())
                return std::nullopt;
        } else {
            av_packet_unref(packet.get());
        }
    }
    return std::nullopt;
}

// The thread's function owns the path. Since decode_loop returns text only for set-up failures, a
// normal stop leaves the error slot untouched.
VideoPlayer::VideoPlayer(std::string path)
    : PictureWorker("video", [path = std::move(path)](const auto& slots) {
          if (auto error = decode_loop(path, *slots))
              slots->error.set(std::move(*error));
      }) {}

std::shared_ptr<VideoPlayer> spawn_decoder(std::string path) {
    return std::make_shared<VideoPlayer>(std::move(path));
}

} // namespace zevo::video
