/*
 * Builds the set of workers a scene needs and answers lookups on it. build_source_workers gathers
 * the files, pages and capture targets in use, takes over what the old set holds under the same
 * key and starts the rest through WorkerStarters. Handles are shared pointers, so a kept worker
 * runs on while both sets exist. Pictures and decks may still be loading when the set is handed
 * out; the picture getters then return null, as they do for a missing entry or a failed load, and
 * the error getters give the reason for a failure.
 */
#include "zevo-app/compositor/source_workers.hpp"

#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/slide_worker.hpp"
#include "zevo-app/capture/video.hpp"
#include "zevo-app/capture/window_capture.hpp"
#include "zevo-app/compositor/web_pages.hpp"
#include "zevo-app/segment/segmenter.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

namespace zevo::screen {

namespace {

// The shifted seed makes the result depend on the order of the parts, so that a title and exe
// swapped do not simply hash alike.
std::size_t mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Returns a copy of the pointer, so the caller shares ownership while using it. A key stored with
// a null pointer looks the same as a missing key.
template <typename Map, typename Key> auto found_or_null(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it != map.end() ? it->second : typename Map::mapped_type{};
}

// Sorting comes first because std::unique drops equal neighbours only: b, a, b becomes a, b, b and
// then a, b.
void sort_unique(std::vector<std::string>& paths) {
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

// Picture files: the scene's media without the files that play as videos,
// plus the border's picture.
std::vector<std::string> picture_paths(const Profile& scene, const std::vector<std::string>& videos) {
    std::vector<std::string> paths = scene.media_paths();
    const auto& border = scene.border;
    if (border.enabled && border.fill == BorderFill::Image && border.image_path &&
        std::find(paths.begin(), paths.end(), *border.image_path) == paths.end())
        paths.push_back(*border.image_path);
    // Done after the border's picture is added, so a border path that also plays as a video is
    // dropped too. With media a.png and b.mp4 and b.mp4 among the videos, a.png remains.
    std::erase_if(paths, [&](const std::string& path) {
        return std::find(videos.begin(), videos.end(), path) != videos.end();
    });
    return paths;
}

// The files that library sources add: a camera's background picture or
// video, an Image source's picture.
void add_source_files(const NamedSource& entry, std::vector<std::string>& videos,
                      std::vector<std::string>& pictures) {
    if (const auto* camera = std::get_if<CameraSource>(&entry.source)) {
        // The effect's enabled flag is not asked: a camera whose effect is switched off still
        // keeps its background file loaded.
        const auto& effect = camera->blur;
        if (effect.mode == BackgroundMode::Video && effect.video_path)
            videos.push_back(*effect.video_path);
        else if (effect.mode == BackgroundMode::Image && effect.image_path)
            pictures.push_back(*effect.image_path);
    } else if (const auto* image = std::get_if<ImageSource>(&entry.source)) {
        if (image->path)
            pictures.push_back(*image->path);
    }
}

// The caller's extra pages come first, then the enabled layers in scene order. The same page may
// appear more than once in the result.
std::vector<cdp::WebKey> scene_layer_pages(const Profile& scene,
                                           const std::vector<cdp::WebKey>& extra_pages) {
    std::vector<cdp::WebKey> pages = extra_pages;
    for (const auto& layer : scene.layers) {
        const auto* web = std::get_if<WebLayer>(&layer.kind);
        if (!layer.enabled || !web || text::trim(web->url).empty())
            continue;
        pages.push_back(web_key(web->url, web->orientation, web->transparent));
    }
    return pages;
}

} // namespace

std::size_t ScreenKeyHash::operator()(const ScreenKey& key) const {
    // Whether a device is named goes into the hash first, so no device and a device with an empty
    // name are hashed as different keys.
    std::size_t seed = std::hash<bool>{}(key.device.has_value());
    if (key.device)
        seed = mix(seed, std::hash<std::string>{}(*key.device));
    return mix(seed, std::hash<bool>{}(key.cursor));
}

std::size_t WindowKeyHash::operator()(const WindowKey& key) const {
    return mix(std::hash<std::string>{}(key.title), std::hash<std::string>{}(key.exe));
}

// Each starter returns shared ownership, which is what lets build_source_workers pass a running
// worker from one set to the next.
WorkerStarters WorkerStarters::real() {
    WorkerStarters start;
    start.screen = [](const ScreenKey& key) {
        auto worker = std::make_shared<ScreenWorker>(key.device, key.cursor);
        // Taken while `worker` still holds the pointer, which the next line moves away. The handle
        // then owns both, so whoever holds the handle keeps the worker alive along with its slots.
        auto slots = worker->slots();
        return std::make_shared<const CaptureHandle>(CaptureHandle{std::move(slots), std::move(worker)});
    };
    start.window = [](const WindowKey& key) {
        auto worker = window_capture::spawn(key.title, key.exe);
        auto slots = worker->slots();
        return std::make_shared<const CaptureHandle>(CaptureHandle{std::move(slots), std::move(worker)});
    };
    start.video = [](const std::string& path) { return video::spawn_decoder(path); };
    start.segmenter = [](std::shared_ptr<video::VideoPlayer> player) {
        return std::shared_ptr<segment::SegmenterHandle>(segment::spawn_video_segmenter(std::move(player)));
    };
    start.web = [](const cdp::WebKey& key) { return cdp::spawn_webview(key); };
    start.image = [](const std::string& path) { return assets::open_picture(path); };
    start.deck = [](const std::string& path, std::stop_token stop) { return assets::load_deck(path, stop); };
    // With a loader set, pictures and decks are read as its jobs; with none, load_picture and
    // load_deck read them at once in the calling thread.
    start.loader = std::make_shared<assets::FileLoader>();
    return start;
}

// The render thread looks pages up with the key from page_key in source_pictures.cpp, so both
// functions must change together. The size is part of the key: one address shown in both
// orientations needs two pages.
cdp::WebKey web_key(std::string_view url, Orientation orientation, bool transparent) {
    const bool portrait = orientation == Orientation::Portrait;
    return cdp::WebKey{std::string(text::trim(url)), portrait ? 1080u : 1920u, portrait ? 1920u : 1080u,
                       transparent};
}

SharedImage SourceWorkers::screen_frame(const std::optional<std::string>& device, bool cursor) const {
    // The local copy of the handle keeps the capture alive for the length of the read, even if the
    // last set holding it goes away meanwhile.
    const auto handle = found_or_null(screens, ScreenKey{device, cursor});
    return handle ? handle->slots->latest.read() : nullptr;
}

// No error is also the answer when no such capture is in the set, so it does not prove that one is
// running.
std::optional<std::string> SourceWorkers::screen_error(const std::optional<std::string>& device,
                                                       bool cursor) const {
    const auto handle = found_or_null(screens, ScreenKey{device, cursor});
    return handle ? handle->slots->error.read() : std::nullopt;
}

SharedImage SourceWorkers::window_frame(const std::string& title, const std::string& exe) const {
    const auto handle = found_or_null(windows, WindowKey{title, exe});
    return handle ? handle->slots->latest.read() : nullptr;
}

std::optional<std::string> SourceWorkers::window_error(const std::string& title,
                                                       const std::string& exe) const {
    const auto handle = found_or_null(windows, WindowKey{title, exe});
    return handle ? handle->slots->error.read() : std::nullopt;
}

SharedImage SourceWorkers::video_frame(const std::string& path) const {
    const auto player = found_or_null(videos, path);
    return player ? player->latest_frame() : nullptr;
}

std::optional<std::string> SourceWorkers::segmenter_error(const std::string& video_path) const {
    const auto handle = found_or_null(segmenters, video_path);
    return handle ? handle->error() : std::nullopt;
}

SharedImage SourceWorkers::web_frame(const cdp::WebKey& key) const {
    const auto worker = found_or_null(webs, key);
    return worker ? worker->latest() : nullptr;
}

// The caller becomes an owner: the page's worker lives on while the pointer is held, even after a
// later set has dropped the page.
std::shared_ptr<cdp::WebWorker> SourceWorkers::find_web(const cdp::WebKey& key) const {
    return found_or_null(webs, key);
}

namespace {

// The deck's worker once it is read and loaded, else null.
std::shared_ptr<const capture::SlideWorker>
shown_deck(const std::unordered_map<std::string, SharedDeckLoad>& decks, const std::string& path) {
    const auto it = decks.find(path);
    if (it == decks.end() || !it->second)
        return nullptr;
    return it->second->with_value([](const ShownDeck* deck) -> std::shared_ptr<const capture::SlideWorker> {
        // The value is null until the load is done, and afterwards either a worker or an error
        // text; only the worker gets through. Its pointer is copied out, so it stays valid after
        // the callback returns.
        const auto* worker = deck ? std::get_if<std::shared_ptr<const capture::SlideWorker>>(deck) : nullptr;
        return worker ? *worker : nullptr;
    });
}

// The deck's error text when it failed to load.
std::optional<std::string> load_error(const DeckLoad& load) {
    return load.with_value([](const ShownDeck* deck) -> std::optional<std::string> {
        const auto* message = deck ? std::get_if<std::string>(deck) : nullptr;
        return message ? std::optional<std::string>(*message) : std::nullopt;
    });
}

// The reason a picture file was refused.
std::optional<std::string> load_error(const PictureLoad& load) {
    return load.with_value([](const Result<SharedImage>* picture) -> std::optional<std::string> {
        // Two tests in one: the load has finished, and its result is a failure. A load still under
        // way is therefore not reported as an error.
        return picture && !*picture ? std::optional<std::string>(picture->error()) : std::nullopt;
    });
}

// The deck's worker, or the error text when it did not load.
ShownDeck start_shown_deck(DeckEntry entry) {
    // Checked before the std::get below, which would throw on an entry that holds the error text.
    if (auto* message = std::get_if<std::string>(&entry))
        return std::move(*message);
    auto deck = std::get<std::shared_ptr<const LoadedDeck>>(std::move(entry));
    if (!deck)
        return std::shared_ptr<const capture::SlideWorker>(); // shows nothing, as no deck
    return std::make_shared<const capture::SlideWorker>(std::move(deck));
}

// With a loader, the load returned is still empty; the same object is handed to the job, which
// fills it later, so readers holding it see the picture arrive.
SharedPictureLoad load_picture(const std::string& path, const WorkerStarters& start) {
    if (!start.loader)
        return std::make_shared<const PictureLoad>(start.image(path));
    auto load = std::make_shared<PictureLoad>();
    // The job takes copies of the starter and the path, because it may run after this call has
    // returned and its reference arguments are gone. The second function turns an error text into
    // a failed result, so readers get a reason instead of a picture.
    start.loader->load<Result<SharedImage>>(
        load, [image = start.image, path](std::stop_token) { return image(path); },
        [](std::string what) -> Result<SharedImage> {
            return fail("the picture could not be read: " + what);
        });
    return load;
}

SharedDeckLoad load_deck(const std::string& path, const WorkerStarters& start) {
    // The empty stop token never asks for a stop, so a deck read here is read to its end.
    if (!start.loader)
        return std::make_shared<const DeckLoad>(start_shown_deck(start.deck(path, {})));
    auto load = std::make_shared<DeckLoad>();
    // The slide worker is made inside the job too, so the caller waits for neither the reading nor
    // the worker's start.
    start.loader->load<ShownDeck>(
        load, [deck = start.deck, path](std::stop_token stop) { return start_shown_deck(deck(path, stop)); },
        [](std::string what) -> ShownDeck { return "the deck could not be read: " + what; });
    return load;
}

} // namespace

std::optional<std::string> SourceWorkers::deck_error(const std::string& path) const {
    const auto it = decks.find(path);
    if (it == decks.end() || !it->second)
        return std::nullopt;
    // A deck that failed to load has no worker, so its load error is looked for first; a loaded
    // deck can still report an error from its worker.
    if (auto message = load_error(*it->second))
        return message;
    const auto worker = shown_deck(decks, path);
    return worker ? worker->error() : std::nullopt;
}

// Gives no value, rather than zero, while the deck is loading or after it failed, so a caller can
// tell an unread deck from one without slides.
std::optional<std::size_t> SourceWorkers::deck_slide_count(const std::string& path) const {
    const auto worker = shown_deck(decks, path);
    return worker ? std::optional<std::size_t>(worker->slide_count()) : std::nullopt;
}

SharedImage SourceWorkers::slide_image(const std::string& path, std::size_t slide) const {
    const auto worker = shown_deck(decks, path);
    return worker ? worker->slide(slide) : nullptr;
}

SharedImage SourceWorkers::image(const std::string& path) const {
    const auto load = found_or_null(images, path);
    if (!load)
        return nullptr;
    return load->with_value([](const Result<SharedImage>* picture) -> SharedImage {
        // The first star reaches the result, the second the picture in it; an unfinished or
        // refused load gives null.
        return picture && *picture ? **picture : nullptr;
    });
}

// Compares addresses, not pixels: a copy of a loaded picture does not count. Every kept picture
// may be visited, so the cost grows with their number.
bool SourceWorkers::holds_picture(const RgbaImage* picture) const {
    return picture && std::any_of(images.begin(), images.end(), [&](const auto& entry) {
               return entry.second && entry.second->with_value([&](const Result<SharedImage>* read) {
                   return read && *read && (**read).get() == picture;
               });
           });
}

std::vector<LoadError> SourceWorkers::new_load_errors() const {
    std::vector<LoadError> out;
    const auto add = [&](const std::string& path, const auto& load) {
        // Loads still under way are passed over without waiting; a later call picks them up.
        if (!load || !load->ready())
            return;
        auto error = load_error(*load);
        // first_look is asked only once there is an error, so a load that went well does not use
        // it up. The mark belongs to the load, which a rebuilt set carries over, and not to this
        // set.
        if (error && load->first_look())
            out.push_back(LoadError{path, std::move(*error)});
    };
    for (const auto& [path, load] : images)
        add(path, load);
    for (const auto& [path, load] : decks)
        add(path, load);
    // The maps have no fixed order; sorting by path keeps the report the same from run to run.
    std::sort(out.begin(), out.end(), [](const LoadError& a, const LoadError& b) { return a.path < b.path; });
    return out;
}

bool SourceWorkers::wait_for_files(std::chrono::milliseconds bound) const {
    // One deadline for all files together, not a bound for each: with 500 ms, a first file that
    // takes 300 ms leaves 200 ms for the rest.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const auto left = [&] {
        // Held at zero once the deadline has passed, so the remaining loads are still asked, with
        // no time to wait, and those already done pass.
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
            deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()));
    };
    for (const auto& [path, load] : images)
        if (load && !load->wait(left()))
            return false;
    for (const auto& [path, load] : decks)
        if (load && !load->wait(left()))
            return false;
    return true;
}

