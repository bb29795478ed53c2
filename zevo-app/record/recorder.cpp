/*
 * Writes H.264 pictures and AAC sound into one fragmented MP4 file through libavformat. Starting
 * opens the file and adds the streams, but the header waits for the first encoded picture that
 * brings parameter sets; sound packets that come earlier are held and written right behind it. A
 * picture first pulls the sound up to its own time, so the tracks advance together, and finishing
 * pulls the sound to the end of the last picture before the trailer. Sound failures are reported
 * apart from picture failures, so a lost source does not end the recording.
 */
#include "zevo-app/record/recorder.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <variant>
#include <vector>

#include <fmt/format.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include "zevo-app/media/codec_config.hpp"
#include "zevo-app/media/encode.hpp"
#include "zevo-app/media/sound.hpp"
#include "zevo-app/shell/new_file.hpp"
#include "zevo-core/watermark/i420.hpp"
#include "zevo-platform/paths.hpp"

namespace zevo {
namespace record {

namespace {
constexpr std::int64_t ticks_per_second = 10'000'000; // 100-ns units
// One picture at 30 a second: the first picture's duration, and how long a
// player shows the last one.
constexpr std::int64_t frame_time = 333'333;
} // namespace

// An error from creating the folder is not reported here; the path comes from the reservation in
// any case.
std::filesystem::path new_recording_path_in(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::time_t now = std::time(nullptr);
    // std::time gives -1 on failure, which becomes 0 so that the name never holds a minus sign.
    const long long seconds = now < 0 ? 0 : static_cast<long long>(now);
    return reserve_new_file(folder, fmt::format("Zevo-{}", seconds), "mp4");
}

std::filesystem::path new_recording_path() {
    auto folder = platform::videos_dir();
    if (folder.empty())
        folder = platform::temp_dir();
    return new_recording_path_in(folder);
}

// A last_time below zero means that there is no earlier picture. With last_time 500 and elapsed
// 500 the result is time 501 and duration 1, so two pictures never share a time even if the clock
// has not moved.
SampleTime video_sample_time(std::int64_t elapsed, std::int64_t last_time) {
    std::int64_t t = elapsed;
    if (t <= last_time)
        t = last_time + 1;
    std::int64_t duration = last_time < 0 ? frame_time : std::max<std::int64_t>(1, t - last_time);
    return {t, duration};
}

} // namespace record

// The time comes from the total frame count, not from adding up rounded durations, so rounding
// does not build up. A first chunk of 480 frames that ends at 150,000 lasts 100,000 ticks and sets
// base_time to 50,000; the next chunk then starts at 150,000, whatever its own elapsed says.
record::SampleTime TrackClock::advance(std::int64_t elapsed, std::uint64_t frames) {
    const auto duration = static_cast<std::int64_t>(frames * 10'000'000 / 48'000);
    if (!started) {
        // A chunk longer than the time since the start would begin before zero, so its start is
        // held at zero.
        base_time = std::max<std::int64_t>(0, elapsed - duration);
        started = true;
    }
    const auto time = base_time + static_cast<std::int64_t>(frames_written * 10'000'000 / 48'000);
    frames_written += frames;
    return {time, duration};
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr AVRational video_time_base{1, 10'000'000};
constexpr AVRational audio_time_base{1, 48'000};

std::string av_text(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// avformat_free_context does not close the output opened with avio_open, so the deleter closes it
// first; this also writes out what is still buffered. A context whose file was never opened has no
// pb and is just freed.
struct FormatFree {
    void operator()(AVFormatContext* oc) const {
        if (oc->pb)
            avio_closep(&oc->pb);
        avformat_free_context(oc);
    }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// Replaces the codec's setup bytes. The buffer must come from libav's allocator, because
// libavformat frees it with the stream, and must end in zeroed padding that the size does not
// count. On a failed allocation the size stays 0, matching the null pointer.
bool set_extradata(AVCodecParameters* par, const Bytes& data) {
    av_freep(&par->extradata);
    par->extradata_size = 0;
    par->extradata = static_cast<std::uint8_t*>(av_mallocz(data.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!par->extradata)
        return false;
    std::copy(data.begin(), data.end(), par->extradata);
    par->extradata_size = static_cast<int>(data.size());
    return true;
}

// One AAC stream of the file together with the encoder and the clock that belong to it alone.
struct AudioTrack {
    TrackClock clock;
    AacEncoder encoder;
    int stream_index = 0;
    // Counts encoded AAC frames of 1,024 stereo frames each, not samples; the packet times are
    // worked out from it.
    std::uint64_t aac_frames = 0;
};

struct MixedSound {
    AudioTrack track;
    AudioMix mix;
};

// A track of one source alone, paced by the wall clock as a mix is.
struct SourceTrack {
    AudioTrack track;
    AudioMix sound;
};

// Each source is optional so that one that fails can be removed while the other keeps its own
// track.
struct SeparateSound {
    std::optional<SourceTrack> microphone;
    std::optional<SourceTrack> desktop;
};

using RecorderAudio = std::variant<std::monostate, MixedSound, SeparateSound>;

// Only a regular file of zero bytes is removed, so a file that already holds data stays even when
// the recording failed.
void remove_if_empty(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec)
        std::filesystem::remove(path, ec);
}

} // namespace

// Everything a running recording owns. The owning Recorder holds it by pointer, and a null pointer
// there means finished or moved from.
struct Recorder::Impl {
    FormatPtr oc;
    std::optional<H264Encoder> video;
    int video_index = 0;
    RecorderAudio sound;
    // Set when the sound could not be set up; take_audio_error hands it out before any failure of
    // a running source.
    std::optional<std::string> startup_sound_error;
    Clock::time_point start;
    std::uint64_t frames_written = 0;
    // -1 until a picture has gone through the encoder; write_i420 uses that to recognise the first
    // picture, and video_sample_time to give it a fixed duration.
    std::int64_t last_video_time = -1;
    std::int64_t last_video_end = 0; // the last picture's time and a frame time
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::filesystem::path path;
    bool header_written = false;
    std::vector<PacketPtr> waiting; // sound that came before the first picture
    // The last decoding time written to each stream, in that stream's own time base; sized once
    // the header is written.
    std::vector<std::int64_t> last_dts;
    // One packet reused for every write, so its contents must be released or cloned before the
    // next one.
    PacketPtr packet;

    // Ticks of 100 ns since the start, cut off rather than rounded; an instant before the start
    // gives a negative number.
    std::int64_t elapsed_at(Clock::time_point at) const {
        return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                   at - start)
            .count();
    }

    // Called once, with the parameter sets of the first usable key frame. The order matters: the
    // decoder configuration must be in the stream before the header goes out, and the held sound
    // can only follow after it.
    Result<void> write_header(const std::pair<Bytes, Bytes>& parameter_sets) {
        auto* par = oc->streams[video_index]->codecpar;
        if (!set_extradata(par, media::avc_decoder_config(parameter_sets.first, parameter_sets.second)))
            return fail("begin writing: out of memory");
        AVDictionary* options = nullptr;
        // One fragment per key frame; the index at the front stays empty, so
        // the file never needs a rewrite at the end to be playable.
        av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
        int r = avformat_write_header(oc.get(), &options);
        // avformat_write_header leaves the options it did not use in the dictionary, so it is
        // freed whether the call succeeded or not.
        av_dict_free(&options);
        if (r < 0)
            return fail(fmt::format("begin writing: {}", av_text(r)));
        // This must be set before the held packets are sent, or write_packet would put them back
        // into the very list being walked.
        header_written = true;
        last_dts.assign(oc->nb_streams, AV_NOPTS_VALUE);
        for (auto& p : waiting)
            if (auto w = write_packet(*p, "write audio"); !w)
                return w;
        waiting.clear();
        return {};
    }

    // Writes one packet whose times are in the stream's own time base.
    Result<void> write_packet(AVPacket& p, std::string_view context) {
        // libavformat may change a stream's time base while writing the header, so packets that
        // come earlier are kept in their original units and rescaled when write_header sends them
        // through here again. The clone holds its own reference to the data, since the caller
        // reuses its packet.
        if (!header_written) {
            PacketPtr copy(av_packet_clone(&p));
            if (!copy)
                return fail(fmt::format("{}: out of memory", context));
            waiting.push_back(std::move(copy));
            return {};
        }
        AVStream* st = oc->streams[p.stream_index];
        const AVRational from = p.stream_index == video_index ? video_time_base : audio_time_base;
        av_packet_rescale_ts(&p, from, st->time_base);
        // The muxer wants rising decoding times within a stream, and rescaling or a late packet
        // can break that. With 1000 written last, a packet at 1000 or 990 moves to 1001. Both
        // times may be set together because write_bytes gives them the same value.
        auto& last = last_dts[static_cast<std::size_t>(p.stream_index)];
        if (last != AV_NOPTS_VALUE && p.dts <= last)
            p.pts = p.dts = last + 1;
        last = p.dts;
        // av_write_frame does not reorder packets between streams; they reach the file in the
        // order of the calls, which is why the sound is pumped before each picture.
        int r = av_write_frame(oc.get(), &p);
        if (r < 0)
            return fail(fmt::format("{}: {}", context, av_text(r)));
        // A failed disk write can stay recorded in the output context without showing in the
        // return value, so it is checked as well.
        if (oc->pb && oc->pb->error < 0)
            return fail(fmt::format("{}: {}", context, av_text(oc->pb->error)));
        return {};
    }

    // The times must be in 100-ns ticks for the video stream and in 48,000ths of a second for a
    // sound stream, because write_packet picks the source time base by the stream index.
    // Presentation and decoding times are equal.
    Result<void> write_bytes(int stream, std::span<const std::uint8_t> data, std::int64_t pts,
                             std::int64_t duration, bool key, std::string_view context) {
        AVPacket* p = packet.get();
        av_packet_unref(p);
        if (av_new_packet(p, static_cast<int>(data.size())) < 0)
            return fail(fmt::format("{}: out of memory", context));
        std::copy(data.begin(), data.end(), p->data);
        p->stream_index = stream;
        p->pts = p->dts = pts;
        p->duration = duration;
        if (key)
            p->flags |= AV_PKT_FLAG_KEY;
        auto r = write_packet(*p, context);
        av_packet_unref(p);
        return r;
    }

    // `ends_at`: the instant the samples' last frame belongs to.
    Result<void> write_audio(AudioTrack& track, std::span<const std::int16_t> samples,
                             Clock::time_point ends_at) {
        if (samples.empty())
            return {};
        // The samples are interleaved stereo, two to a frame.
        const std::uint64_t frames = samples.size() / 2;
        // Called for its effect on the clock: the first chunk fixes base_time, which the packet
        // times below start from. The returned time is not needed.
        track.clock.advance(elapsed_at(ends_at), frames);
        auto aac = encode::encode_audio(track.encoder, samples);
        if (!aac)
            return fail(aac.error());
        // AAC frames hold 1,024 frames each; the track is timed by counting them.
        const std::int64_t base = track.clock.base_time * 48'000 / 10'000'000;
        for (const auto& f : *aac) {
            const auto pts = base + static_cast<std::int64_t>(track.aac_frames * 1024);
            if (auto w = write_bytes(track.stream_index, f, pts, 1024, true, "write audio"); !w)
                return w;
            ++track.aac_frames;
        }
        return {};
    }

    // The sound up to `until`, the time of the picture that follows it; at
    // the `end` of the recording no source is waited for.
    Result<void> pump_track(AudioTrack& track, AudioMix& mix, Clock::time_point until, bool end) {
        auto samples =
            end ? record_audio::mix_to_end(mix, until) : record_audio::mix(mix, Clock::now(), until);
        // The mix itself says which instant its output reaches, and that may differ from the
        // requested time.
        return write_audio(track, samples, mix.output_end());
    }

    // The sound before the first picture is not kept, not even what a
    // source is still to deliver: the recording starts with its first
    // picture, sound and pictures alike.
    void drop_audio_until(Clock::time_point until) {
        // The samples are taken from the mix and thrown away without touching the track's clock,
        // so the first chunk that is kept still sets where the track begins.
        auto drop = [&](AudioMix& mix) { (void)record_audio::mix_to_end(mix, until); };
        if (auto* m = std::get_if<MixedSound>(&sound))
            drop(m->mix);
        if (auto* s = std::get_if<SeparateSound>(&sound))
            for (auto* t : {&s->microphone, &s->desktop})
                if (*t)
                    drop((*t)->sound);
    }

    // Without sound this succeeds and does nothing. With separate tracks the microphone goes
    // first, and a failed write ends the call before the desktop's turn.
    Result<void> pump_audio(Clock::time_point until, bool end = false) {
        if (auto* m = std::get_if<MixedSound>(&sound))
            return pump_track(m->track, m->mix, until, end);
        if (auto* s = std::get_if<SeparateSound>(&sound)) {
            for (auto* t : {&s->microphone, &s->desktop}) {
                if (!*t)
                    continue;
                if (auto w = pump_track((*t)->track, (*t)->sound, until, end); !w)
                    return w;
            }
        }
        return {};
    }

    // Streams can only be added before the header is written, so this belongs to the start of a
    // recording. The encoder is made first, so that its failure adds no stream to the file.
    Result<AudioTrack> add_audio_stream() {
        auto encoder = encode::aac_encoder_new();
        if (!encoder)
            return fail(encoder.error());
        AVStream* st = avformat_new_stream(oc.get(), nullptr);
        if (!st)
            return fail("add the audio stream: out of memory");
        auto* par = st->codecpar;
        par->codec_type = AVMEDIA_TYPE_AUDIO;
        par->codec_id = AV_CODEC_ID_AAC;
        par->sample_rate = 48'000;
        av_channel_layout_default(&par->ch_layout, 2);
        par->bit_rate = 128'000;
        par->frame_size = 1024;
        if (!set_extradata(par, media::aac_audio_specific_config()))
            return fail("add the audio stream: out of memory");
        st->time_base = audio_time_base;
        return AudioTrack{{}, std::move(*encoder), st->index, 0};
    }

    // Returns nothing because a failure here does not stop the recording: the text goes to
    // startup_sound_error and the recorder continues with pictures alone.
    void set_up_sound(record::SoundOptions s) {
        if (!s.microphone && !s.desktop)
            return;
        // Separate tracks need both sources; with only one chosen the option has no effect and the
        // sound goes into a single track.
        if (s.microphone && s.desktop && s.separate_tracks) {
            auto mic = add_audio_stream();
            if (!mic) {
                startup_sound_error = mic.error();
                return;
            }
            auto desk = add_audio_stream();
            if (!desk) {
                startup_sound_error = desk.error();
                return;
            }
            SeparateSound sep;
            sep.microphone.emplace(SourceTrack{std::move(*mic), std::move(*AudioMix::start(true, false))});
            sep.desktop.emplace(SourceTrack{std::move(*desk), std::move(*AudioMix::start(false, true))});
            sound = std::move(sep);
            return;
        }
        auto track = add_audio_stream();
        if (!track) {
            startup_sound_error = track.error();
            return;
        }
        auto mix = AudioMix::start(s.microphone, s.desktop);
        sound = MixedSound{std::move(*track), std::move(*mix)};
    }
};

Recorder::Recorder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Recorder::Recorder(Recorder&&) noexcept = default;
// The recording held so far is finished before the other one is taken over. The self check keeps
// an assignment to itself from ending the recording.
Recorder& Recorder::operator=(Recorder&& other) noexcept {
    if (this != &other) {
        finish();
        impl_ = std::move(other.impl_);
    }
    return *this;
}
Recorder::~Recorder() {
    finish();
}

// This and the two getters below need a recorder that has not been moved from, since they read
// through impl_ unchecked.
const std::filesystem::path& Recorder::path() const {
    return impl_->path;
}
std::uint64_t Recorder::frames_written() const {
    return impl_->frames_written;
}
std::int64_t Recorder::last_video_time() const {
    return impl_->last_video_time;
}

// Opens the file, adds the video stream and then the sound streams, but writes no header: the
// decoder configuration is only known once a key frame has been encoded.
Result<Recorder> Recorder::start(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                 record::SoundOptions sound) {
    auto impl = std::make_unique<Impl>();
    impl->packet.reset(av_packet_alloc());
    AVFormatContext* oc = nullptr;
    int r = avformat_alloc_output_context2(&oc, nullptr, "mp4", path.c_str());
    if (r < 0 || !oc || !impl->packet)
        return fail(fmt::format("create the file: {}", av_text(r < 0 ? r : AVERROR(ENOMEM))));
    // From here the deleter owns the context, so every early return closes and frees it.
    impl->oc.reset(oc);
    if (r = avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE); r < 0)
        return fail(fmt::format("create the file: {}", av_text(r)));
    // Each fragment goes to the disk as soon as it is complete.
    oc->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    oc->flush_packets = 1;

    // From here on a failed start leaves no empty file behind.
    auto failed = [&](std::string text) {
        // The file must be closed before its size is checked and it is removed.
        impl->oc.reset();
        remove_if_empty(path);
        return fail(std::move(text));
    };
    auto video = encode::h264_encoder_new(width, height, 8'000'000, 30);
    if (!video)
        return failed(video.error());
    impl->video.emplace(std::move(*video));
    AVStream* st = avformat_new_stream(oc, nullptr);
    if (!st)
        return failed("add the video stream: out of memory");
    st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    st->codecpar->codec_id = AV_CODEC_ID_H264;
    st->codecpar->width = static_cast<int>(width);
    st->codecpar->height = static_cast<int>(height);
    st->codecpar->bit_rate = 8'000'000;
    st->codecpar->sample_aspect_ratio = AVRational{1, 1};
    st->codecpar->field_order = AV_FIELD_PROGRESSIVE;
    st->time_base = video_time_base;
    st->avg_frame_rate = AVRational{30, 1};
    impl->video_index = st->index;

    // Sound failures are stored instead of returned, so this step cannot make the start fail.
    impl->set_up_sound(sound);

    impl->width = width;
    impl->height = height;
    impl->path = path;
    // Taken last, so the time spent opening the encoders does not count as recording time.
    impl->start = Clock::now();
    return Recorder(std::move(impl));
}

// Gives one failure per call, so a caller that wants all of them repeats it until nothing comes
// back. It changes the sound state that the write methods use and must not run at the same time as
// them.
std::optional<std::string> Recorder::take_audio_error() {
    auto& s = *impl_;
    if (s.startup_sound_error)
        return std::exchange(s.startup_sound_error, std::nullopt);
    if (auto* m = std::get_if<MixedSound>(&s.sound)) {
        // The failed source leaves the mix; the other one goes on in the
        // same track.
        for (auto source : {AudioSource::Microphone, AudioSource::Desktop}) {
            auto& capture = source == AudioSource::Microphone ? m->mix.microphone : m->mix.desktop;
            if (!capture)
                continue;
            if (auto text = capture->error_text()) {
                m->mix.drop(source);
                // Once the last source is gone the sound state becomes empty and later pumps do
                // nothing. The assignment destroys the mix that m points to, so the function
                // returns right away.
                if (!m->mix.microphone && !m->mix.desktop)
                    s.sound = std::monostate{};
                return text;
            }
        }
        return std::nullopt;
    }
    if (auto* sep = std::get_if<SeparateSound>(&s.sound)) {
        for (auto* t : {&sep->microphone, &sep->desktop}) {
            if (!*t)
                continue;
            // Each separate track was started with exactly one of the two sources, so the one that
            // is set is the one to ask.
            const auto& capture = (*t)->sound.microphone ? (*t)->sound.microphone : (*t)->sound.desktop;
            if (auto text = capture->error_text()) {
                // Ends this track only; the pump skips an empty entry, and the other track goes
                // on.
                t->reset();
                return text;
            }
        }
    }
    return std::nullopt;
}

Result<void> Recorder::write_video(const RgbaImage& frame) {
    auto& s = *impl_;
    if (frame.width != s.width || frame.height != s.height) {
        // The sound still advances on a skipped frame, so captured samples do not pile up until
        // the next usable one.
        if (auto a = s.pump_audio(Clock::now()); !a)
            return a;
        return {};
    }
    return write_i420(watermark::rgba_to_i420(frame), Clock::now());
}

// Drops early sound before the first picture, pumps the sound, then encodes and writes. The size
// is checked by byte count alone, which must equal that of the recording's own dimensions.
Result<void> Recorder::write_i420(std::span<const std::uint8_t> picture, Clock::time_point at) {
    auto& s = *impl_;
    const bool sized = picture.size() == watermark::i420_size(s.width, s.height);
    if (sized && s.last_video_time < 0)
        s.drop_audio_until(at);
    // The sound goes as far as this picture's time: a picture that waited
    // for the encoder does not let the sound run ahead of the pictures.
    if (auto a = s.pump_audio(at); !a)
        return a;
    if (!sized)
        return {};
    const auto time = record::video_sample_time(s.elapsed_at(at), s.last_video_time);
    auto pictures = encode::encode_video(*s.video, picture, time.time);
    if (!pictures)
        return fail(pictures.error());
    // One picture in may give no packet or several, so each packet carries the time the encoder
    // reports for it.
    for (const auto& p : *pictures) {
        auto au = media::split_annexb(p.bytes);
        if (!s.header_written) {
            // The file's header needs the parameter sets of the first key frame.
            if (!au.parameter_sets)
                continue;
            if (auto h = s.write_header(*au.parameter_sets); !h)
                return h;
        }
        if (au.avcc.empty())
            continue;
        if (auto w =
                s.write_bytes(s.video_index, au.avcc, p.time, time.duration, au.keyframe, "write a frame");
            !w)
            return w;
    }
    // Moved on only after all writes succeeded, so a failed picture does not shift the times of
    // later ones.
    s.last_video_time = time.time;
    // Where the sound will stop: a last picture at 10,000,000 ticks lets it run to 10,333,333.
    s.last_video_end = time.time + record::frame_time;
    ++s.frames_written;
    return {};
}

// Runs from the destructor and from move assignment; a recorder that is moved from or already
// finished has no impl_ and nothing happens. Write errors are dropped because neither caller can
// return them.
void Recorder::finish() {
    if (!impl_)
        return;
    auto& s = *impl_;
    // The sound ends with the last picture: a source that is behind is not
    // waited for, and what came after that picture is not kept.
    (void)s.pump_audio(
        s.start + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(s.last_video_end)),
        true);
    if (s.header_written) {
        // The trailer needs the context still open and a header already written, so it comes
        // before the reset and only in this branch.
        av_write_trailer(s.oc.get());
        s.oc.reset();
    } else {
        // Not one picture was written: there is nothing to keep.
        s.oc.reset();
        remove_if_empty(s.path);
    }
    s.sound = std::monostate{};
    impl_.reset();
}

} // namespace zevo
