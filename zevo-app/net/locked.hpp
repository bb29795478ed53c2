// A value shared between a worker thread and the UI, behind its own lock;
// each access holds the lock only for one copy, one replacement or one append.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace zevo::net {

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
    template <typename F> auto with(F&& f) {
        std::lock_guard lock(mutex_);
        return f(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

template <typename T> using Shared = std::shared_ptr<Locked<T>>;

} // namespace zevo::net
