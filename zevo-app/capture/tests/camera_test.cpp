/*
 * Plays recorded frames through the camera access layer in place of a real camera, and checks
 * pixel conversion, the choice of camera and format, and the worker thread. The backend hands out
 * a device for each open that succeeds, and backend and devices write one shared log of opens,
 * starts and closes. The worker writes that log on its own thread, so tests wait for a line to
 * appear and then count lines or compare their order. Devices keep a reference to the backend, so
 * it has to outlive them.
 */
#include "zevo-app/capture/camera.hpp"

#include "zevo-app/capture/tests/capture_test_util.hpp"
#include "zevo-app/shell/threads.hpp"

#include "testing/jpeg_fixture.hpp"
#include "testing/threads.hpp"
#include <gtest/gtest.h>

#include <mutex>

namespace zevo::capture {
namespace {

using namespace std::chrono_literals;

// Recorded frames played back behind the camera access layer.
struct RecordedCamera {
    std::string name;
    // The key that open() looks for, and the last word of this camera's log lines.
    std::string id;
    std::optional<std::string> open_error; // the layer's text when the camera is busy
    // The two formats set only what format() reports, depending on the resolution rule asked for;
    // the frames carry a format of their own.
    PixelFormat format_at_target = PixelFormat::Yuyv;
    PixelFormat format_at_largest = PixelFormat::Yuyv;
    std::vector<CameraFrame> frames; // played in a loop
    // Counted per device, so a reopened camera delivers this many again. The default is never
    // reached in practice.
    std::size_t frames_before_failure = SIZE_MAX;
    // Slept at the start of each fetch, also of one that then fails. A long delay plays a camera
    // that hangs.
    std::chrono::milliseconds fetch_delay{0};
};

// Fields not given keep their defaults, so until a test adds frames the camera opens but its first
// fetch fails.
RecordedCamera named(std::string name, std::string id, std::optional<std::string> open_error = std::nullopt) {
    RecordedCamera camera;
    camera.name = std::move(name);
    camera.id = std::move(id);
    camera.open_error = std::move(open_error);
    return camera;
}

// The cameras and the query flag do not change after construction and are read without the lock;
// only the log, which several threads use, is guarded.
class RecordedBackend : public CameraBackend {
public:
    explicit RecordedBackend(std::vector<RecordedCamera> cameras, bool query_fails = false)
        : cameras_(std::move(cameras)), query_fails_(query_fails) {}

    // A camera with an open error is listed like the others: being busy shows only when it is
    // opened.
    Result<std::vector<CameraEntry>> devices() override {
        if (query_fails_)
            return fail("no camera service");
        std::vector<CameraEntry> out;
        for (const auto& c : cameras_)
            out.push_back({c.name, c.id});
        return out;
    }

    Result<std::unique_ptr<CameraDevice>> open(const std::string& id, const FormatRequest& request) override;

