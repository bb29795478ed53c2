// The newest value one thread publishes for others to read: a picture a
// worker made, the output picture the render thread composed. Publishing
// replaces the value whole; a reader takes a copy of the pointer and keeps
// that value alive for as long as it holds it, so nobody ever waits for more
// than the swap of one pointer and no value is copied.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace zevo {

template <typename T> class Latest {
public:
    using Value = std::shared_ptr<const T>;

    // A value with the number of its publication: 1 for the first, 0 for
    // none yet. A reader that keeps the number knows a new value at once,
    // without looking at it.
    struct Stamped {
        Value value;
        std::uint64_t sequence = 0;
    };

    // Replaces the value (null empties the slot); the one replaced is let
    // go after the lock, so that its destruction never runs under it.
    void publish(Value value) {
        Value previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::exchange(value_, std::move(value));
            ++sequence_;
        }
    }
    void publish(T value) { publish(std::make_shared<const T>(std::move(value))); }

    // The newest value; null until the first one.
    Value read() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    Stamped read_stamped() const {
        std::lock_guard lock(mutex_);
        return Stamped{value_, sequence_};
    }

private:
    mutable std::mutex mutex_;
    Value value_;
    std::uint64_t sequence_ = 0;
};

} // namespace zevo
