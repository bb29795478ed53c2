// What one picture costs each capture source: a 1920x1080 display capture
// with XShm, a window capture through XComposite, and one 1080p video frame
// decoded and converted to RGBA. Each runs its real worker thread, paced as
// the program paces it; the figure is the process CPU time per delivered
// picture (cpu_ms_per_frame) beside the rate the worker reached.
//
// Needs a display of that size:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench/capture_bench
// The video clip is made at start with the ffmpeg program (lavfi testsrc).
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "testing/child_process.hpp"
#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/video.hpp"
#include "zevo-app/capture/window_capture.hpp"

namespace {

using namespace zevo;
using namespace std::chrono_literals;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Counts the pictures a worker publishes during one second, polling its
// slot every millisecond (the workers publish at most 240 a second).
void measure(benchmark::State& state, const std::function<SharedImage()>& latest,
             const std::function<std::optional<std::string>()>& error) {
    for (int i = 0; i < 3000 && !latest(); ++i) {
        if (auto e = error()) {
            state.SkipWithError(e->c_str());
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
    if (!latest()) {
        state.SkipWithError("no picture arrived");
        return;
    }
    std::uint64_t frames = 0;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        SharedImage seen = latest();
        const double before = cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < 1s) {
            std::this_thread::sleep_for(1ms);
            SharedImage now = latest();
            if (now != seen) {
                ++frames;
                seen = std::move(now);
            }
        }
        cpu += cpu_seconds() - before;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto picture = latest();
    state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
    state.counters["cpu_ms_per_frame"] = frames ? cpu * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["width"] = picture ? picture->width : 0;
    state.counters["height"] = picture ? picture->height : 0;
}

// The benchmark's own connection to the display, open for the whole run.
// An X server resets once its last client has gone, as at the end of each
// repetition here, and a repetition that connects during the reset finds no
// display: an error in one repetition of a fixed iteration count, on which
// the statistics over the repetitions stop the program.
Display* own_display() {
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}

void BM_DisplayCapture1080p(benchmark::State& state) {
    own_display(); // so that the server does not reset between repetitions
    screen::ScreenWorker worker(std::nullopt, false);
    measure(
        state, [&] { return worker.latest(); }, [&] { return worker.error(); });
}
BENCHMARK(BM_DisplayCapture1080p)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window of our own, filled with a colour, as the picture to capture.
class OwnWindow {
public:
    OwnWindow(const char* title, unsigned width, unsigned height) : display_(own_display()) {
        if (!display_)
            return;
        const int screen = DefaultScreen(display_);
        window_ =
            XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, width, height, 0, 0, 0x3080c0);
        XStoreName(display_, window_, title);
        const Atom net_name = XInternAtom(display_, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        XChangeProperty(display_, window_, net_name, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~OwnWindow() {
        if (!display_)
            return;
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    bool open() const { return display_ != nullptr; }

private:
    Display* display_;
    Window window_ = 0;
};

void BM_WindowCapture(benchmark::State& state) {
    OwnWindow window("Zevo capture bench", 1280, 720);
    if (!window.open()) {
        state.SkipWithError("no display");
        return;
    }
    window_capture::WindowWorker worker("Zevo capture bench", "");
    measure(
        state, [&] { return worker.latest(); }, [&] { return worker.error(); });
}
BENCHMARK(BM_WindowCapture)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Played at 240 frames a second (the highest rate a file is played at), so
// the decoder, not the pacing, sets the rate when it cannot keep up.
void BM_VideoFrameDecode1080p(benchmark::State& state) {
    const auto clip = std::filesystem::temp_directory_path() / "zevo-capture-bench-1080p.mp4";
    testing::run_capture({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                          "testsrc=size=1920x1080:rate=240:duration=4", "-c:v", "libx264", "-pix_fmt",
                          "yuv420p", clip.string()});
    if (!std::filesystem::exists(clip)) {
        state.SkipWithError("the ffmpeg program could not make the clip");
        return;
    }
    {
        video::VideoPlayer player(clip.string());
        measure(
            state, [&] { return player.latest_frame(); }, [&] { return player.error(); });
    }
    std::filesystem::remove(clip);
}
BENCHMARK(BM_VideoFrameDecode1080p)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
