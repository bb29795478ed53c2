// Encoder cost at the stream settings, and what a running stream session
// costs in CPU per second of stream.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <thread>

#include "testing/media_probe.hpp"
#include "testing/rtmp_server.hpp"
#include "testing/stalled_peer.hpp"
#include "zevo-app/compositor/render_loop.hpp"
#include "zevo-app/media/encode.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-app/stream/session.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace zevo;
using namespace std::chrono_literals;

// Measures the video and sound encoders on their own, then whole stream sessions in real time. The
// generated pictures feed the encoder case and the two session cases that push frames themselves;
// in the last case the render loop supplies the pictures instead. Session cases take the process's
// CPU time before and after each stretch and divide the sum by the seconds streamed. The two cases
// with an nginx server stop the session first, wait for the recording to be closed, and only then
// read its packet times to work out the picture rate.
std::vector<std::vector<std::uint8_t>> moving_frames(int w, int h, int count) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int n = 0; n < count; ++n) {
        // One byte of brightness per pixel, then the two quarter-size colour planes: 1280x720
        // takes 1,382,400 bytes, of which 921,600 are brightness. The loops below write only the
        // brightness, so the colour stays at the neutral 128.
        std::vector<std::uint8_t> f(static_cast<std::size_t>(w * h * 3 / 2), 128);
        // The pattern shifts by 6 columns and 3 rows per picture, so neighbouring pictures differ:
        // the top left pixel is 0 in picture 0 and 6 ^ 3 = 5 in picture 1.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f[static_cast<std::size_t>(y * w + x)] =
                    static_cast<std::uint8_t>(((x + n * 6) ^ (y + n * 3)) & 0xFF);
        frames.push_back(std::move(f));
    }
    return frames;
}

