/*
 * Builds scene snapshots with their workers, runs the thread that draws them and answers small
 * questions about the output. Starting fills the shared state before the thread is spawned, since
 * the thread reads it from its first tick. A hand-over builds the next snapshot beside the one on
 * air and swaps the pointer under the scene lock, so a tick draws from one whole snapshot. Times
 * are milliseconds from one start point, which the render thread gets a copy of.
 */
#include "zevo-app/compositor/publisher.hpp"

#include "zevo-app/compositor/handover.hpp"
#include "zevo-app/shell/threads.hpp"

#include <stdexcept>
#include <utility>

namespace zevo {

PublisherParts PublisherParts::real() {
    return PublisherParts{screen::WorkerStarters::real(), publisher::RenderOptions::real(), nullptr};
}

std::unique_ptr<Publisher> Publisher::start(std::shared_ptr<CameraFrameSlot> camera_slot,
                                            std::shared_ptr<SharedFrame> frame_file, Profile profile,
                                            SourceLibrary sources, LowerThirdLibrary lower_thirds,
                                            RenderSettings settings,
                                            std::shared_ptr<const weather::WeatherState> weather) {
    return start(std::move(camera_slot), std::move(frame_file), std::move(profile), std::move(sources),
                 std::move(lower_thirds), settings, std::move(weather), PublisherParts::real());
}

std::unique_ptr<Publisher> Publisher::start(std::shared_ptr<CameraFrameSlot> camera_slot,
                                            std::shared_ptr<SharedFrame> frame_file, Profile profile,
                                            SourceLibrary sources, LowerThirdLibrary lower_thirds,
                                            RenderSettings settings,
                                            std::shared_ptr<const weather::WeatherState> weather,
                                            PublisherParts parts) {
    std::unique_ptr<Publisher> out(new Publisher());
    out->starters_ = std::move(parts.workers);

    // Nothing is on air yet, so there are no old workers to take over and no overlay pages. The
    // build must come before the moves below, which empty `profile` and `sources`.
    screen::SourceWorkers workers = screen::build_source_workers(
        {}, profile, sources, {}, settings.web_view_cache, settings.mask(), out->starters_);
    auto runtime = std::make_shared<const SceneRuntime>(SceneRuntime{
        std::move(profile), std::move(lower_thirds), std::move(sources), std::move(workers), settings});

    out->shared_ = std::make_shared<PublisherShared>();
    out->shared_->weather = std::move(weather);
    out->shared_->stream = std::move(parts.stream);
    out->shared_->scene = std::move(runtime);
    out->shared_->mirror.store(settings.mirror ? mirror_mirrored : mirror_plain);
    out->preview_ = std::make_shared<Latest<RgbaImage>>();
    out->frames_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    out->started_ = PublisherClock::now();

    publisher::RenderContext context{
        std::move(camera_slot), std::move(frame_file), out->shared_, out->preview_, {},
        out->frames_,           out->started_};
    // Shared, so that the thread's body can be copied into the spawner.
    auto run = std::make_shared<std::pair<publisher::RenderContext, decltype(parts.render)>>(
        std::move(context), std::move(parts.render));
    out->thread_ = threads::spawn_named("publisher", [run](std::stop_token stop) {
        // The stop token exists only once the thread does, so it goes into the context here.
        run->first.stop = std::move(stop);
        publisher::render_loop(std::move(run->first), std::move(run->second));
    });
    if (!out->thread_.joinable())
        throw std::runtime_error("failed to spawn thread");
    out->fps_ = FpsMeter{PublisherClock::now(), 0, 0.0f};
    return out;
}

Publisher::~Publisher() {
    // The render thread ends first. Then the scene goes, which asks the
    // files still being read to stop, before the loader waits for its threads.
    thread_ = std::jthread();
    // Null when `start` threw while building the first workers, before the shared state existed.
    if (!shared_)
        return;
    // Declared before the lock, so it is destroyed after the unlock and no worker stops while the
    // lock is held.
    SharedScene scene;
    std::lock_guard lock(shared_->scene_lock);
    scene = std::exchange(shared_->scene, nullptr);
}

void Publisher::set_scene(Profile profile, SourceLibrary sources, LowerThirdLibrary lower_thirds,
                          RenderSettings settings, bool with_transition) {
    // Must come before the swap and before `profile` is moved: the decision compares it with the
    // scene still on air.
    publisher::start_transitions(*shared_, *preview_, profile, with_transition, PublisherClock::now());

    std::vector<cdp::WebKey> overlay_pages;
    {
        std::lock_guard lock(shared_->overlay_pages_lock);
        overlay_pages = shared_->overlay_pages;
    }

    // Only this thread hands scenes over, so the snapshot on air stays the
    // one the new set is built from; the render thread never waits for the
    // build, which takes the lock only to swap the snapshots.
    SharedScene old = shared_->current_scene();
    const screen::SourceWorkers no_workers;
    screen::SourceWorkers workers =
        screen::build_source_workers(old ? old->workers : no_workers, profile, sources, overlay_pages,
                                     settings.web_view_cache, settings.mask(), starters_);
    auto next = std::make_shared<const SceneRuntime>(SceneRuntime{
        std::move(profile), std::move(lower_thirds), std::move(sources), std::move(workers), settings});
    {
        std::lock_guard lock(shared_->scene_lock);
        // `old` still refers to the previous snapshot, so this assignment destroys no workers
        // under the lock.
        shared_->scene = std::move(next);
        shared_->mirror.store(settings.mirror ? mirror_mirrored : mirror_plain);
        // Makes the next tick clear its fonts and not reuse the last composed picture of a still
        // scene.
        shared_->reset_caches.store(true);
    }
    // The workers the new scene did not take over stop here, outside the lock.
    old.reset();
}

void Publisher::set_mirror(bool mirrored) {
    shared_->mirror.store(mirrored ? mirror_mirrored : mirror_plain);
}

// Averages over the time since the last measurement: 15 new frames in 0.5 s give 30. A call before
// half a second has passed returns the stored value.
float Publisher::output_fps() {
    std::lock_guard lock(fps_lock_);
    const auto now = PublisherClock::now();
    const float elapsed = std::chrono::duration<float>(now - fps_.last).count();
    if (elapsed >= 0.5f) {
        const std::uint64_t frames = frames_->load();
        const std::uint64_t made = frames > fps_.frames_then ? frames - fps_.frames_then : 0;
        fps_.fps = static_cast<float>(made) / elapsed;
        fps_.last = now;
        fps_.frames_then = frames;
    }
    return fps_.fps;
}

std::uint64_t Publisher::now_ms() const {
    return ms_since(started_, PublisherClock::now());
}

// The flag is read first because the start time counts only while it is set. Seconds are rounded
// down: live since 2000 ms, at 5900 ms, gives 3.
std::uint64_t Publisher::live_secs() const {
    if (!shared_->live.load())
        return 0;
    const std::uint64_t now = now_ms();
    const std::uint64_t since = shared_->live_since_ms.load();
    return now > since ? (now - since) / 1000 : 0;
}

// Rounds up, so 0 appears only once the end is reached: 1001 ms left gives 2, 1 ms left gives 1.
std::uint64_t Publisher::countdown_remaining_secs() const {
    const std::uint64_t now = now_ms();
    const std::uint64_t end = shared_->countdown_end_ms.load();
    return end > now ? (end - now + 999) / 1000 : 0;
}

// The swap leaves the previous card in `replaced`, which outlives the lock, so that card is
// destroyed after the unlock.
void Publisher::show_lower_third(LowerThird card) {
    std::optional<PlayingLowerThird> replaced = PlayingLowerThird{std::move(card), now_ms()};
    std::lock_guard lock(shared_->lower_third_lock);
    shared_->lower_third.swap(replaced);
}

void Publisher::hide_lower_third() {
    std::optional<PlayingLowerThird> hidden;
    std::lock_guard lock(shared_->lower_third_lock);
    shared_->lower_third.swap(hidden);
}

bool Publisher::lower_third_showing() const {
    std::lock_guard lock(shared_->lower_third_lock);
    return shared_->lower_third.has_value();
}

// The render thread clears the transition in the first tick that finds its duration over. Slot
// transitions of a split screen are not counted.
bool Publisher::transition_running() const {
    std::lock_guard lock(shared_->transition_lock);
    return shared_->transition.has_value();
}

std::optional<std::string> Publisher::blur_error() const {
    std::lock_guard lock(shared_->blur_error_lock);
    return shared_->blur_error;
}

// The render thread overwrites this as it ticks while it has a recogniser, so an error disappears
// once none is reported.
std::optional<std::string> Publisher::ocr_error() const {
    std::lock_guard lock(shared_->ocr_error_lock);
    return shared_->ocr_error;
}

} // namespace zevo