    void note(std::string line) {
        std::lock_guard lock(mutex_);
        log_.push_back(std::move(line));
    }
    // Returns a copy, so the caller can search it while the worker's thread goes on writing.
    std::vector<std::string> log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // Matches whole lines: counting "open cam" leaves out "open-largest cam".
    std::size_t count(const std::string& line) const {
        const auto lines = log();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

private:
    std::vector<RecordedCamera> cameras_;
    bool query_fails_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

// Keeps its own copy of the camera but only a reference to the backend, which it writes to even
// while being destroyed.
class RecordedDevice : public CameraDevice {
public:
    RecordedDevice(RecordedBackend& backend, const RecordedCamera& camera, PixelFormat format)
        : backend_(backend), camera_(camera), format_(format) {}
    // The "close" line is how the tests see that the worker has let go of the camera.
    ~RecordedDevice() override { backend_.note("close " + camera_.id); }
    // The size is that of the first recorded frame, or 0 x 0 without frames; the pixel format is
    // the one open() picked.
    NegotiatedFormat format() const override {
        // One arm is a temporary, so the expression yields a copy, which the reference keeps alive
        // until the function returns.
        const auto& f = camera_.frames.empty() ? CameraFrame{} : camera_.frames[0];
        return {f.width, f.height, format_, 30};
    }
    Result<void> start() override {
        backend_.note("start " + camera_.id);
        return {};
    }
    // With one frame and a limit of 5, fetches one to five all return frame 0 and the sixth fails.
    // A failure does not advance the counter, so later fetches on this device fail too.
    Result<CameraFrame> next_frame() override {
        std::this_thread::sleep_for(camera_.fetch_delay);
        // The empty check also keeps the modulo below from dividing by zero.
        if (delivered_ >= camera_.frames_before_failure || camera_.frames.empty())
            return fail("device lost");
        return camera_.frames[delivered_++ % camera_.frames.size()];
    }

private:
    RecordedBackend& backend_;
    RecordedCamera camera_;
    PixelFormat format_;
    std::size_t delivered_ = 0;
};

// Defined here because it needs the complete RecordedDevice.
Result<std::unique_ptr<CameraDevice>> RecordedBackend::open(const std::string& id,
                                                            const FormatRequest& request) {
    const bool largest = request.rule == ResolutionRule::AbsoluteHighest;
    // Logged before the camera is looked up, so failed attempts count as well; the retry test
    // relies on it.
    note(std::string(largest ? "open-largest " : "open ") + id);
    for (const auto& c : cameras_) {
        if (c.id != id)
            continue;
        // No device exists on this path, so a refused open leaves no "close" line.
        if (c.open_error)
            return fail(*c.open_error);
        return std::unique_ptr<CameraDevice>(
            std::make_unique<RecordedDevice>(*this, c, largest ? c.format_at_largest : c.format_at_target));
    }
    return fail("no such device");
}

// A frame of one colour. Two neighbouring pixels share four bytes, so 4 x 2 pixels take 4 groups,
// 16 bytes; w * h has to be even or the last pixel gets no bytes.
CameraFrame yuyv_frame(std::uint8_t y, std::uint8_t u, std::uint8_t v, std::uint32_t w = 4,
                       std::uint32_t h = 2) {
    CameraFrame frame{{}, w, h, PixelFormat::Yuyv};
    for (std::uint32_t i = 0; i < w * h / 2; ++i)
        frame.bytes.insert(frame.bytes.end(), {y, u, y, v});
    return frame;
}

// Each row gives a frame and the RGB bytes it has to become; nullopt means the conversion has to
// refuse the frame.
TEST(FrameToRgb, ConversionsByPixelFormat) {
    struct Case {
        const char* what;
        CameraFrame frame;
        std::optional<std::vector<std::uint8_t>> expected;
    };
    // Luma 16 is black and 235 is white, and chroma 128 is neutral. In the NV12 block the first
    // four bytes are luma, the top row white and the bottom row black, and the last two are the
    // one chroma pair for all four pixels. A 3 x 1 YUYV frame has 6 bytes, which leaves half a
    // group, so it is refused.
    const Case cases[] = {
        {"YUYV black and white pair",
         {{16, 128, 235, 128}, 2, 1, PixelFormat::Yuyv},
         {{0, 0, 0, 255, 255, 255}}},
        {"YUYV red shares chroma", {{81, 90, 81, 240}, 2, 1, PixelFormat::Yuyv}, {{255, 0, 0, 255, 0, 0}}},
        {"YUYV bytes not a multiple of 4",
         {{16, 128, 16, 128, 16, 128}, 3, 1, PixelFormat::Yuyv},
         std::nullopt},
        {"NV12 2x2 block shares one pair",
         {{235, 235, 16, 16, 128, 128}, 2, 2, PixelFormat::Nv12},
         {{255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0}}},
        {"NV12 odd width", {{16, 16, 16, 128, 128, 128}, 3, 1, PixelFormat::Nv12}, std::nullopt},
        {"NV12 wrong byte count", {{16, 16, 16, 16, 128}, 2, 2, PixelFormat::Nv12}, std::nullopt},
        {"grey", {{7, 200}, 2, 1, PixelFormat::Gray}, {{7, 7, 7, 200, 200, 200}}},
        {"RGB unchanged", {{1, 2, 3, 4, 5, 6}, 2, 1, PixelFormat::RawRgb}, {{1, 2, 3, 4, 5, 6}}},
        {"BGR swapped", {{1, 2, 3, 4, 5, 6}, 2, 1, PixelFormat::RawBgr}, {{3, 2, 1, 6, 5, 4}}},
        {"MJPEG that is not a JPEG", {{1, 2, 3, 4}, 2, 1, PixelFormat::Mjpeg}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame_to_rgb(c.frame), c.expected) << c.what;
}

// JPEG is lossy, so the colours are compared within 3 steps and not exactly.
TEST(FrameToRgb, MjpegDecodesToTheFramesColours) {
    const CameraFrame frame{zevo::testing::solid_jpeg(32, 16, 200, 40, 90), 32, 16, PixelFormat::Mjpeg};
    const auto rgb = frame_to_rgb(frame);
    ASSERT_TRUE(rgb);
    ASSERT_EQ(rgb->size(), 32u * 16 * 3);
    for (std::size_t i = 0; i < rgb->size(); i += 3) {
        EXPECT_NEAR((*rgb)[i], 200, 3);
        EXPECT_NEAR((*rgb)[i + 1], 40, 3);
        EXPECT_NEAR((*rgb)[i + 2], 90, 3);
    }
    // The frame now announces 64 x 16 while its JPEG still holds 32 x 16.
    CameraFrame wrong_size = frame;
    wrong_size.width = 64;
    EXPECT_FALSE(frame_to_rgb(wrong_size)) << "a JPEG of another size than announced is refused";

    // 512 pixels grow from 1536 bytes of RGB to 2048 of RGBA, with the added alpha opaque.
    const RgbaImage image = frame_to_image(32, 16, *rgb);
    EXPECT_EQ(image.pixels.size(), 32u * 16 * 4);
    EXPECT_EQ(image.pixel(5, 5)[3], 255);
}

// At phase 0 the red channel runs through one sine period over the 640 columns and green through
// one over the 360 rows. A quarter of the way, at x 160 or y 90, the sine is 1 and the value 127 +
// 128 = 255; at the origin it is 0, which gives 128.
TEST(TestPattern, FormulaAtKnownPoints) {
    const RgbaImage p = test_pattern(0.0f);
    ASSERT_EQ(p.width, 640u);
    ASSERT_EQ(p.height, 360u);
    EXPECT_EQ(std::vector<std::uint8_t>(p.pixel(0, 0), p.pixel(0, 0) + 4),
              (std::vector<std::uint8_t>{128, 128, 128, 255}));
    EXPECT_EQ(p.pixel(160, 0)[0], 255); // sin(pi/2)
    EXPECT_EQ(p.pixel(480, 0)[0], 1);   // sin(3pi/2): -127 + 128
    EXPECT_EQ(p.pixel(0, 90)[1], 255);
    // One step of the phase has to change the picture, or the worker's test below could not tell
    // one pattern from the next.
    EXPECT_NE(test_pattern(0.02f), p);
}

// The name is searched for the virtual camera's text, so words before or after it, as in the third
// camera, do not save it from being dropped.
TEST(ListCameras, DropsVirtualCamerasAndFailedQueries) {
    RecordedBackend backend({named("USB Camera", "a"), named("Windows Virtual Camera", "b"),
                             named("My Windows Virtual Camera (2)", "c"),
                             named("Windows virtual camera", "d")});
    const auto cameras = list_cameras(backend);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0].id, "a");
    EXPECT_EQ(cameras[1].id, "d") << "the match is exact in letter case";
    // This backend does hold a camera, but its query fails; the caller gets an empty list and no
    // error.
    RecordedBackend broken({named("USB Camera", "a")}, true);
    EXPECT_TRUE(list_cameras(broken).empty());
}

// Grey at the target size makes open_camera ask again for the largest size, where this camera
// reports its default, YUYV.
TEST(OpenCamera, GreyAtFullHdFallsBackToTheLargestSize) {
    RecordedCamera grey = named("Grey cam", "g");
    grey.format_at_target = PixelFormat::Gray;
    grey.frames = {yuyv_frame(16, 128, 128)};
    RecordedBackend backend({grey, named("Busy", "busy", "device busy")});
    auto device = open_camera(backend, "g");
    ASSERT_TRUE(device) << device.error();
    EXPECT_EQ((*device)->format().format, PixelFormat::Yuyv);
    // The grey device is closed before the second open, so the camera is never held twice, and
    // only the device that is kept gets started.
    EXPECT_EQ(backend.log(), (std::vector<std::string>{"open g", "close g", "open-largest g", "start g"}));

    // The layer's own text has to come through unchanged, since the worker quotes it in its
    // message.
    const auto busy = open_camera(backend, "busy");
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error(), "device busy");
}

TEST(CameraWorker, WithoutCamerasShowsTheAnimatedPatternAndNoError) {
    auto backend = std::make_shared<RecordedBackend>(std::vector<RecordedCamera>{});
    threads::Reaper reaper;
    auto worker = spawn_camera(backend, list_cameras(*backend), 0, reaper);
    ASSERT_TRUE(test::wait_until([&] { return worker->frame()->read() != nullptr; }));
    const auto first = worker->frame()->read();
    float phase = 0.0f;
    bool matched = false;
    // The picture read may not be the first one published, so up to 50 phases are tried. The phase
    // is summed step by step because that can round differently from n * 0.02f, and the pictures
    // are compared exactly.
    for (int n = 0; n < 50 && !matched; ++n) {
        phase += 0.02f;
        matched = *first == test_pattern(phase);
    }
    EXPECT_TRUE(matched) << "the pattern steps by 0.02 per picture";
    EXPECT_TRUE(test::wait_until([&] { return *worker->frame()->read() != *first; }));
    EXPECT_FALSE(worker->error());
    EXPECT_TRUE(worker->stop(1500ms));
    EXPECT_TRUE(worker->stop(0ms)) << "a second stop returns at once";
}

TEST(CameraWorker, BusyCameraIsNamedAndRetriedEveryTwoSeconds) {
    auto backend = std::make_shared<RecordedBackend>(
        std::vector<RecordedCamera>{named("Desk Cam", "desk", "the device is in use")});
    threads::Reaper reaper;
    auto worker = spawn_camera(backend, list_cameras(*backend), 0, reaper);
    ASSERT_TRUE(test::wait_until([&] { return worker->error().has_value(); }));
    EXPECT_EQ(*worker->error(),
              "Could not open \"Desk Cam\" \u2014 it is probably in use by another app (browser "
              "tab, Zoom, Teams). Close that app; this will reconnect automatically. [the "
              "device is in use]");
    EXPECT_TRUE(test::wait_until([&] { return worker->frame()->read() != nullptr; }))
        << "the pattern shows meanwhile";
    // The first open has already failed by now. 2.5 s takes in the retry at about 2 s but not the
    // one at about 4 s, hence two opens in all.
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(backend->count("open desk"), 2u);
}

TEST(CameraWorker, FramesThenLossThenReopen) {
    RecordedCamera cam = named("Cam", "cam");
    cam.frames = {yuyv_frame(81, 90, 240)};
    cam.frames_before_failure = 5;
    auto backend = std::make_shared<RecordedBackend>(std::vector<RecordedCamera>{cam});
    threads::Reaper reaper;
    auto worker = spawn_camera(backend, list_cameras(*backend), 0, reaper);
    // Width 4 tells a camera frame from the 640 wide pattern. The YUYV colour 81, 90, 240 is pure
    // red, and (3, 1) is the last pixel of the 4 x 2 frame.
    auto red = [&] {
        const auto p = worker->frame()->read();
        return p && p->width == 4 && p->pixel(3, 1)[0] == 255 && p->pixel(3, 1)[1] == 0;
    };
    ASSERT_TRUE(test::wait_until(red));
    EXPECT_FALSE(worker->error());
    ASSERT_TRUE(test::wait_until([&] { return worker->error().has_value(); }));
    EXPECT_EQ(*worker->error(), "Camera stopped delivering frames; retrying\u2026");
    // The picture can be read without a null check, because red() has already seen one published.
    EXPECT_TRUE(test::wait_until([&] { return worker->frame()->read()->width == 640u; }))
        << "the pattern replaces the lost camera";
    EXPECT_EQ(backend->count("open cam"), 1u) << "not reopened before 2 s have passed since the open";
    // The limit has to be longer than the 2 s between opens.
    ASSERT_TRUE(test::wait_until([&] { return backend->count("open cam") == 2; }, 3000ms));
    // The reopened device counts its frames from zero, so five good ones come before the next
    // loss.
    EXPECT_TRUE(test::wait_until([&] { return !worker->error().has_value(); }));
}

// The cameras are told apart by brightness: luma 16 of the first gives red 0, luma 235 of the
// second gives 255.
TEST(CameraWorker, SelectingAnotherCameraOpensItBeforeClosingTheOld) {
    RecordedCamera a = named("A", "a"), b = named("B", "b");
    a.frames = {yuyv_frame(16, 128, 128)};
    b.frames = {yuyv_frame(235, 128, 128)};
    auto backend = std::make_shared<RecordedBackend>(std::vector<RecordedCamera>{a, b});
    threads::Reaper reaper;
    auto worker = spawn_camera(backend, list_cameras(*backend), 0, reaper);
    ASSERT_TRUE(test::wait_until([&] { return backend->count("start a") == 1; }));
    const auto switched = std::chrono::steady_clock::now();
    worker->select(1);
    // The width is checked too, because the pattern can also have a bright pixel in this corner.
    ASSERT_TRUE(test::wait_until([&] {
        const auto p = worker->frame()->read();
        return p && p->width == 4 && p->pixel(0, 0)[0] == 255;
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - switched, 1s) << "no 2 s wait for a new choice";
    // Taken once, since the iterators below can only be compared when they point into the same
    // vector.
    const auto log = backend->log();
    const auto opened_b = std::find(log.begin(), log.end(), "start b");
    const auto closed_a = std::find(log.begin(), log.end(), "close a");
    ASSERT_NE(opened_b, log.end());
    ASSERT_NE(closed_a, log.end());
    EXPECT_LT(opened_b, closed_a);

    worker->select(7); // out of range: the pattern, no error
    ASSERT_TRUE(test::wait_until([&] { return worker->frame()->read()->width == 640; }));
    EXPECT_FALSE(worker->error());
}

// The camera runs only for what is shown: no thread before it is wanted,
// the camera let go while it is not, and opened again at once when it is.
TEST(CameraWorker, RunsOnlyWhileWanted) {
    // Taken before the reaper and the worker exist, so a thread started by either would show in
    // the comparison below.
    const std::size_t before = testing::thread_count();
    RecordedCamera cam = named("Cam", "cam");
    cam.frames = {yuyv_frame(81, 90, 240)};
    auto backend = std::make_shared<RecordedBackend>(std::vector<RecordedCamera>{cam});
    threads::Reaper reaper;
    // Built directly, because the workers from spawn_camera in the tests above run without a call
    // to set_wanted.
    CameraWorker worker(backend, list_cameras(*backend), 0, reaper);
    // Gives a thread started by mistake time to show up.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(worker.started());
    EXPECT_EQ(testing::thread_count(), before) << "an unwanted camera starts no thread";
    EXPECT_EQ(worker.frame()->read(), nullptr);
    EXPECT_TRUE(backend->log().empty());

    worker.set_wanted(true);
    ASSERT_TRUE(test::wait_until([&] { return worker.frame()->read() != nullptr; }));
    EXPECT_EQ(backend->count("start cam"), 1u);

    worker.set_wanted(false);
    ASSERT_TRUE(test::wait_until([&] { return backend->count("close cam") == 1; }))
        << "an unwanted camera is let go for other programs";
    // The pictures are compared as pointers: the one recorded frame repeats, so equal pixels would
    // not prove that nothing new was made.
    const SharedImage last = worker.frame()->read();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(worker.frame()->read(), last) << "no picture is made while nothing wants one";
    EXPECT_EQ(backend->count("start cam"), 1u);
    EXPECT_TRUE(worker.started()) << "the thread sleeps, it is not started again";

    const auto wanted = std::chrono::steady_clock::now();
    worker.set_wanted(true);
    ASSERT_TRUE(test::wait_until([&] { return backend->count("start cam") == 2; }));
    EXPECT_LT(std::chrono::steady_clock::now() - wanted, 1s) << "wanted again, no 2 s wait";
    EXPECT_TRUE(worker.stop(1500ms));
    // Switching off and on is what woke the worker above; after stop() it must have no effect.
    worker.set_wanted(false);
    worker.set_wanted(true);
    EXPECT_FALSE(worker.started()) << "a stopped worker stays stopped";
}

TEST(CameraWorker, StopGivesUpOnACameraStuckInAFetch) {
    const std::size_t before = testing::settled_thread_count();
    RecordedCamera slow = named("Slow", "slow");
    slow.frames = {yuyv_frame(16, 128, 128)};
    slow.fetch_delay = 800ms;
    auto backend = std::make_shared<RecordedBackend>(std::vector<RecordedCamera>{slow});
    {
        // Declared before the worker and so destroyed after it, which lets it take over a thread
        // that the worker gives up on.
        threads::Reaper reaper;
        auto worker = spawn_camera(backend, list_cameras(*backend), 0, reaper);
        ASSERT_TRUE(test::wait_until([&] { return backend->count("start slow") == 1; }));
        // Lets the thread get into its 800 ms fetch, so that stop() below meets a camera that is
        // really stuck.
        std::this_thread::sleep_for(50ms);
        const auto start = std::chrono::steady_clock::now();
        // About 750 ms of the fetch remain, so a wait of 100 ms has to end without the thread and
        // report false.
        EXPECT_FALSE(worker->stop(100ms));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
        EXPECT_EQ(reaper.waiting(), std::vector<std::string>{"camera"});
        // The camera thread ends by itself once its fetch returns, and the
        // reaper joins it.
        EXPECT_TRUE(test::wait_until([&] { return backend->count("close slow") == 1; }, 2000ms));
        EXPECT_TRUE(test::wait_until([&] { return reaper.waiting().empty(); }, 2000ms));
    }
    // Checked after the reaper is gone, so neither a camera thread nor one of the reaper's may
    // remain.
    EXPECT_TRUE(test::wait_until([&] { return testing::thread_count() == before; }, 2000ms));
}

// Dropping the worker waits at most its bound for a camera that hangs, and the
// reaper at exit at most its own; the thread then ends with its fetch.
TEST(CameraWorker, DroppingItWhileTheCameraHangsIsBoundedAndLeavesNoThreadOnceItReturns) {
    const std::size_t before = testing::settled_thread_count();
    RecordedCamera stuck = named("Stuck", "stuck");
    stuck.frames = {yuyv_frame(16, 128, 128)};
    // Longer than both bounds together: 1.5 s for the worker and 0.2 s for the reaper leave the
    // fetch running for about 2 s more.
    stuck.fetch_delay = 4000ms;
    // The test's own share keeps the backend alive past the worker and the reaper; the stuck
    // thread still writes its "close" line there.
    auto backend = std::make_shared<RecordedBackend>(std::vector<RecordedCamera>{stuck});
    const auto start = std::chrono::steady_clock::now();
    {
        threads::Reaper reaper(200ms);
        auto worker = spawn_camera(backend, list_cameras(*backend), 0, reaper);
        ASSERT_TRUE(test::wait_until([&] { return backend->count("start stuck") == 1; }));
        std::this_thread::sleep_for(50ms);
        worker.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << "the worker waits 1.5 s at most";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms) << "the reaper waits 0.2 s at most";
    // Still inside the fetch, which shows that the waits above ended by their bounds and not
    // because the camera returned.
    EXPECT_EQ(backend->count("close stuck"), 0u);
    EXPECT_TRUE(test::wait_until([&] { return backend->count("close stuck") == 1; }, 5000ms));
    EXPECT_TRUE(test::wait_until([&] { return testing::thread_count() == before; }, 2000ms));
}

} // namespace
} // namespace zevo::capture
