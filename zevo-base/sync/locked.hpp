// A value shared between threads behind its own lock; each access holds the
// lock only for one copy, one replacement or one call of `with`, so no code
// ever holds two of these locks at once.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace zevo {

template <typename T> class Locked {
public:
    Locked() = default;
    explicit Locked(T v) : value_(std::move(v)) {}

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T v) {
        std::lock_guard lock(mutex_);
        value_ = std::move(v);
    }
    // Runs `f` on the value under the lock and gives back what it returns.
    template <typename F> auto with(F&& f) {
        std::lock_guard lock(mutex_);
        return f(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

// A locked value that a worker thread and its owner both hold.
template <typename T> using SharedLocked = std::shared_ptr<Locked<T>>;

} // namespace zevo
