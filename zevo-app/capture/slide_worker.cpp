/*
 * Draws slides on one thread into a map that the asking threads read under the same lock. slide()
 * stamps the time of asking and wakes the worker, which evicts stale entries, picks the most
 * urgent undrawn slide and draws it with the lock released. With no job left it sleeps until a
 * slide comes on air. Time stamps alone decide what is on air, so a slide stays there only while
 * it keeps being asked for.
 */
#include "zevo-app/capture/slide_worker.hpp"

#include "zevo-app/shell/threads.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace zevo::capture {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

struct SlideWorker::State {
    struct Kept {
        bool drawn = false;
        SharedImage picture; // null when the drawing failed
        std::optional<std::string> left_out;
        std::optional<Clock::time_point> asked; // none: kept as a neighbour only
    };

    std::size_t count = 0;
    Draw draw;
    Options options;

    mutable std::mutex lock;
    std::condition_variable_any wake;          // a slide came on air
    mutable std::condition_variable_any drawn; // a drawing ended, or nothing is left to draw
    // Remembers a wake that arrives while the worker is drawing, when no one waits on the
    // condition.
    mutable bool woken = false;
    mutable std::map<std::size_t, Kept> slides;
    std::optional<std::string> start_error;

    std::size_t clamp(std::size_t index) const {
        // With 3 slides, index 7 becomes 2. An empty deck counts as one slide here, so the
        // subtraction cannot wrap and the index is 0.
        return std::min(index, std::max<std::size_t>(count, 1) - 1);
    }

    bool on_air(const Kept& kept, Clock::time_point now) const {
        return kept.asked && now - *kept.asked <= options.on_air_for;
    }

    bool kept_drawn(std::size_t index) const {
        const auto it = slides.find(index);
        return it != slides.end() && it->second.drawn;
    }

