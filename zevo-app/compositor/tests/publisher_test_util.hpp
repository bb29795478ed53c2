// Shared pieces of the publisher tests: scenes of one colour or one picture,
// a frame file in a fresh folder, and a render loop without a recogniser,
// a segmenter or a real clock.
#pragma once

#include "testing/files.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/render_loop.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>

namespace zevo::testing {

inline Rgb pixel_at(const RgbaImage& picture, std::uint32_t x, std::uint32_t y) {
    const auto* p = picture.pixel(x, y);
    return Rgb{p[0], p[1], p[2]};
}

// A scene whose main source is a flat colour.
inline SceneRuntime colour_scene(Rgb colour, std::string name = "Colour") {
    SceneRuntime scene;
    scene.profile = Profile::make(std::move(name));
    scene.profile.source_id = scene.sources.add(colour, "colour");
    return scene;
}

// A 1920x1080 picture: the left half `left`, the right half `right`.
inline SharedImage halves(Rgb left, Rgb right) {
    RgbaImage picture = RgbaImage::make(1920, 1080);
    for (std::uint32_t y = 0; y < 1080; ++y)
        for (std::uint32_t x = 0; x < 1920; ++x) {
            const Rgb c = x < 960 ? left : right;
            auto* p = picture.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return std::make_shared<const RgbaImage>(std::move(picture));
}

// A scene whose main source is an Image source showing `picture`.
inline SceneRuntime picture_scene(SharedImage picture) {
    SceneRuntime scene;
    scene.profile = Profile::make("Picture");
    scene.profile.source_id = scene.sources.add(ImageSource{std::string("picture.png")}, "picture");
    scene.workers.images.emplace("picture.png", screen::picture_read(std::move(picture)));
    return scene;
}

inline publisher::RenderOptions quiet_options() {
    publisher::RenderOptions options;
    options.time_of_day = [] { return lower_third::TimeOfDay{}; };
    options.profile = false;
    return options;
}

// Ends a render loop that a test runs on a thread of its own, as the
// publisher's thread is stopped.
struct LoopStop {
    std::stop_source source;
    void request() { source.request_stop(); }
};

// The render loop's arguments over a frame file of its own.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        auto opened = SharedFrame::open(dir.path() / "frame.bin");
        EXPECT_TRUE(opened.has_value());
        if (opened)
            frame_file = *opened;
        shared->scene = std::make_shared<const SceneRuntime>(colour_scene(Rgb{0, 0, 0}));
    }

    publisher::RenderContext context() {
        return publisher::RenderContext{
            camera, frame_file, shared, preview, stop->source.get_token(), frames, PublisherClock::now()};
    }
    void put_scene(SceneRuntime scene) {
        std::lock_guard lock(shared->scene_lock);
        shared->scene = std::make_shared<const SceneRuntime>(std::move(scene));
    }
    Rgb preview_pixel(std::uint32_t x, std::uint32_t y) const {
        const auto picture = preview->read();
        EXPECT_TRUE(picture != nullptr);
        return picture ? pixel_at(*picture, x, y) : Rgb{};
    }
    // The luma byte of the frame file's picture at (x, y).
    std::uint8_t frame_luma(std::uint32_t x, std::uint32_t y) const {
        std::vector<std::uint8_t> bytes;
        const auto read = frame_file->read_latest(bytes);
        EXPECT_TRUE(read.has_value());
        return read ? bytes[static_cast<std::size_t>(y) * read->width + x] : 0;
    }

    TempDir dir;
    std::shared_ptr<CameraFrameSlot> camera = std::make_shared<CameraFrameSlot>();
    std::shared_ptr<SharedFrame> frame_file;
    std::shared_ptr<PublisherShared> shared = std::make_shared<PublisherShared>();
    std::shared_ptr<Latest<RgbaImage>> preview = std::make_shared<Latest<RgbaImage>>();
    std::shared_ptr<LoopStop> stop = std::make_shared<LoopStop>();
    std::shared_ptr<std::atomic<std::uint64_t>> frames = std::make_shared<std::atomic<std::uint64_t>>(0);
};

} // namespace zevo::testing
