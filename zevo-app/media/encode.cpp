/*
 * Encodes raw I420 pictures to H.264 and interleaved 16-bit stereo samples to AAC through
 * libavcodec. Each encoder object owns an opened codec context plus one frame and one packet that
 * are reused on every call, so calls on the same object must not overlap. Both encode paths fill
 * the frame, send it, and then let drain copy out whatever packets are ready; a call may therefore
 * return none or several. Pictures go in whole, while audio is gathered until a full codec frame
 * is there, the rest waiting in the object for the next call.
 */
#include "zevo-app/media/encode.hpp"

#include <cstring>
#include <mutex>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace zevo {
namespace {

std::string av_text(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// The codec libraries print statistics and notices on standard error; only
// errors are worth that.
void quiet_codec_log() {
    // Both encoder constructors come through here; the flag makes the process-wide log level be
    // set once, even with several threads.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

std::string failure(std::string_view context, int err) {
    return fmt::format("{}: {}", context, av_text(err));
}

// The library's free functions take the address of a pointer and null it, so each deleter passes
// the address of its own parameter copy.
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PoolFree {
    void operator()(AVBufferPool* p) const { av_buffer_pool_uninit(&p); }
};
struct BufferFree {
    void operator()(AVBufferRef* b) const { av_buffer_unref(&b); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

} // namespace

// Members are destroyed from the bottom up, so the pool goes before the codec context. That order
// holds because av_buffer_pool_uninit leaves buffers still in use valid and frees the pool once
// the last one is returned.
struct H264Encoder::Impl {
    CodecPtr ctx;
    FramePtr frame;
    PacketPtr packet;
    // In units of 100 ns, the codec's time base.
    std::int64_t frame_duration = 0;
    // Where pictures the caller only lends are copied: each buffer comes
    // back to the pool when the encoder lets it go, so no picture costs
    // fresh memory.
    std::unique_ptr<AVBufferPool, PoolFree> pool;
};

struct AacEncoder::Impl {
    CodecPtr ctx;
    std::unique_ptr<SwrContext, SwrFree> swr;
    FramePtr frame;
    PacketPtr packet;
    // Both always have the same length between calls, and less than one codec frame remains after
    // a successful one.
    std::vector<float> left, right; // converted samples waiting for a full frame
    // Counts samples per channel already sent, which equals time in the 1/48000 time base.
    std::int64_t next_pts = 0;
};

H264Encoder::H264Encoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
H264Encoder::H264Encoder(H264Encoder&&) noexcept = default;
H264Encoder& H264Encoder::operator=(H264Encoder&&) noexcept = default;
H264Encoder::~H264Encoder() = default;
std::int64_t H264Encoder::frame_duration() const {
    return impl_->frame_duration;
}

AacEncoder::AacEncoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AacEncoder::AacEncoder(AacEncoder&&) noexcept = default;
AacEncoder& AacEncoder::operator=(AacEncoder&&) noexcept = default;
AacEncoder::~AacEncoder() = default;

namespace encode {
namespace {

// Takes everything the encoder has ready.
template <typename Sink>
Result<void> drain(AVCodecContext* ctx, AVPacket* pkt, std::string_view context, Sink&& sink) {
    // EAGAIN means the encoder wants more input and EOF that it has ended; both are a normal
    // finish. The packet is unreferenced after each turn, so the sink must copy the bytes it wants
    // to keep.
    for (;;) {
        int r = avcodec_receive_packet(ctx, pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return {};
        if (r < 0)
            return fail(failure(context, r));
        if (pkt->size > 0)
            sink(*pkt);
        av_packet_unref(pkt);
    }
}

} // namespace

Result<H264Encoder> h264_encoder_new(std::uint32_t width, std::uint32_t height, std::uint32_t bit_rate,
                                     std::uint32_t fps) {
    // I420 chroma planes have half the width and height, so odd sizes cannot be laid out; a zero
    // rate would also divide by zero below.
    if (fps == 0 || width == 0 || height == 0 || width % 2 || height % 2)
        return fail("the H.264 encoder refused I420 input: unsupported picture size or frame rate");
    quiet_codec_log();
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return fail("the H.264 encoder is not available: libx264 is missing");
    auto impl = std::make_unique<H264Encoder::Impl>();
    impl->ctx.reset(avcodec_alloc_context3(codec));
    impl->frame.reset(av_frame_alloc());
    impl->packet.reset(av_packet_alloc());
    if (!impl->ctx || !impl->frame || !impl->packet)
        return fail("the H.264 encoder is not available: out of memory");
    AVCodecContext* c = impl->ctx.get();
    c->width = static_cast<int>(width);
    c->height = static_cast<int>(height);
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, 10'000'000};
    c->framerate = AVRational{static_cast<int>(fps), 1};
    c->sample_aspect_ratio = AVRational{1, 1};
    // A key frame comes at least every two seconds: 60 frames at 30 fps. Scene cuts are switched
    // off in the x264 options so that they add no others.
    c->gop_size = static_cast<int>(2 * fps);
    c->keyint_min = static_cast<int>(2 * fps);
    // Without B-frames packets leave in display order, so a presentation time alone is enough for
    // each picture.
    c->max_b_frames = 0;
    // Equal target, minimum and maximum rates with a buffer of one second of bits ask for a
    // constant bit rate, matching the nal-hrd option.
    c->bit_rate = bit_rate;
    c->rc_max_rate = bit_rate;
    c->rc_min_rate = bit_rate;
    c->rc_buffer_size = static_cast<int>(bit_rate);
    c->profile = FF_PROFILE_H264_MAIN;
    // No global header: the encoder then repeats SPS and PPS before every key frame.
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
    av_opt_set(c->priv_data, "tune", "zerolatency", 0);
    av_opt_set(c->priv_data, "profile", "main", 0);
    av_opt_set(c->priv_data, "x264-params", "nal-hrd=cbr:scenecut=0:force-cfr=1", 0);
    // Opening fixes the settings, so every field and option above has to be set before this call.
    if (int r = avcodec_open2(c, codec, nullptr); r < 0)
        return fail(failure("the H.264 encoder refused the output format", r));
    // The division drops the fraction: 30 fps gives 333333, not a third more.
    impl->frame_duration = 10'000'000 / fps;
    return H264Encoder(std::move(impl));
}

namespace {

using BufferPtr = std::unique_ptr<AVBufferRef, BufferFree>;
using SharedPicture = std::shared_ptr<const std::vector<std::uint8_t>>;

// One full-size luma plane plus two quarter-size chroma planes: 1280x720 gives 921600 + 2 * 230400
// = 1382400 bytes.
std::size_t picture_bytes(const AVCodecContext* c) {
    const auto w = static_cast<std::size_t>(c->width);
    const auto h = static_cast<std::size_t>(c->height);
    return w * h + 2 * ((w / 2) * (h / 2));
}

constexpr const char* short_picture =
    "encode: the picture is smaller than an I420 picture of the stream's size";

// Sends the picture in `buffer` (whose bytes start at `base`) to the
// encoder, which takes its own reference to the buffer instead of a copy,
// and takes what comes out.
Result<std::vector<EncodedPicture>> send_picture(H264Encoder::Impl& e, BufferPtr buffer,
                                                 const std::uint8_t* base, std::int64_t time) {
    AVCodecContext* c = e.ctx.get();
    const auto w = static_cast<std::size_t>(c->width);
    const auto h = static_cast<std::size_t>(c->height);
    AVFrame* f = e.frame.get();
    av_frame_unref(f);
    f->format = AV_PIX_FMT_YUV420P;
    f->width = c->width;
    f->height = c->height;
    // Ownership moves to the frame here, so each av_frame_unref below drops this reference on
    // success and failure alike.
    f->buf[0] = buffer.release();
    auto* bytes = const_cast<std::uint8_t*>(base);
    f->data[0] = bytes;
    // The planes lie back to back without row padding: at 1280x720 U starts at 921600 and V at
    // 1152000.
    f->data[1] = bytes + w * h;
    f->data[2] = bytes + w * h + (w / 2) * (h / 2);
    f->linesize[0] = c->width;
    f->linesize[1] = c->width / 2;
    f->linesize[2] = c->width / 2;
    f->pts = time;
    f->pkt_duration = e.frame_duration;
    std::vector<EncodedPicture> out;
    auto collect = [&](const AVPacket& p) {
        // The bytes are copied because the packet is reused; a packet without a timestamp gets
        // time 0.
        out.push_back({{p.data, p.data + p.size}, p.pts == AV_NOPTS_VALUE ? 0 : p.pts});
    };
    int r = avcodec_send_frame(c, f);
    // EAGAIN means output must be taken before more input is accepted. The picture was not
    // consumed, so it is sent again after draining, and packets from both drains end up in the
    // same result in order.
    if (r == AVERROR(EAGAIN)) {
        if (auto d = drain(c, e.packet.get(), "encoder output", collect); !d) {
            av_frame_unref(f);
            return fail(d.error());
        }
        r = avcodec_send_frame(c, f);
    }
    av_frame_unref(f); // the encoder holds its own reference for as long as it needs the picture
    if (r < 0)
        return fail(failure("encode", r));
    if (auto d = drain(c, e.packet.get(), "encoder output", collect); !d)
        return fail(d.error());
    return out;
}

// Runs when the last reference to the buffer goes, possibly long after the call that made it, and
// gives up that buffer's share of the picture.
void release_shared(void* opaque, std::uint8_t*) {
    delete static_cast<SharedPicture*>(opaque);
}

} // namespace

// For a picture that is only lent: it is copied into a pooled buffer, so the caller may reuse its
// memory on return. Bytes beyond one picture are ignored.
Result<std::vector<EncodedPicture>> encode_video(H264Encoder& encoder, std::span<const std::uint8_t> picture,
                                                 std::int64_t time) {
    auto& e = encoder.impl();
    const std::size_t size = picture_bytes(e.ctx.get());
    if (picture.size() < size)
        return fail(short_picture);
    // Created on the first lent picture, so an encoder fed only shared pictures never has one. The
    // size stays right because the stream's dimensions are fixed.
    if (!e.pool)
        e.pool.reset(av_buffer_pool_init(size, nullptr));
    BufferPtr buffer(e.pool ? av_buffer_pool_get(e.pool.get()) : nullptr);
    if (!buffer)
        return fail(failure("encode", AVERROR(ENOMEM)));
    std::memcpy(buffer->data, picture.data(), size);
    // Read before the move below, which leaves the pointer empty.
    const std::uint8_t* base = buffer->data;
    return send_picture(e, std::move(buffer), base, time);
}

// For a shared picture no bytes are copied: the encoder reads the vector itself, so its contents
// must not change while the encoder may still hold it.
Result<std::vector<EncodedPicture>> encode_video(H264Encoder& encoder, SharedPicture picture,
                                                 std::int64_t time) {
    auto& e = encoder.impl();
    if (!picture || picture->size() < picture_bytes(e.ctx.get()))
        return fail(short_picture);
    // Address and size are taken before the pointer is moved into the heap copy that the buffer
    // will own.
    const std::uint8_t* base = picture->data();
    const std::size_t size = picture->size();
    // The buffer keeps the picture alive; the encoder never writes to it.
    auto* held = new SharedPicture(std::move(picture));
    BufferPtr buffer(av_buffer_create(const_cast<std::uint8_t*>(base), size, release_shared, held,
                                      AV_BUFFER_FLAG_READONLY));
    if (!buffer) {
        // A failed av_buffer_create does not call the release function, so the copy is freed here.
        delete held;
        return fail(failure("encode", AVERROR(ENOMEM)));
    }
    return send_picture(e, std::move(buffer), base, time);
}

Result<AacEncoder> aac_encoder_new() {
    quiet_codec_log();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return fail("the AAC encoder is not available: no AAC encoder in libavcodec");
    auto impl = std::make_unique<AacEncoder::Impl>();
    impl->ctx.reset(avcodec_alloc_context3(codec));
    impl->frame.reset(av_frame_alloc());
    impl->packet.reset(av_packet_alloc());
    if (!impl->ctx || !impl->frame || !impl->packet)
        return fail("the AAC encoder is not available: out of memory");
    AVCodecContext* c = impl->ctx.get();
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = 48000;
    av_channel_layout_default(&c->ch_layout, 2);
    c->bit_rate = 128000;
    c->profile = FF_PROFILE_AAC_LOW;
    c->time_base = AVRational{1, 48000};
    if (int r = avcodec_open2(c, codec, nullptr); r < 0)
        return fail(failure("the AAC encoder refused the output format", r));
    SwrContext* swr = nullptr;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    // Only the sample layout changes, from interleaved 16-bit to planar float; the rates are
    // equal, so no resampling takes place.
    int r = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLTP, 48000, &stereo, AV_SAMPLE_FMT_S16, 48000,
                                0, nullptr);
    impl->swr.reset(swr);
    if (r < 0 || !swr || (r = swr_init(swr)) < 0)
        return fail(failure("the AAC encoder refused PCM input", r < 0 ? r : AVERROR(ENOMEM)));
    return AacEncoder(std::move(impl));
}

// Takes left and right values in turn, in blocks of any length. With 500 samples per channel
// waiting, 1920 values add 960, making 1460; one frame of 1024 is sent and 436 stay for the next
// call.
Result<std::vector<std::vector<std::uint8_t>>> encode_audio(AacEncoder& encoder,
                                                            std::span<const std::int16_t> samples) {
    std::vector<std::vector<std::uint8_t>> out;
    if (samples.empty())
        return out;
    auto& e = encoder.impl();
    const int frames = static_cast<int>(samples.size() / 2);
    const std::size_t had = e.left.size();
    e.left.resize(had + static_cast<std::size_t>(frames));
    e.right.resize(had + static_cast<std::size_t>(frames));
    // The pointers are taken after both resizes, since growing a vector can move its storage.
    std::uint8_t* planes[2] = {reinterpret_cast<std::uint8_t*>(e.left.data() + had),
                               reinterpret_cast<std::uint8_t*>(e.right.data() + had)};
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
    int converted = swr_convert(e.swr.get(), planes, frames, in, frames);
    if (converted < 0) {
        // Puts the waiting samples back as they were before this block.
        e.left.resize(had);
        e.right.resize(had);
        return fail(failure("encode audio", converted));
    }
    // Cuts the room reserved above down to what the converter really delivered.
    e.left.resize(had + static_cast<std::size_t>(converted));
    e.right.resize(had + static_cast<std::size_t>(converted));

    AVCodecContext* c = e.ctx.get();
    // The codec reports its frame length once opened; 1024, the AAC-LC frame length, stands in
    // when it reports none.
    const auto frame_size = static_cast<std::size_t>(c->frame_size > 0 ? c->frame_size : 1024);
    std::size_t used = 0;
    auto collect = [&](const AVPacket& p) { out.emplace_back(p.data, p.data + p.size); };
    while (e.left.size() - used >= frame_size) {
        AVFrame* f = e.frame.get();
        av_frame_unref(f);
        f->format = AV_SAMPLE_FMT_FLTP;
        f->sample_rate = 48000;
        f->nb_samples = static_cast<int>(frame_size);
        av_channel_layout_default(&f->ch_layout, 2);
        // The frame borrows the vectors' memory and carries no buffer reference, which makes
        // libavcodec copy the samples when they are sent.
        f->data[0] = reinterpret_cast<std::uint8_t*>(e.left.data() + used);
        f->data[1] = reinterpret_cast<std::uint8_t*>(e.right.data() + used);
        f->extended_data = f->data;
        f->linesize[0] = static_cast<int>(frame_size * sizeof(float));
        f->pts = e.next_pts;
        int r = avcodec_send_frame(c, f);
        // Clears the borrowed pointers so that the reused frame does not point into storage the
        // vectors may later move.
        f->data[0] = f->data[1] = nullptr;
        if (r < 0)
            return fail(failure("encode audio", r));
        e.next_pts += static_cast<std::int64_t>(frame_size);
        used += frame_size;
        if (auto d = drain(c, e.packet.get(), "audio encoder output", collect); !d)
            return fail(d.error());
    }
    // Removed once after the loop, not per frame, so the remainder is shifted to the front a
    // single time.
    e.left.erase(e.left.begin(), e.left.begin() + static_cast<std::ptrdiff_t>(used));
    e.right.erase(e.right.begin(), e.right.begin() + static_cast<std::ptrdiff_t>(used));
    return out;
}

} // namespace encode
} // namespace zevo
