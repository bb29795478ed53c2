// Files that take a while to read or are refused for their size, made on the
// spot and kept small on disk: a big JPEG of one grey, a 16-bit PNG, a PNG
// whose header claims 400 megapixels, a deck of many slides and a deck whose
// picture parts claim 100 MB each; and a watch on the frames published while
// they are read. Shared by the tests that put such files on air.
#pragma once

#include "deck_builder.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"

#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zevo::test {

struct HeavyFiles {
    std::filesystem::path photo;  // grey JPEG, 128 in every channel
    std::filesystem::path deep;   // 16-bit PNG
    std::filesystem::path huge;   // refused: 20000 x 20000 pixels
    std::filesystem::path slides; // many slides
    std::filesystem::path claims; // refused: picture parts of 100 MB
    std::size_t slide_count = 0;
};

inline std::string grey_jpeg_bytes(std::uint32_t width, std::uint32_t height) {
    const std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height, 128);
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int failed = tjCompress2(handle, grey.data(), static_cast<int>(width), 0, static_cast<int>(height),
                                   TJPF_GRAY, &out, &size, TJSAMP_GRAY, 90, 0);
    std::string bytes = failed ? std::string() : std::string(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    tjDestroy(handle);
    if (bytes.empty())
        throw std::runtime_error("cannot make the test JPEG");
    return bytes;
}

inline HeavyFiles make_heavy_files(const std::filesystem::path& folder) {
    HeavyFiles files;
    const auto write = [&](const char* name, const std::string& bytes) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    files.photo = write("photo.jpg", grey_jpeg_bytes(3000, 2000));
    files.deep = write("deep.png", flat_png_bytes(2000, 1500, 16));
    files.huge = write("huge.png", png_header_bytes(20000, 20000));

    const std::string whole_slide =
        R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="12192000" cy="6858000"/></a:xfrm>)";
    const std::string size = R"(<p:sldSz cx="12192000" cy="6858000"/>)";
    files.slide_count = 1000;
    Entries slides = {{"ppt/presentation.xml", presentation_xml(size)}};
    for (std::size_t i = 1; i <= files.slide_count; ++i)
        slides.emplace_back("ppt/slides/slide" + std::to_string(i) + ".xml",
                            slide_xml(shape_xml(whole_slide, "<a:p><a:r><a:t>Slide " + std::to_string(i) +
                                                                 "</a:t></a:r></a:p>")));
    files.slides = folder / "slides.pptx";
    write_zip(files.slides, slides, true);

    const std::string picture = R"(<p:pic><p:blipFill><a:blip r:embed="pic"/></p:blipFill><p:spPr>)" +
                                whole_slide + "</p:spPr></p:pic>";
    const std::string tiny_png = png_bytes(solid(2, 2, 9, 9, 9));
    Entries claims = {{"ppt/presentation.xml", presentation_xml(size)}};
    std::vector<std::string> parts;
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        claims.emplace_back("ppt/slides/slide" + n + ".xml", slide_xml(picture));
        claims.emplace_back("ppt/slides/_rels/slide" + n + ".xml.rels",
                            relationships_xml({{"pic", "../media/p" + n + ".png"}}));
        claims.emplace_back("ppt/media/p" + n + ".png", tiny_png);
        parts.push_back("ppt/media/p" + n + ".png");
    }
    files.claims = folder / "claims.pptx";
    write_zip(files.claims, claims);
    state_sizes(files.claims, parts, 100u << 20);
    return files;
}

// A scene of a flat colour with every heavy file on it: the photo at the top
// left, the 16-bit PNG at the top right, the refused PNG at the bottom left
// and both decks in the middle, each a fifth of the frame wide.
inline Profile heavy_scene(const HeavyFiles& files, SourceLibrary& library, Rgb backdrop) {
    Profile scene = Profile::make("Heavy");
    scene.source_id = library.add(backdrop, "Backdrop");
    const auto picture = [](const std::filesystem::path& path, LayerRect rect) {
        Layer layer;
        ImageLayer image;
        image.path = path.string();
        image.media.rect = rect;
        layer.kind = image;
        return layer;
    };
    const auto deck = [&](const std::filesystem::path& path) {
        Layer layer;
        SourceLayer kind;
        kind.source_id = library.add(PowerPointSource{path.string(), 0}, path.filename().string());
        kind.media.rect = LayerRect{0.4f, 0.4f, 0.2f, 0.2f};
        layer.kind = kind;
        return layer;
    };
    scene.layers = {picture(files.photo, {0.0f, 0.0f, 0.5f, 1.0f}),
                    picture(files.deep, {0.5f, 0.0f, 0.5f, 1.0f}),
                    picture(files.huge, {0.0f, 0.0f, 0.2f, 0.2f}), deck(files.slides), deck(files.claims)};
    for (std::size_t i = 0; i < scene.layers.size(); ++i)
        scene.layers[i].id = i + 1;
    return scene;
}

// Watches a frame counter from a thread of its own, every millisecond, and
// keeps the time between each two frames. A machine busy with other work
// stretches some of them whatever the program does (a shared test machine
// can stall any thread for a few hundred milliseconds), so the times are
// judged against those of the same loop measured right after, with nothing
// left to read. A file read on the render thread stops the frames for as
// long as the read: seconds for the files above.
class FrameWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameWatch(std::function<std::uint64_t()> frames)
        : thread_([this, frames = std::move(frames)](std::stop_token stop) {
              std::uint64_t seen = frames();
              Clock::time_point last = Clock::now();
              while (!stop.stop_requested()) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const std::uint64_t now_frames = frames();
                  if (now_frames == seen)
                      continue;
                  const Clock::time_point now = Clock::now();
                  std::lock_guard lock(lock_);
                  intervals_.push_back(now - last);
                  seen = now_frames;
                  last = now;
              }
          }) {}

    // The intervals seen so far.
    std::size_t count() const {
        std::lock_guard lock(lock_);
        return intervals_.size();
    }
    // The longest of the intervals from `from` up to `to`.
    Clock::duration longest(std::size_t from, std::size_t to = SIZE_MAX) const {
        std::lock_guard lock(lock_);
        to = std::min(to, intervals_.size());
        Clock::duration out = Clock::duration::zero();
        for (std::size_t i = from; i < to; ++i)
            out = std::max(out, intervals_[i]);
        return out;
    }

    // No interval of the first `phase` may be over 100 ms or, on a machine
    // too busy for that, over five times the longest interval seen after it.
    Clock::duration allowed(std::size_t phase) const {
        return std::max<Clock::duration>(std::chrono::milliseconds(100), longest(phase) * 5);
    }

private:
    mutable std::mutex lock_;
    std::vector<Clock::duration> intervals_;
    std::jthread thread_;
};

} // namespace zevo::test
