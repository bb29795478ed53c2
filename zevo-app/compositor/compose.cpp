/*
 * Composes the parts of one tick's picture and works out whether that picture can stay the same
 * from tick to tick. The scene picture or a backdrop covers the canvas first, then draw_overlays
 * adds the layers, the name card and the border. Each of these steps wraps the workers, camera and
 * segmenter in a recording feed, so its picture reads are noted in the render state. Transitions,
 * the card and the segmenter's error sit in the shared state, each under its own lock, and no
 * function here takes two of those locks at once.
 */
#include "zevo-app/compositor/compose.hpp"

#include "zevo-app/compositor/compose_finish.hpp"
#include "zevo-app/compositor/compose_main.hpp"
#include "zevo-app/compositor/source_pictures.hpp"
#include "zevo-app/compositor/worker_feed.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/segment/segmenter.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

namespace zevo::publisher {

namespace {

// Camera and segmenter go in as plain pointers, null when absent, so the feed is meant for use
// within the calling function only.
WorkerFeed feed_of(const SceneRuntime& snapshot, const RenderState& state) {
    return WorkerFeed(snapshot.workers, state.camera.get(), state.camera_segmenter.get());
}

// A disabled halo costs no pointer lookup. A `locate_pointer` function set in the state takes the
// place of the built-in locator, which is made on first need and then kept.
std::optional<capture::PointerMonitor> pointer_monitor(const Profile& scene, RenderState& state) {
    if (!scene.halo.enabled)
        return std::nullopt;
    if (state.locate_pointer)
        return state.locate_pointer();
    if (!state.pointer)
        state.pointer = std::make_unique<capture::PointerLocator>();
    return state.pointer->locate();
}

bool is_stinger(TransitionKind kind) {
    return kind == TransitionKind::StingerSweep || kind == TransitionKind::StingerBurst;
}

// Blends the first transition recorded for the slot over what the slot now
// shows, and ends it once it is over or can no longer be blended.
void blend_box_transition(RgbaImage& canvas, std::size_t index, const PixelRect& rect, RenderState& state,
                          const SourceFeed& feed) {
    PublisherShared& shared = *state.shared;
    std::optional<BoxTransition> ended; // released after the lock
    // Declared after `ended`, so it unlocks first and other threads need not wait while the old
    // transition is freed.
    std::lock_guard lock(shared.box_transitions_lock);
    auto& list = shared.box_transitions;
    // Only the first entry for the slot is blended. A later one for the same slot has to wait
    // until this one is erased, while its own start time keeps counting.
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const BoxTransition& box) { return box.slot == index; });
    if (it == list.end())
        return;
    // At least 1 ms, so the division below cannot be by zero.
    const auto duration = std::max<std::uint32_t>(1, it->transition.effective_duration_ms());
    const float elapsed_ms =
        std::chrono::duration<float, std::milli>(PublisherClock::now() - it->started).count();
    // A start time ahead of the clock counts as 0. 250 ms into 1000 ms gives 0.25; there is no
    // upper cap here, as slot_transition_over decides the end.
    const float progress = std::max(elapsed_ms, 0.0f) / static_cast<float>(duration);
    if (slot_transition_over(rect, canvas.width, canvas.height, it->from, progress)) {
        ended = std::move(*it);
        list.erase(it);
        return;
    }
    SharedImage logo;
    // Only the two stinger kinds look up a logo; otherwise the blend gets a null pointer.
    if (is_stinger(it->transition.kind) && it->transition.stinger_logo_path)
        logo = feed.image(*it->transition.stinger_logo_path);
    blend_slot_transition(canvas, rect, it->from, it->transition, progress, logo.get());
}

// Used both for the still comparison and for drawing, so the two build the text in the same way.
std::string temperature_text(const PublisherShared& shared, const TemperatureLayer& layer) {
    std::optional<weather::WeatherReading> reading;
    if (shared.weather)
        reading = weather::reading_for(*shared.weather, layer.latitude, layer.longitude, layer.unit);
    return weather::layer_text(layer, reading);
}

void draw_card(RgbaImage& canvas, RenderState& state, std::uint64_t now_ms) {
    PublisherShared& shared = *state.shared;
    std::optional<PlayingLowerThird> ended; // released after the lock
    std::lock_guard lock(shared.lower_third_lock);
    if (!shared.lower_third)
        return;
    const std::uint64_t started = shared.lower_third->started_ms;
    // Unsigned subtraction would wrap if the card started after this tick's time: now 990 and
    // start 1000 must give 0, not a huge time that ends the card at once.
    const std::uint64_t elapsed = now_ms > started ? now_ms - started : 0;
    // The card is drawn with the lock held, so it cannot be replaced midway. A finished card is
    // moved out, which empties the shared slot.
    if (!draw_playing_card(canvas, shared.lower_third->card, elapsed, state.fonts))
        ended = std::exchange(shared.lower_third, std::nullopt);
}

// A running countdown wins over a blanked screen when both are set.
TickKind kind_of(const TickInputs& tick) {
    if (tick.countdown_running)
        return TickKind::Countdown;
    return tick.blanked ? TickKind::Blank : TickKind::Scene;
}

