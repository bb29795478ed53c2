/*
 * Decodes a sound file with FFmpeg, reading it through callbacks on a C FILE and converting its
 * sound to 48 kHz stereo 16-bit samples. open_sound_file sets up a FileDecoder stage by stage, and
 * any failure on the way releases what the decoder already owns. Each read then pulls packets
 * through the decoder and the resampler into a pending buffer until the request can be met or the
 * file has ended. RepeatingSource wraps such a source, records its first pass and replays that
 * from memory.
 */
#include "zevo-app/media/music_decode.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace zevo::music {
namespace {

constexpr int read_buffer_size = 8192;

std::string av_text(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
// Frees the buffer through the context, since libavformat may have replaced the one it was given.
// It has to go first, because avio_context_free does not free it.
struct IoFree {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct InputClose {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Must return AVERROR_EOF rather than 0 when nothing was read. A read error gives 0 bytes as well
// and so counts as the end of the file.
int read_file(void* opaque, std::uint8_t* buf, int size) {
    auto n = std::fread(buf, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(opaque));
    if (n == 0)
        return AVERROR_EOF;
    return static_cast<int>(n);
}

std::int64_t seek_file(void* opaque, std::int64_t offset, int whence) {
    auto* f = static_cast<std::FILE*>(opaque);
    // AVSEEK_SIZE asks for the file's size and must not move the position.
    if (whence == AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(::fileno(f), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
    }
    // AVSEEK_FORCE is a flag of FFmpeg's that fseek does not know, so it is masked out and leaves
    // only SEEK_SET, SEEK_CUR or SEEK_END.
    if (std::fseek(f, static_cast<long>(offset), whence & ~AVSEEK_FORCE) != 0)
        return -1;
    return std::ftell(f);
}

// Compares whole names between commas, so a longer name that merely contains "ogg" does not match.
// For "mov,mp4" it tests "mov" from 0 and "mp4" from 4; then start becomes 8, past the size of 7,
// and the loop ends.
bool is_music_format(std::string_view names) {
    // A demuxer may list several names ("mov,mp4,..."); these four are ours.
    for (std::string_view known : {"mp3", "ogg", "flac", "wav"}) {
        std::size_t start = 0;
        while (start <= names.size()) {
            auto end = names.find(',', start);
            if (end == std::string_view::npos)
                end = names.size();
            if (names.substr(start, end - start) == known)
                return true;
            start = end + 1;
        }
    }
    return false;
}

// The order of the members matters: they are destroyed from last to first, so the format context
// closes before the I/O context it reads through, and that goes before the FILE behind it.
class FileDecoder final : public SoundSource {
public:
    std::unique_ptr<std::FILE, FileClose> file;
    std::unique_ptr<AVIOContext, IoFree> io;
    std::unique_ptr<AVFormatContext, InputClose> format;
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<SwrContext, SwrFree> swr;
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    int stream = -1;
    // Interleaved samples decoded but not yet handed out; those before pending_pos are already
    // delivered.
    std::vector<std::int16_t> pending;
    std::size_t pending_pos = 0;
    bool ended = false;

    // Returns less than asked for only once the file has ended. Example: with 2,304 samples
    // pending, reads of 960 leave 1,344 and then 384, so the third read decodes more first.
    std::size_t read(std::span<std::int16_t> out) override {
        while (pending.size() - pending_pos < out.size() && !ended)
            decode_more();
        std::size_t n = std::min(out.size(), pending.size() - pending_pos);
        std::copy_n(pending.begin() + static_cast<std::ptrdiff_t>(pending_pos), n, out.begin());
        pending_pos += n;
        if (pending_pos == pending.size()) {
            pending.clear();
            pending_pos = 0;
        }
        return n;
    }

private:
    // Appends one frame's sound to pending; a null frame flushes what the resampler still holds
    // back.
    void convert(const AVFrame* f) {
        const int in = f ? f->nb_samples : 0;
        // An upper bound in samples per channel, hence the factor 2 for stereo. The second resize
        // cuts pending back to what really came out: room for 1,200 with 1,152 delivered leaves
        // 2,304 new values. An error counts as 0.
        const int room = swr_get_out_samples(swr.get(), in);
        if (room <= 0)
            return;
        const std::size_t had = pending.size();
        pending.resize(had + static_cast<std::size_t>(room) * 2);
        std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(pending.data() + had)};
        int got = swr_convert(swr.get(), dst, room,
                              f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr, in);
        pending.resize(had + static_cast<std::size_t>(std::max(got, 0)) * 2);
    }

    // One packet may yield several frames or none, so this loops until the decoder has no more to
    // give.
    void receive_all() {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            convert(frame.get());
            av_frame_unref(frame.get());
        }
    }

    // Decodes the next packet; a read or decode failure ends the sound.
    void decode_more() {
        int r = av_read_frame(format.get(), packet.get());
        if (r < 0) {
            // The order keeps the tail of the sound: the null packet makes the decoder release its
            // last frames, these pass through the resampler, and only then is the resampler itself
            // flushed.
            avcodec_send_packet(codec.get(), nullptr);
            receive_all();
            convert(nullptr);
            ended = true;
            return;
        }
        // Packets of other streams, such as a cover picture, are passed over, and so is a packet
        // that the decoder refuses. The packet is released in either case, before the next read
        // fills it.
        if (packet->stream_index == stream && avcodec_send_packet(codec.get(), packet.get()) == 0)
            receive_all();
        av_packet_unref(packet.get());
    }
};

} // namespace

Result<std::unique_ptr<SoundSource>> open_sound_file(const std::filesystem::path& path) {
    const std::string name = path.string();
    auto dec = std::make_unique<FileDecoder>();
    dec->file.reset(std::fopen(name.c_str(), "rb"));
    if (!dec->file)
        return fail(fmt::format("open {}: {}", name, std::strerror(errno)));
    struct stat st {};
    // On Linux, fopen can open a directory for reading, so the check is made here to give a clear
    // reason.
    if (::fstat(::fileno(dec->file.get()), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(fmt::format("open {}: {}", name, std::strerror(EISDIR)));
    auto decode_failure = [&](std::string_view why) { return fail(fmt::format("decode {}: {}", name, why)); };

    // Has to come from av_malloc because libavformat may free or replace it. Until the I/O context
    // exists, this function must free it itself.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(read_buffer_size));
    if (!buffer)
        return decode_failure("out of memory");
    AVIOContext* io =
        avio_alloc_context(buffer, read_buffer_size, 0, dec->file.get(), read_file, nullptr, seek_file);
    if (!io) {
        av_free(buffer);
        return decode_failure("out of memory");
    }
    dec->io.reset(io);
    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt || !dec->frame || !dec->packet)
        return decode_failure("out of memory");
    fmt->pb = io;
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (int r = avformat_open_input(&fmt, nullptr, nullptr, nullptr); r < 0)
        return decode_failure(av_text(r)); // the context is freed on failure
    // Taken over only after a successful open: avformat_open_input frees the context when it
    // fails, and owning it earlier would free it twice.
    dec->format.reset(fmt);
    if (!is_music_format(fmt->iformat->name))
        return decode_failure("not an MP3, Ogg Vorbis, FLAC or WAV file");
    if (int r = avformat_find_stream_info(fmt, nullptr); r < 0)
        return decode_failure(av_text(r));
    const AVCodec* codec = nullptr;
    dec->stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (dec->stream < 0 || !codec)
        return decode_failure("the file holds no sound");
    dec->codec.reset(avcodec_alloc_context3(codec));
    if (!dec->codec)
        return decode_failure("out of memory");
    if (int r = avcodec_parameters_to_context(dec->codec.get(), fmt->streams[dec->stream]->codecpar); r < 0)
        return decode_failure(av_text(r));
    if (int r = avcodec_open2(dec->codec.get(), codec, nullptr); r < 0)
        return decode_failure(av_text(r));

    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    AVChannelLayout in_layout;
    if (dec->codec->ch_layout.nb_channels > 0)
        av_channel_layout_copy(&in_layout, &dec->codec->ch_layout);
    else
        av_channel_layout_default(&in_layout, 2);
    // An unspecified order gives just the number of channels, so the usual layout for that number
    // is used; 2 channels become left and right.
    if (in_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in_layout, in_layout.nb_channels);
    SwrContext* swr = nullptr;
    int r = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, 48'000, &in_layout, dec->codec->sample_fmt,
                                dec->codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    // Owned before the checks, so that a context whose setup fails is freed too.
    dec->swr.reset(swr);
    if (r < 0 || !swr || (r = swr_init(swr)) < 0)
        return decode_failure(av_text(r < 0 ? r : AVERROR(ENOMEM)));
    return std::unique_ptr<SoundSource>(std::move(dec));
}

// The first pass goes straight through while a copy is kept, which takes 192,000 bytes per second
// of sound, or about 11.5 MB a minute.
std::size_t RepeatingSource::read(std::span<std::int16_t> out) {
    if (!replaying_) {
        std::size_t n = inner_->read(out);
        if (n > 0) {
            memory_.insert(memory_.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
            return n;
        }
        // The call that meets the end goes on into the replay, because a 0 would tell the caller
        // that the music is over. Dropping inner_ also releases the decoder and its file.
        replaying_ = true;
        inner_.reset();
    }
    // Without this, a sound with no samples would loop forever below, as each round would copy 0.
    if (memory_.empty())
        return 0;
    std::size_t written = 0;
    while (written < out.size()) {
        // Example: with 1,000 samples kept and position_ at 960, a read of 960 copies 40, wraps to
        // 0, copies 920 and leaves position_ at 920.
        if (position_ == memory_.size())
            position_ = 0;
        std::size_t n = std::min(out.size() - written, memory_.size() - position_);
        std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(position_), n,
                    out.begin() + static_cast<std::ptrdiff_t>(written));
        position_ += n;
        written += n;
    }
    return written;
}

} // namespace zevo::music
