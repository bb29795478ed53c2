// The worker of one deck on air (the thread "slides"): it draws the slides
// the render thread asks for, and their neighbours, into a small cache keyed
// by slide index. Asking never waits for drawing: until a slide is ready the
// asker gets the nearest slide that is on air already, or nothing on a first
// show, and the worker is told to draw it.
#pragma once

#include "zevo-app/capture/assets.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace zevo::capture {

class SlideWorker {
public:
    // Draws one slide; a stop request may end it early.
    using Draw = std::function<SlideDrawing(std::size_t index, std::stop_token stop)>;

    struct Options {
        // A slide counts as on air for this long after it was last asked for;
        // the cache keeps the slides on air and their neighbours.
        std::chrono::milliseconds on_air_for{1000};
    };

    // Draws the deck's slides within the default limits.
    explicit SlideWorker(std::shared_ptr<const LoadedDeck> deck);
    // Slides 0..slide_count-1 drawn by `draw` (tests count and hold drawings).
    SlideWorker(std::size_t slide_count, Draw draw, Options options);
    // The jthread asks the worker to stop and waits for it: at most the
    // current item of the slide being drawn.
    ~SlideWorker();
    SlideWorker(const SlideWorker&) = delete;
    SlideWorker& operator=(const SlideWorker&) = delete;

    std::size_t slide_count() const;

    // The picture of slide `index` (past the end: the last slide) when it is
    // drawn; else the drawn slide on air nearest to it, or null. Marks the
    // slide as on air and wakes the worker when it was not. Only ever takes
    // a short lock.
    SharedImage slide(std::size_t index) const;

    // Why something was left out of a slide on air (the first such slide),
    // or why the worker could not start; none while all is well.
    std::optional<std::string> error() const;

    // Waits up to `bound` until every slide on air and every neighbour of
    // one is drawn; false when the bound passed first. For callers that may
    // wait (tools, tests), never the render thread.
    bool wait_until_drawn(std::chrono::milliseconds bound) const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::jthread thread_;
};

} // namespace zevo::capture
