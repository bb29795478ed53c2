// The running source workers of the scene on air: captures, decoders,
// browser pages, pictures and decks, each in a map keyed by what it shows. A
// scene hand-over builds a new set that takes over every worker the new
// scene still needs and starts only the new ones; what the new set does not
// take over stops when the old set is dropped. A set never changes after it
// is built, so readers need no lock on its maps. Building one never reads a
// file: pictures and decks are read on the file loader's threads and show
// from the first tick after they are ready.
#pragma once

#include "zevo-app/capture/assets.hpp"
#include "zevo-app/capture/file_loads.hpp"
#include "zevo-app/capture/slots.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-app/segment/mask.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace zevo::video {
class VideoPlayer;
}
namespace zevo::capture {
class SlideWorker;
}
namespace zevo::segment {
class SegmenterHandle;
}

namespace zevo::screen {

struct ScreenKey {
    std::optional<std::string> device; // none: the primary display
    bool cursor = false;

    bool operator==(const ScreenKey&) const = default;
};

// Title and program exactly as the source stores them.
struct WindowKey {
    std::string title;
    std::string exe;

    bool operator==(const WindowKey&) const = default;
};

struct ScreenKeyHash {
    std::size_t operator()(const ScreenKey& key) const;
};
struct WindowKeyHash {
    std::size_t operator()(const WindowKey& key) const;
};

// A display or window capture as the sets share it: the slots its thread
// writes, and the owner whose release stops the thread.
struct CaptureHandle {
    std::shared_ptr<WorkerSlots> slots;
    std::shared_ptr<const void> owner;
};
using SharedCapture = std::shared_ptr<const CaptureHandle>;

// How new workers come to be. The program uses `real()`; tests count starts
// and hand out workers that capture nothing.
struct WorkerStarters {
    std::function<SharedCapture(const ScreenKey&)> screen;
    std::function<SharedCapture(const WindowKey&)> window;
    std::function<std::shared_ptr<video::VideoPlayer>(const std::string& path)> video;
    // A segmenter on the video's frames; its enabled switch is turned on by the builder.
    std::function<std::shared_ptr<segment::SegmenterHandle>(std::shared_ptr<video::VideoPlayer>)> segmenter;
    std::function<std::shared_ptr<cdp::WebWorker>(const cdp::WebKey&)> web;
    // Read a picture file or open a deck; they run on `loader`'s threads.
    std::function<Result<SharedImage>(const std::string& path)> image;
    std::function<DeckEntry(const std::string& path, std::stop_token stop)> deck;
    // Null: `image` and `deck` run on the builder's own thread, for tests
    // that count and check loads as they are asked for.
    std::shared_ptr<assets::FileLoader> loader;

    static WorkerStarters real();
};

// A deck on air: the worker that draws its slides, or the error text of a
// deck that did not load.
using ShownDeck = std::variant<std::shared_ptr<const capture::SlideWorker>, std::string>;

// A picture file: null when it did not decode, the reason when it was
// refused; a deck: its worker or its error. Empty while the file is read.
using PictureLoad = assets::FileLoad<Result<SharedImage>>;
using DeckLoad = assets::FileLoad<ShownDeck>;
using SharedPictureLoad = std::shared_ptr<const PictureLoad>;
using SharedDeckLoad = std::shared_ptr<const DeckLoad>;

// A picture or deck read already, as tests and tools hand them in.
inline SharedPictureLoad picture_read(SharedImage picture) {
    return std::make_shared<const PictureLoad>(Result<SharedImage>(std::move(picture)));
}
inline SharedDeckLoad deck_read(ShownDeck deck) {
    return std::make_shared<const DeckLoad>(std::move(deck));
}

// A file of the set whose load failed with a reason to tell.
struct LoadError {
    std::string path;
    std::string error;
};

using WebMap = std::unordered_map<cdp::WebKey, std::shared_ptr<cdp::WebWorker>, cdp::WebKeyHash>;

struct SourceWorkers {
    std::vector<cdp::WebKey> web_order; // keys of `webs`, least recently needed first
    std::unordered_map<std::string, SharedPictureLoad> images;
    std::unordered_map<std::string, std::shared_ptr<video::VideoPlayer>> videos;
    std::unordered_map<std::string, std::shared_ptr<segment::SegmenterHandle>> segmenters; // by video path
    WebMap webs;
    std::unordered_map<ScreenKey, SharedCapture, ScreenKeyHash> screens;
    std::unordered_map<WindowKey, SharedCapture, WindowKeyHash> windows;
    std::unordered_map<std::string, SharedDeckLoad> decks;

    SharedImage screen_frame(const std::optional<std::string>& device, bool cursor) const;
    std::optional<std::string> screen_error(const std::optional<std::string>& device, bool cursor) const;
    SharedImage window_frame(const std::string& title, const std::string& exe) const;
    std::optional<std::string> window_error(const std::string& title, const std::string& exe) const;
    SharedImage video_frame(const std::string& path) const;
    std::optional<std::string> segmenter_error(const std::string& video_path) const;
    SharedImage web_frame(const cdp::WebKey& key) const;
    std::shared_ptr<cdp::WebWorker> find_web(const cdp::WebKey& key) const;
    // The load error of a deck that failed, or why its worker left something
    // out of a slide on air; none while the deck is read.
    std::optional<std::string> deck_error(const std::string& path) const;
    // None while the deck is read or when it failed.
    std::optional<std::size_t> deck_slide_count(const std::string& path) const;
    // Never waits for reading or drawing: null while the deck is read, then
    // the slide when its worker has drawn it, else what that worker shows
    // meanwhile (see `capture::SlideWorker::slide`).
    SharedImage slide_image(const std::string& path, std::size_t slide) const;
    // The picture decoded for that path; null when absent, still being read,
    // or failed.
    SharedImage image(const std::string& path) const;
    // Whether `picture` is one of the set's picture files, as read.
    bool holds_picture(const RgbaImage* picture) const;

    // The pictures refused and the decks failed since the last call, each
    // failed load named once (for the status line).
    std::vector<LoadError> new_load_errors() const;
    // Waits up to `bound` until every picture and deck of the set is read;
    // false when the bound passed first. For tools and tests.
    bool wait_for_files(std::chrono::milliseconds bound) const;
};

// The page key of a web source or layer: the trimmed address and the size
// of its orientation.
cdp::WebKey web_key(std::string_view url, Orientation orientation, bool transparent);

// The set for `scene`, taking over what `old` already runs. `extra_pages`
// run whatever the scene shows; up to `idle_page_limit` pages that the scene
// no longer needs keep running. The video segmenters, new and taken over,
// clean their masks with `mask`.
SourceWorkers build_source_workers(const SourceWorkers& old, const Profile& scene,
                                   const SourceLibrary& library, const std::vector<cdp::WebKey>& extra_pages,
                                   std::uint64_t idle_page_limit, const segment::MaskSettings& mask,
                                   const WorkerStarters& start);

} // namespace zevo::screen