    // The slides on air, most recently asked for first.
    std::vector<std::size_t> on_air_now(Clock::time_point now) const {
        std::vector<std::pair<Clock::time_point, std::size_t>> asked;
        for (const auto& [index, kept] : slides)
            if (on_air(kept, now))
                asked.emplace_back(*kept.asked, index);
        std::sort(asked.begin(), asked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::size_t> out;
        for (const auto& entry : asked)
            out.push_back(entry.second);
        return out;
    }

    // A slide on air first, then the next and the previous slide of one.
    std::optional<std::size_t> next_job(Clock::time_point now) const {
        const std::vector<std::size_t> shown = on_air_now(now);
        for (const std::size_t index : shown)
            if (!kept_drawn(index))
                return index;
        // Neighbours come after all slides on air. With 5 slides and only slide 2 on air, the
        // order is 2, 3, 1.
        for (const std::size_t index : shown) {
            if (index + 1 < std::max<std::size_t>(count, 1) && !kept_drawn(index + 1))
                return index + 1;
            if (index > 0 && !kept_drawn(index - 1))
                return index - 1;
        }
        return std::nullopt;
    }

    // Drops what is neither on air nor next to a slide on air.
    void evict(Clock::time_point now) {
        const std::vector<std::size_t> shown = on_air_now(now);
        std::erase_if(slides, [&](const auto& entry) {
            return std::none_of(shown.begin(), shown.end(), [&](std::size_t index) {
                // Written with additions because index - 1 would wrap at 0. Index 2 keeps entries
                // 1 to 3; index 0 keeps 0 and 1.
                return entry.first + 1 >= index && entry.first <= index + 1;
            });
        });
    }
};

namespace {

void run(SlideWorker::State& s, std::stop_token stop) {
    std::unique_lock lock(s.lock);
    while (!stop.stop_requested()) {
        const auto now = Clock::now();
        s.evict(now);
        const std::optional<std::size_t> job = s.next_job(now);
        if (!job) {
            s.drawn.notify_all();
            // The lock is held from the search for a job until this wait releases it, so a slide
            // asked for in between cannot be missed. The stop token ends the wait too.
            s.wake.wait(lock, stop, [&] { return s.woken; });
            s.woken = false;
            continue;
        }
        // Drawing may be slow; askers must be able to take the lock meanwhile.
        lock.unlock();
        SlideWorker::State::Kept result;
        // Set even if the drawing throws, so a failed slide is not tried again until its entry has
        // been evicted.
        result.drawn = true;
        try {
            SlideDrawing drawing = s.draw(*job, stop);
            result.picture = std::move(drawing.picture);
            result.left_out = std::move(drawing.left_out);
        } catch (const std::exception& failure) {
            // One slide that cannot be drawn (out of memory, say) shows nothing;
            // the others still draw.
            result.left_out = "slide " + std::to_string(*job + 1) + " could not be drawn: " + failure.what();
        }
        lock.lock();
        if (stop.stop_requested())
            break; // the drawing may be unfinished
        // Fields are moved one by one because asked may have been set during the drawing, and
        // replacing the whole entry would take the slide off air. For a neighbour this creates an
        // entry without a time.
        auto& kept = s.slides[*job];
        kept.drawn = true;
        kept.picture = std::move(result.picture);
        kept.left_out = std::move(result.left_out);
        s.drawn.notify_all();
    }
}

} // namespace

SlideWorker::SlideWorker(std::shared_ptr<const LoadedDeck> deck)
    : SlideWorker(
          deck->deck.slides.size(),
          [deck](std::size_t index, std::stop_token stop) { return deck->draw_slide(index, {}, stop); },
          Options{}) {}

SlideWorker::SlideWorker(std::size_t slide_count, Draw draw, Options options)
    : state_(std::make_shared<State>()) {
    // All of this is filled in before the thread starts, so count, draw and options can be read
    // without the lock afterwards.
    state_->count = slide_count;
    state_->draw = std::move(draw);
    state_->options = options;
    thread_ = threads::spawn_named("slides", [state = state_](std::stop_token stop) { run(*state, stop); });
    if (!thread_.joinable())
        state_->start_error = "could not start thread slides";
}

SlideWorker::~SlideWorker() = default;

std::size_t SlideWorker::slide_count() const {
    return state_->count;
}

SharedImage SlideWorker::slide(std::size_t requested) const {
    State& s = *state_;
    const std::size_t index = s.clamp(requested);
    const auto now = Clock::now();
    std::lock_guard lock(s.lock);
    auto& kept = s.slides[index];
    // Must be read before the new time is stored, or the slide would always seem on air and the
    // worker would never be woken.
    const bool was_on_air = s.on_air(kept, now);
    kept.asked = now;
    if (!was_on_air) {
        s.woken = true;
        s.wake.notify_one();
    }
    // A failed slide returns its null picture here rather than a neighbour's.
    if (kept.drawn)
        return kept.picture;
    // Until it is drawn: the nearest drawn slide on air, the more recently
    // asked for of two as near.
    const State::Kept* nearest = nullptr;
    std::size_t distance = 0;
    for (const auto& [other, candidate] : s.slides) {
        if (other == index || !candidate.drawn || !candidate.picture || !s.on_air(candidate, now))
            continue;
        const std::size_t d = other > index ? other - index : index - other;
        // Asked for 5 with 3 and 6 ready, 6 wins at distance 1. With 4 and 6 ready, the later
        // request decides. on_air has already ensured that both have a time.
        if (!nearest || d < distance || (d == distance && *candidate.asked > *nearest->asked)) {
            nearest = &candidate;
            distance = d;
        }
    }
    return nearest ? nearest->picture : nullptr;
}

std::optional<std::string> SlideWorker::error() const {
    const State& s = *state_;
    std::lock_guard lock(s.lock);
    if (s.start_error)
        return s.start_error;
    const auto now = Clock::now();
    // The map is ordered by index, so the lowest slide on air with a reason is reported; entries
    // kept only as neighbours stay silent.
    for (const auto& [index, kept] : s.slides)
        if (kept.left_out && s.on_air(kept, now))
            return kept.left_out;
    return std::nullopt;
}

bool SlideWorker::wait_until_drawn(std::chrono::milliseconds bound) const {
    const State& s = *state_;
    std::unique_lock lock(s.lock);
    // True at once when nothing is on air, since there is then no job.
    return s.drawn.wait_for(lock, bound, [&] { return !s.next_job(Clock::now()); });
}

} // namespace zevo::capture