// `old` is left as it is and can stay in use while the new set is built. A worker that is not
// taken over is let go when the last set or reader holding it is gone.
SourceWorkers build_source_workers(const SourceWorkers& old, const Profile& scene,
                                   const SourceLibrary& library, const std::vector<cdp::WebKey>& extra_pages,
                                   std::uint64_t idle_page_limit, const segment::MaskSettings& mask,
                                   const WorkerStarters& start) {
    SourceWorkers out;

    std::vector<std::string> video_paths = scene.video_paths();
    // Called before the library sources add their files, so just the scene's own videos are taken
    // out of its pictures.
    std::vector<std::string> pictures = picture_paths(scene, video_paths);
    const std::vector<std::uint64_t> ids = scene.used_source_ids();
    for (const auto id : ids)
        if (const auto* entry = SourceLibrary::find(library.sources, id))
            add_source_files(*entry, video_paths, pictures);
    // Duplicates must go before the loops below: emplace ignores a second entry for a path, but
    // its argument would already have started another load or decoder.
    sort_unique(video_paths);
    sort_unique(pictures);

    for (const auto& path : pictures) {
        const auto it = old.images.find(path);
        // The old entry is kept whatever its state, so a load under way is not begun again and a
        // refused file is not retried while scenes keep using its path.
        out.images.emplace(path, it != old.images.end() ? it->second : load_picture(path, start));
    }
    for (const auto& path : video_paths) {
        auto player = found_or_null(old.videos, path);
        // Unlike a picture's entry, a null player counts as absent and is started again on the
        // next build.
        out.videos.emplace(path, player ? std::move(player) : start.video(path));
    }
    // Needs out.videos filled, since a new segmenter takes its player from there; a path without a
    // player gets none.
    for (const auto& path : scene.blur_video_paths()) {
        if (auto handle = found_or_null(old.segmenters, path)) {
            // The old set shares this segmenter, so the new settings reach it there as well,
            // before the new set is handed over.
            handle->set_settings(mask);
            out.segmenters.emplace(path, std::move(handle));
        } else if (auto player = found_or_null(out.videos, path)) {
            auto fresh = start.segmenter(std::move(player));
            // No entry is stored for a segmenter that did not start, so the next build tries
            // again.
            if (!fresh)
                continue;
            fresh->set_enabled(true);
            fresh->set_settings(mask);
            out.segmenters.emplace(path, std::move(fresh));
        }
    }

    std::vector<cdp::WebKey> pages = scene_layer_pages(scene, extra_pages);
    for (const auto id : ids) {
        const auto* entry = SourceLibrary::find(library.sources, id);
        // A scene may name a source the library no longer has; it gets no worker.
        if (!entry)
            continue;
        if (const auto* target = std::get_if<ScreenTarget>(&entry->source)) {
            ScreenKey key{target->device, target->cursor};
            // Two library entries can name the same screen with the same pointer setting. They
            // share one capture, and this check keeps a second one from being started.
            if (out.screens.contains(key))
                continue;
            auto handle = found_or_null(old.screens, key);
            out.screens.emplace(key, handle ? std::move(handle) : start.screen(key));
        } else if (const auto* window = std::get_if<WindowTarget>(&entry->source)) {
            // One of the two is enough: a title with an empty exe still gets a capture. Trimming
            // serves this test alone; the key keeps the text as written, because window_frame
            // looks it up untrimmed.
            if (text::trim(window->title).empty() && text::trim(window->exe).empty())
                continue;
            WindowKey key{window->title, window->exe};
            if (out.windows.contains(key))
                continue;
            auto handle = found_or_null(old.windows, key);
            out.windows.emplace(key, handle ? std::move(handle) : start.window(key));
        } else if (const auto* web = std::get_if<WebSource>(&entry->source)) {
            if (!text::trim(web->url).empty())
                pages.push_back(web_key(web->url, web->orientation, false));
        } else if (const auto* deck = std::get_if<PowerPointSource>(&entry->source)) {
            // The path is the key exactly as written, as slide_image looks it up. Several sources
            // showing slides of one deck share a single load.
            if (!deck->path || text::trim(*deck->path).empty() || out.decks.contains(*deck->path))
                continue;
            const auto it = old.decks.find(*deck->path);
            out.decks.emplace(*deck->path,
                              it != old.decks.end() ? it->second : load_deck(*deck->path, start));
        }
    }

    // Comes last because the loop above still adds the pages of web sources, and the choice of
    // which old pages are idle needs the full list. The order and the pages are handed over and
    // taken back together, as they describe the same set.
    compositor::WebPages carried = compositor::carry_web_pages(compositor::WebPages{old.web_order, old.webs},
                                                               pages, idle_page_limit, start.web);
    out.web_order = std::move(carried.order);
    out.webs = std::move(carried.webs);
    return out;
}

} // namespace zevo::screen