LayerTick layer_tick_of(TickKind kind, const TickInputs& tick) {
    LayerTick layer_tick;
    layer_tick.kind = kind;
    layer_tick.now_ms = tick.now_ms;
    layer_tick.countdown_running = tick.countdown_running;
    layer_tick.countdown_end_ms = tick.countdown_end_ms;
    layer_tick.live = tick.live;
    layer_tick.live_since_ms = tick.live_since_ms;
    return layer_tick;
}

} // namespace

std::optional<StillInputs> still_inputs(const SharedScene& snapshot, const RenderState& state,
                                        const TickInputs& tick) {
    // The null test must stay first, because the halo test reads through the snapshot.
    if (!snapshot || tick.frozen || tick.annotation_overlay || snapshot->profile.halo.enabled ||
        state.resize.waiting())
        return std::nullopt;
    // Each lock below is released before the next is taken, so there is no lock order to keep, and
    // the texts are built with none of the three held.
    const PublisherShared& shared = *state.shared;
    {
        std::lock_guard lock(shared.transition_lock);
        if (shared.transition)
            return std::nullopt;
    }
    {
        std::lock_guard lock(shared.box_transitions_lock);
        if (!shared.box_transitions.empty())
            return std::nullopt;
    }
    {
        std::lock_guard lock(shared.lower_third_lock);
        if (shared.lower_third)
            return std::nullopt;
    }
    StillInputs inputs;
    inputs.scene = snapshot;
    inputs.kind = kind_of(tick);
    inputs.settings = tick.settings;
    // The texts stand in for the time, which is not part of the inputs: as long as a clock shows
    // the same text, two ticks can compare equal.
    inputs.texts =
        layer_texts(snapshot->profile.layers, layer_tick_of(inputs.kind, tick),
                    [&](const TemperatureLayer& layer) { return temperature_text(shared, layer); });
    return inputs;
}

void switch_segmenter(const SceneRuntime& snapshot, RenderState& state) {
    segment::SegmenterHandle* segmenter = state.camera_segmenter.get();
    if (!segmenter)
        return;
    segmenter->set_enabled(scene_needs_segmenter(snapshot.profile, snapshot.sources));
    // Read before taking the lock, to keep the segmenter call outside it. The swap also clears an
    // old error when there is none now, and the old string is freed after unlocking.
    std::optional<std::string> error = segmenter->error();
    std::lock_guard lock(state.shared->blur_error_lock);
    state.shared->blur_error.swap(error);
}

void compose_scene(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state,
                   const TickInputs& tick) {
    switch_segmenter(snapshot, state);
    const WorkerFeed workers = feed_of(snapshot, state);
    const RecordingFeed feed(workers, state.reads);
    // Filled by position, so the order must match the struct. The callback holds `state` and
    // `feed` by reference, so `in` must not be kept after the drawing.
    ScenePictureInputs in{
        snapshot.sources,
        feed,
        state.fonts,
        state.resize,
        pointer_monitor(snapshot.profile, state),
        [&](RgbaImage& target, std::size_t index, const PixelRect& rect) {
            blend_box_transition(target, index, rect, state, feed);
        },
        tick.settings,
    };
    draw_scene_picture(canvas, snapshot.profile, in);
}

// Unlike compose_scene, this does not switch the segmenter; that takes a separate switch_segmenter
// call.
void compose_backdrop(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state, bool countdown) {
    const Profile& scene = snapshot.profile;
    const WorkerFeed workers = feed_of(snapshot, state);
    const RecordingFeed feed(workers, state.reads);
    if (countdown && !scene.countdown.use_blank_backdrop) {
        const auto& backdrop = scene.countdown.backdrop;
        draw_backdrop(canvas, backdrop.mode == BlankMode::Image, backdrop.color, backdrop.image_path, feed,
                      state.resize);
    } else {
        draw_backdrop(canvas, scene.blank.mode == BlankMode::Image, scene.blank.color, scene.blank.image_path,
                      feed, state.resize);
    }
}

// still_inputs derives its kind with kind_of, so `kind` should agree with that, or the compared
// texts differ from the drawn ones.
void draw_overlays(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state, TickKind kind,
                   const TickInputs& tick) {
    const PublisherShared& shared = *state.shared;
    const WorkerFeed workers = feed_of(snapshot, state);
    const RecordingFeed feed(workers, state.reads);
    const LayerTick layer_tick = layer_tick_of(kind, tick);
    LayerInputs in{snapshot.sources,
                   feed,
                   state.fonts,
                   state.resize,
                   [&](const TemperatureLayer& layer) { return temperature_text(shared, layer); },
                   tick.settings};
    // The order is the stacking: the card covers the layers and the border covers both.
    draw_layers(canvas, snapshot.profile.layers, layer_tick, in);
    draw_card(canvas, state, tick.now_ms);
    draw_scene_border(canvas, snapshot.profile.border, feed);
}

} // namespace zevo::publisher
