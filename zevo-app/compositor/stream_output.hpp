// What each composed picture is handed to as I420 for a live stream; the
// program's stream slot behind it, a stand-in in tests.
#pragma once

#include "zevo-app/compositor/frame_output.hpp"

#include <cstdint>
#include <span>

namespace zevo {

class StreamOutput : public FrameOutput {
public:
    // A stream runs and takes the pictures.
    virtual bool active() const = 0;
    // One full 1920x1080 I420 picture; never blocks, and does nothing while
    // no stream runs.
    virtual void push_frame(std::span<const std::uint8_t> frame) = 0;
    // The tick's I420 picture; an output that can keep the shared buffer
    // instead of copying it overrides this.
    void take(const OutputFrame& frame) override { push_frame(*frame.i420); }
};

} // namespace zevo
