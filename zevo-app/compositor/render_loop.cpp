#include "zevo-app/compositor/render_loop.hpp"

#include "zevo-app/capture/ocr.hpp"
#include "zevo-app/compositor/compose.hpp"
#include "zevo-app/compositor/compose_pixels.hpp"
#include "zevo-app/compositor/stream_output.hpp"
#include "zevo-app/compositor/worker_feed.hpp"
#include "zevo-app/segment/segmenter.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/lower_third/picture_hash.hpp"
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/transition/render.hpp"
#include "zevo-core/utf8.hpp"
#include "zevo-core/watermark/i420.hpp"

#include <fmt/format.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <utility>

namespace zevo::publisher {

namespace {

using Clock = PublisherClock;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Starts one helper of the loop; a helper that cannot start is logged and
// the loop runs without it.
template <typename T, typename Start> std::unique_ptr<T> start_helper(const Start& start, const char* what) {
    try {
        return start();
    } catch (const std::exception& error) {
        log::write("crash", fmt::format("render thread: {} failed: {}", what, error.what()));
    } catch (...) {
        log::write("crash", fmt::format("render thread: {} failed", what));
    }
    return nullptr;
}

bool is_stinger(TransitionKind kind) {
    return kind == TransitionKind::StingerSweep || kind == TransitionKind::StingerBurst;
}

// Stops at the first differing byte, so a moving picture costs little.
bool same_pixels(const RgbaImage* before, const RgbaImage& now) {
    return before != nullptr && before->width == now.width && before->height == now.height &&
           before->pixels.size() == now.pixels.size() &&
           std::memcmp(before->pixels.data(), now.pixels.data(), now.pixels.size()) == 0;
}

} // namespace

RenderState::RenderState() = default;
RenderState::~RenderState() = default;
RenderState::RenderState(RenderState&&) noexcept = default;
RenderState& RenderState::operator=(RenderState&&) noexcept = default;

RenderOptions RenderOptions::real() {
    RenderOptions options;
    options.start_ocr = [] { return ocr::spawn(); };
    options.start_segmenter = [](std::shared_ptr<CameraFrameSlot> camera) {
        return segment::spawn_camera_segmenter(std::move(camera));
    };
    options.time_of_day = [] { return lower_third::local_time_of_day(); };
    return options;
}

bool profile_requested() {
    const char* value = std::getenv("ZEVO_PROFILE");
    return value != nullptr && utf8::is_valid(value);
}

std::string profile_line(double draw, double to_i420, double write, double preview, double total) {
    return fmt::format(
        "draw {:5.1f}ms  to_i420 {:5.1f}ms  write {:5.1f}ms  preview {:5.1f}ms  total {:5.1f}ms\n", draw,
        to_i420, write, preview, total);
}

namespace {
// Enough for the encoders' queues, the pictures they are encoding and the
// one being written; beyond it a picture is made and let go.
constexpr std::size_t kept_i420_pictures = 14;
// The one being composed, a transition's output, the one in the preview slot,
// the one it replaced and one a reader still holds.
constexpr std::size_t kept_rgba_pictures = 5;
// The largest part of a picture scaled in the tick that first shows it:
// a few milliseconds of work even for a build without optimisation.
constexpr std::uint64_t scaled_at_once_up_to = 640 * 480;
} // namespace

RenderLoop::RenderLoop(RenderContext context, RenderOptions options)
    : context_(std::move(context)), options_(std::move(options)), pictures_(kept_rgba_pictures),
      i420_pool_(kept_i420_pictures) {
    canvas_ = pictures_.take(frame_width, frame_height);
    state_.camera = context_.camera;
    state_.shared = context_.shared;
    state_.locate_pointer = options_.locate_pointer;
    // A large picture of a file that comes on air (a photo just read, a
    // scene just switched to) is scaled for the first time off this thread,
    // so that the frames keep coming meanwhile.
    if (options_.first_copies_in_background)
        state_.resize.scale_first_in_background(scaled_at_once_up_to, [this](const RgbaImage* picture) {
            return ticking_ && ticking_->workers.holds_picture(picture);
        });
    if (options_.start_ocr)
        state_.ocr = start_helper<ocr::OcrWorker>(options_.start_ocr, "starting the text recogniser");
    if (options_.start_segmenter)
        state_.camera_segmenter = start_helper<segment::SegmenterHandle>(
            [&] { return options_.start_segmenter(context_.camera); }, "starting the camera segmenter");
    profile_ = options_.profile.value_or(profile_requested());
    if (!options_.to_i420)
        options_.to_i420 = [](const RgbaImage& frame, std::span<std::uint8_t> out) {
            watermark::rgba_to_i420(frame, out);
        };
    outputs_.push_back(std::make_shared<RecorderSlotOutput>(context_.shared));
    if (context_.shared->stream)
        outputs_.push_back(context_.shared->stream);
    if (context_.frame_file)
        outputs_.push_back(std::make_shared<FrameFileOutput>(context_.frame_file));
    if (context_.preview) {
        outputs_.push_back(std::make_shared<PreviewOutput>(context_.preview));
        preview_output_ = outputs_.back().get();
    }
}

RenderLoop::~RenderLoop() {
    // The pictures first, then the helpers: their threads see their stop
    // flags and end by themselves.
    held_.reset();
    previous_.reset();
    outputs_.clear();
    i420_.reset();
    state_.camera_segmenter.reset();
    state_.ocr.reset();
}

std::uint64_t RenderLoop::now_ms() const {
    return ms_since(context_.started, Clock::now());
}

void RenderLoop::tick() {
    PublisherShared& shared = *context_.shared;
    const auto tick_start = Clock::now();
    const SharedScene snapshot = shared.current_scene();
    ticking_ = snapshot.get();
    const TickInputs in = read_tick_inputs(shared, snapshot.get(), now_ms());
    const bool mirror = in.settings.mirror;
    // Fonts read again may draw otherwise.
    const bool fonts_reset = shared.reset_caches.exchange(false);
    if (fonts_reset)
        state_.fonts.clear();
    if (!in.frozen)
        held_.reset();
    hand_mask_settings(snapshot.get(), in);

    canvas_.reset();
    const std::optional<StillInputs> inputs =
        held_ || fonts_reset ? std::nullopt : still_inputs(snapshot, state_, in);
    // A still scene: the inputs and the workers' pictures of the last
    // composed picture again, so this tick would compose that very picture.
    const bool still = inputs && composed_ && composed_inputs_ == inputs &&
                       state_.reads.same_from(
                           WorkerFeed(snapshot->workers, state_.camera.get(), state_.camera_segmenter.get()));
    if (still) {
        canvas_ = composed_;
        switch_segmenter(*snapshot, state_);
        cue_scan(*snapshot);
    } else {
        composed_.reset();
        composed_inputs_.reset();
        // Every tick draws each pixel anew, so any picture nobody holds will do.
        canvas_ = pictures_.take(frame_width, frame_height);
        if (held_) {
            *canvas_ = *held_;
        } else {
            state_.reads.clear();
            compose(snapshot.get(), in);
            if (inputs) {
                composed_ = canvas_;
                composed_inputs_ = inputs;
            }
        }
    }
    const std::shared_ptr<RgbaImage> drawn_picture = canvas_;

    poll_triggers(snapshot.get(), in);
    draw_annotation_overlay(snapshot.get(), in);
    blend_transition(snapshot.get());
    // A transition that began during the tick went over the composed
    // picture: the tick's picture is not the composed one.
    const bool shows_composed = composed_ && canvas_ == composed_;
    if (canvas_ != drawn_picture) {
        composed_.reset();
        composed_inputs_.reset();
    }

    // A still scene composes the same picture tick after tick: its I420
    // forms are the last tick's, and the preview keeps the picture it has.
    const bool repeated = (still && shows_composed) || same_pixels(previous_.get(), *canvas_);
    const auto drawn = Clock::now();
    if (!repeated || !i420_)
        convert();
    std::span<const std::uint8_t> mirrored;
    if (mirror && context_.frame_file) {
        if (!repeated || !mirrored_is_previous_) {
            mirrored_i420_.resize(i420_->size());
            mirror_i420(*canvas_, *i420_, mirrored_i420_);
        }
        mirrored = mirrored_i420_;
    }
    mirrored_is_previous_ = !mirrored.empty();
    const auto converted = Clock::now();

    double write_ms = 0, preview_ms = 0;
    const OutputFrame frame{*canvas_, i420_, mirrored, drawn, canvas_, repeated};
    for (const auto& output : outputs_) {
        const auto from = Clock::now();
        output->take(frame);
        (output.get() == preview_output_ ? preview_ms : write_ms) += ms_between(from, Clock::now());
    }
    // The picture the preview holds stays the one compared with.
    if (!repeated)
        previous_ = canvas_;
    ++state_.tick;
    ticking_ = nullptr;
    const auto previewed = Clock::now();
    // Counted last: once a frame is counted, its picture is everywhere.
    if (context_.frames)
        context_.frames->fetch_add(1);

    if (profile_) {
        const std::string line = profile_line(ms_between(tick_start, drawn), ms_between(drawn, converted),
                                              write_ms, preview_ms, ms_between(tick_start, previewed));
        std::fputs(line.c_str(), stderr);
    }
}

// Every segmenter of the scene cleans its next masks with the scene's settings.
void RenderLoop::hand_mask_settings(const SceneRuntime* snapshot, const TickInputs& in) {
    const segment::MaskSettings mask = in.settings.mask();
    if (state_.camera_segmenter)
        state_.camera_segmenter->set_settings(mask);
    if (!snapshot)
        return;
    for (const auto& [path, segmenter] : snapshot->workers.segmenters)
        if (segmenter)
            segmenter->set_settings(mask);
}

void RenderLoop::compose(const SceneRuntime* snapshot, const TickInputs& in) {
    if (!snapshot) {
        fill_opaque(*canvas_, Rgb{0, 0, 0});
        return;
    }
    TickKind kind = TickKind::Scene;
    if (in.countdown_running) {
        kind = TickKind::Countdown;
        compose_backdrop(*canvas_, *snapshot, state_, true);
    } else if (in.blanked) {
        kind = TickKind::Blank;
        compose_backdrop(*canvas_, *snapshot, state_, false);
    } else {
        compose_scene(*canvas_, *snapshot, state_, in);
    }
    cue_scan(*snapshot);
    state_.resize.prune();
    draw_overlays(*canvas_, *snapshot, state_, kind, in);
    if (in.frozen)
        held_ = *canvas_;
}

void RenderLoop::cue_scan(const SceneRuntime& snapshot) {
    bool needs_text = false;
    bool needs_fingerprint = false;
    for (const auto& entry : snapshot.lower_thirds.cards) {
        const auto* cue = std::get_if<ScreenCue>(&entry.auto_trigger);
        if (!cue)
            continue;
        if (cue->needs_text())
            needs_text = true;
        else
            needs_fingerprint = true;
    }
    if (needs_fingerprint && state_.tick % 6 == 0)
        state_.last_fingerprint = lower_third::picture_hash(*canvas_);
    if (state_.ocr) {
        state_.ocr->set_enabled(needs_text);
        if (needs_text)
            state_.ocr->submit_frame(*canvas_);
    }
}

void RenderLoop::poll_triggers(const SceneRuntime* snapshot, const TickInputs& in) {
    PublisherShared& shared = *context_.shared;
    const std::uint64_t now = in.now_ms;
    static const std::vector<NamedLowerThird> no_cards;
    const std::vector<NamedLowerThird>& cards = snapshot ? snapshot->lower_thirds.cards : no_cards;

    switch (in.sequence_command) {
    case 2:
        LowerThirdSequence::clear(state_.triggers.sequence);
        break;
    case 1:
        LowerThirdSequence::start(state_.triggers.sequence, cards, now);
        break;
    default:
        break;
    }
    shared.sequence_running.exchange(state_.triggers.sequence.has_value());

    const lower_third::TimeOfDay time =
        options_.time_of_day ? options_.time_of_day() : lower_third::local_time_of_day();
    std::optional<std::string> screen_text;
    if (state_.ocr) {
        if (const auto text = state_.ocr->result())
            screen_text = *text;
        auto error = state_.ocr->error();
        std::lock_guard lock(shared.ocr_error_lock);
        shared.ocr_error = std::move(error);
    }

    TriggerInputs inputs;
    if (state_.tick % 6 == 0)
        inputs.fingerprint = state_.last_fingerprint;
    inputs.now_ms = now;
    inputs.screen_text = std::move(screen_text);
    inputs.day_of_year = time.day_of_year;
    inputs.hour = time.hour;
    inputs.minute = time.minute;
    const std::vector<std::uint64_t> fired = lower_third::poll_triggers(state_.triggers, cards, inputs);

    bool playing = false;
    {
        std::lock_guard lock(shared.lower_third_lock);
        playing = shared.lower_third.has_value();
    }
    const auto id = lower_third::card_to_play(state_.triggers, fired, cards, playing);
    if (!id)
        return;
    const NamedLowerThird* entry = LowerThirdLibrary::find(cards, *id);
    if (!entry || !entry->card.is_showable())
        return;
    std::optional<PlayingLowerThird> replaced = PlayingLowerThird{entry->card, now};
    std::lock_guard lock(shared.lower_third_lock);
    shared.lower_third.swap(replaced);
}

void RenderLoop::draw_annotation_overlay(const SceneRuntime* snapshot, const TickInputs& in) {
    if (!snapshot || in.blanked || in.countdown_running || !in.annotation_overlay)
        return;
    const SharedImage page = snapshot->workers.web_frame(*in.annotation_overlay);
    if (page && page->width == canvas_->width && page->height == canvas_->height)
        overlay::blend_image(*canvas_, *page, 0, 0, 1.0f);
}

void RenderLoop::blend_transition(const SceneRuntime* snapshot) {
    PublisherShared& shared = *context_.shared;
    std::optional<SceneTransition> finished;
    std::lock_guard lock(shared.transition_lock);
    if (!shared.transition)
        return;
    const SceneTransition& pending = *shared.transition;
    const auto duration = std::max<std::uint32_t>(1, pending.transition.effective_duration_ms());
    const float elapsed_ms = std::chrono::duration<float, std::milli>(Clock::now() - pending.started).count();
    const float progress = elapsed_ms / static_cast<float>(duration);
    if (!(progress < 1.0f)) {
        finished = std::exchange(shared.transition, std::nullopt);
        return;
    }
    SharedImage logo;
    if (snapshot && is_stinger(pending.transition.kind) && pending.transition.stinger_logo_path)
        logo = snapshot->workers.image(*pending.transition.stinger_logo_path);
    std::shared_ptr<RgbaImage> out = pictures_.take(canvas_->width, canvas_->height);
    transition::render(pending.transition, pending.from, *canvas_, std::max(progress, 0.0f), logo.get(),
                       *out);
    canvas_ = std::move(out);
}

// Into a buffer of the pool that no output holds any more: a tick allocates
// only while the outputs' queues are filling up.
void RenderLoop::convert() {
    i420_.reset();
    auto buffer = i420_pool_.take(watermark::i420_size(canvas_->width, canvas_->height));
    options_.to_i420(*canvas_, *buffer);
    i420_ = std::move(buffer);
}

void RenderLoop::run() {
    const std::stop_token& stop = context_.stop;
    // Only the stop request wakes the pause early; nothing is ever notified.
    std::mutex pause_mutex;
    std::condition_variable_any pause;
    while (!stop.stop_requested()) {
        const auto started = Clock::now();
        try {
            tick();
        } catch (const std::exception& error) {
            log::write("crash", fmt::format("render tick failed: {}", error.what()));
        } catch (...) {
            log::write("crash", "render tick failed");
        }
        const auto spent = Clock::now() - started;
        if (spent < options_.period) {
            std::unique_lock lock(pause_mutex);
            pause.wait_for(lock, stop, options_.period - spent, [] { return false; });
        }
    }
}

void render_loop(RenderContext context, RenderOptions options) {
    try {
        RenderLoop loop(std::move(context), std::move(options));
        loop.run();
    } catch (const std::exception& error) {
        log::write("crash", fmt::format("render thread ended: {}", error.what()));
    } catch (...) {
        log::write("crash", "render thread ended");
    }
}

} // namespace zevo::publisher
