// What each composed picture is handed to as I420 for a live stream; the
// program's stream slot behind it, a stand-in in tests.
#pragma once

#include <cstdint>
#include <span>

namespace zevo {

class StreamOutput {
public:
    virtual ~StreamOutput() = default;
    // A stream runs and takes the pictures.
    virtual bool active() const = 0;
    // One full 1920x1080 I420 picture; never blocks, and does nothing while
    // no stream runs.
    virtual void push_frame(std::span<const std::uint8_t> frame) = 0;
};

} // namespace zevo