void BM_H264EncodeFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    // The width argument alone picks the height and the bit rate: 1920 gives 1080 lines at
    // 6,000,000, and any other width gives 720 lines at 3,500,000.
    const int h = w == 1920 ? 1080 : 720;
    const std::uint32_t rate = w == 1920 ? 6'000'000 : 3'500'000;
    auto enc =
        encode::h264_encoder_new(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), rate, 30);
    if (!enc) {
        state.SkipWithError(enc.error().c_str());
        return;
    }
    // Made before the loop, so that generating the pictures is not part of the encoding time.
    auto frames = moving_frames(w, h, 30);
    std::int64_t n = 0;
    for (auto _ : state) {
        // The picture index wraps but the timestamp keeps rising: at n = 30 picture 0 comes back
        // with the stamp 9,999,990.
        auto out = encode::encode_video(*enc, frames[static_cast<std::size_t>(n % 30)], n * 333'333);
        benchmark::DoNotOptimize(out);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_H264EncodeFrame)->Arg(1920)->Arg(1280)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AacEncodeOneSecond(benchmark::State& state) {
    auto enc = encode::aac_encoder_new();
    if (!enc) {
        state.SkipWithError(enc.error().c_str());
        return;
    }
    // Room for 960 samples in each of two channels. The 50 calls per iteration hand over 48,000
    // samples a channel, which is one second at 48 kHz.
    std::vector<std::int16_t> samples(2 * 960);
    // A ramp rather than silence, so the encoder has a signal to work on; the remainder stays
    // below 20,000 and fits 16 bits.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i * 37) % 20000);
    for (auto _ : state)
        for (int i = 0; i < 50; ++i)
            benchmark::DoNotOptimize(encode::encode_audio(*enc, samples));
}
BENCHMARK(BM_AacEncodeOneSecond)->Unit(benchmark::kMillisecond);

// User and system time of all threads of this process together; other processes, such as the nginx
// server, are not counted. The value is a running total, so callers use the difference of two
// readings.
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A 1080p session fed at 30 fps for one second per iteration. Its destination
// is unreachable, so this is the encoder thread's cost (video and sound) plus
// the frame hand-over; the senders only retry.
void BM_SessionCpuPerStreamSecond(benchmark::State& state) {
    auto session = stream::start({{"Custom RTMP", "rtmp://127.0.0.1:1/live", "key"}}, StreamQuality::Hd1080,
                                 false, false);
    if (!session) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    auto frames = moving_frames(1920, 1080, 30);
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < 30; ++n) {
            // Each deadline is counted from the start of the second, so one late frame does not
            // delay the ones after it. Frame 29 is due at 966,657 microseconds.
            std::this_thread::sleep_until(start + n * std::chrono::microseconds(33'333));
            session->push_frame(frames[static_cast<std::size_t>(n)]);
        }
        // Waits out the rest of the second, so that the encoder's work after the last frame is
        // counted and an iteration stands for one second of stream. The division by the iteration
        // count below relies on this.
        std::this_thread::sleep_until(start + std::chrono::seconds(1));
        cpu += cpu_seconds() - before;
    }
    state.counters["cpu_s_per_stream_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["frames_dropped"] = static_cast<double>(session->shared()->frames_dropped.load());
    session->stop();
}
BENCHMARK(BM_SessionCpuPerStreamSecond)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

using zevo::testing::StalledPeer;

// A 1080p session fed at 30 fps to nginx and, beside it, to a destination
// that never answers: the picture rate nginx recorded, the frames the
// encoder dropped and the CPU time per second of stream. Its second argument
// 0 leaves the stalled destination out, for comparison.
void BM_StreamBesideAStalledDestination(benchmark::State& state) {
    zevo::testing::RtmpServer server;
    if (!server.start()) {
        state.SkipWithError("nginx did not start");
        return;
    }
    // Declared before the session, so it is destroyed after it.
    StalledPeer stalled;
    std::vector<StreamTarget> targets{{"YouTube", server.url(), "working"}};
    if (state.range(0) != 0)
        targets.push_back({"Custom RTMP", stalled.url(), "stuck"});
    auto session = stream::start(targets, StreamQuality::Hd1080, false, false);
    if (!session) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    auto frames = moving_frames(1920, 1080, 30);
    double cpu = 0, seconds = 0;
    // The start and n run on across iterations, so the four rounds form one unbroken schedule of
    // 600 frames: frame 150, the first of round two, is due at 4,999,950 microseconds.
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    for (auto _ : state) {
        const double before = cpu_seconds();
        const auto from = std::chrono::steady_clock::now();
        for (int i = 0; i < 150; ++i, ++n) {
            std::this_thread::sleep_until(start + n * std::chrono::microseconds(33'333));
            session->push_frame(frames[static_cast<std::size_t>(n % 30)]);
        }
        cpu += cpu_seconds() - before;
        // The measured time is the divisor, because a round ends right after its last push: the
        // first lasts about 4.97 s rather than 5.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    }
    // Kept before the stop, so the drop count can still be read once the session has ended.
    auto shared = session->shared();
    session->stop();
    std::this_thread::sleep_for(1s); // nginx closes the recording
    const std::vector<double> times = zevo::testing::video_packet_times(server.recording("working"));
    // The rate counts the gaps between packets, not the packets: 601 packets over 20 s give 600 /
    // 20 = 30. With fewer than two packets there is no span and the rate is reported as 0.
    const double span = times.size() > 1 ? times.back() - times.front() : 0.0;
    state.counters["flv_fps"] = span > 0 ? static_cast<double>(times.size() - 1) / span : 0.0;
    state.counters["frames_dropped"] = static_cast<double>(shared->frames_dropped.load());
    state.counters["cpu_s_per_stream_s"] = seconds > 0 ? cpu / seconds : 0.0;
}
BENCHMARK(BM_StreamBesideAStalledDestination)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The real render thread composing a flat-colour scene while a 1080p session
// publishes to nginx on loopback: the picture rate of the recorded FLV (from
// its packet times) beside the compositor's own rate, and the process's CPU
// time per second of output (render thread, encoder and senders together).
void BM_StreamBesideTheCompositor(benchmark::State& state) {
    zevo::testing::RtmpServer server;
    if (!server.start()) {
        state.SkipWithError("nginx did not start");
        return;
    }
    // A private folder of its own (the test helpers' TempDir needs GoogleTest).
    std::string folder = (std::filesystem::temp_directory_path() / "zevo-stream-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
    // writable buffer.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Removes the folder on every way out, early returns included. It is declared before the frame
    // file, so the file object is destroyed first.
    struct RemoveFolder {
        std::filesystem::path path;
        ~RemoveFolder() { std::filesystem::remove_all(path); }
    } remove_folder{folder};
    auto frame_file = SharedFrame::open(remove_folder.path / "frame.bin");
    if (!frame_file) {
        state.SkipWithError("no frame file");
        return;
    }
    auto shared = std::make_shared<PublisherShared>();
    SceneRuntime scene;
    scene.profile = Profile::make("Bench");
    // The source goes into the same runtime as the profile, so the id the profile holds can be
    // found there. This has to be done before the scene is moved into its const shared form.
    scene.profile.source_id = scene.sources.add(Rgb{40, 120, 200}, "colour");
    shared->scene = std::make_shared<const SceneRuntime>(std::move(scene));
    std::stop_source stop;
    auto frames = std::make_shared<std::atomic<std::uint64_t>>(0);
    // The stop token and the frame counter are the benchmark's links to the render thread: one
    // ends the loop, the other is atomic because this thread reads it while the loop runs.
    publisher::RenderContext context{std::make_shared<CameraFrameSlot>(),
                                     *frame_file,
                                     shared,
                                     std::make_shared<Latest<RgbaImage>>(),
                                     stop.get_token(),
                                     frames,
                                     PublisherClock::now()};
    publisher::RenderOptions options;
    options.time_of_day = [] { return lower_third::TimeOfDay{}; };
    options.profile = false;

    auto session =
        stream::start({{"Custom RTMP", server.url(), "bench"}}, StreamQuality::Hd1080, false, false);
    if (!session) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    // Fetched before the session is moved into the slot, as the drop count is read at the very
    // end.
    auto stream_shared = session->shared();
    threads::Reaper reaper;
    auto slot = std::make_shared<StreamSlot>(reaper);
    slot->put(std::move(*session));
    shared->stream = slot;
    // The lambda refers to context and options, which must outlive the thread. The stream slot is
    // set before this point, so the loop finds it from its first round.
    std::jthread render([&] { publisher::render_loop(context, options); });
    std::this_thread::sleep_for(2s); // connected and past the first key frame
    double render_frames = 0, seconds = 0, cpu = 0;
    for (auto _ : state) {
        const auto from = frames->load();
        const double cpu_before = cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        // The timed body only sleeps while the other threads work; the real length of the sleep is
        // added up, as it can run over two seconds.
        std::this_thread::sleep_for(2s);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpu_seconds() - cpu_before;
        render_frames += static_cast<double>(frames->load() - from);
    }
    // The loop watches this stop source, not the one inside the jthread, so the request has to
    // come before the join or the join would wait on.
    stop.request_stop();
    render.join();
    // Taken out only after the render thread has ended, so no picture is being handed over while
    // the session stops.
    if (auto taken = slot->take())
        taken->stop();
    std::this_thread::sleep_for(1s); // nginx closes the recording

    const std::vector<double> times = zevo::testing::video_packet_times(server.recording("bench"));
    // This span covers the whole recording, the two seconds of warm-up included, while the
    // compositor's rate covers only the timed rounds.
    const double span = times.size() > 1 ? times.back() - times.front() : 0.0;
    state.counters["compositor_fps"] = seconds > 0 ? render_frames / seconds : 0.0;
    state.counters["cpu_s_per_output_s"] = seconds > 0 ? cpu / seconds : 0.0;
    state.counters["flv_fps"] = span > 0 ? static_cast<double>(times.size() - 1) / span : 0.0;
    state.counters["frames_dropped"] = static_cast<double>(stream_shared->frames_dropped.load());
}
BENCHMARK(BM_StreamBesideTheCompositor)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
