// The running source workers of the scene on air: captures, decoders,
// browser pages, decoded pictures and decks, each in a map keyed by what it
// shows. A scene hand-over builds a new set that takes over every worker the
// new scene still needs and starts only the new ones; what the new set does
// not take over stops when the old set is dropped. A set never changes
// after it is built, so readers need no lock on its maps.
#pragma once

#include "zevo-app/capture/assets.hpp"
#include "zevo-app/capture/slots.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-app/segment/mask.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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
    std::function<SharedImage(const std::string& path)> image;
    std::function<DeckEntry(const std::string& path)> deck;

    static WorkerStarters real();
};

// A deck on air: the worker that draws its slides, or the error text of a
// deck that did not load.
using ShownDeck = std::variant<std::shared_ptr<const capture::SlideWorker>, std::string>;

using WebMap = std::unordered_map<cdp::WebKey, std::shared_ptr<cdp::WebWorker>, cdp::WebKeyHash>;

struct SourceWorkers {
    std::vector<cdp::WebKey> web_order;                  // keys of `webs`, least recently needed first
    std::unordered_map<std::string, SharedImage> images; // null: the file did not decode
    std::unordered_map<std::string, std::shared_ptr<video::VideoPlayer>> videos;
    std::unordered_map<std::string, std::shared_ptr<segment::SegmenterHandle>> segmenters; // by video path
    WebMap webs;
    std::unordered_map<ScreenKey, SharedCapture, ScreenKeyHash> screens;
    std::unordered_map<WindowKey, SharedCapture, WindowKeyHash> windows;
    std::unordered_map<std::string, ShownDeck> decks;

    SharedImage screen_frame(const std::optional<std::string>& device, bool cursor) const;
    std::optional<std::string> screen_error(const std::optional<std::string>& device, bool cursor) const;
    SharedImage window_frame(const std::string& title, const std::string& exe) const;
    std::optional<std::string> window_error(const std::string& title, const std::string& exe) const;
    SharedImage video_frame(const std::string& path) const;
    std::optional<std::string> segmenter_error(const std::string& video_path) const;
    SharedImage web_frame(const cdp::WebKey& key) const;
    std::shared_ptr<cdp::WebWorker> find_web(const cdp::WebKey& key) const;
    // The load error of a deck that failed, or why its worker left something
    // out of a slide on air.
    std::optional<std::string> deck_error(const std::string& path) const;
    std::optional<std::size_t> deck_slide_count(const std::string& path) const;
    // Never waits for drawing: the slide when its worker has drawn it, else
    // what that worker shows meanwhile (see `capture::SlideWorker::slide`).
    SharedImage slide_image(const std::string& path, std::size_t slide) const;
    // The picture decoded for that path; null when absent or failed.
    SharedImage image(const std::string& path) const;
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
SourceWorkers build_source_workers(const SourceWorkers& old, const Profile& scene,
                                   const SourceLibrary& library, const std::vector<cdp::WebKey>& extra_pages,
                                   std::uint64_t idle_page_limit, const segment::MaskSettings& mask);

} // namespace zevo::screen
