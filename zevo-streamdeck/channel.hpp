// An unbounded first-in-first-out channel between two threads: one sending
// end, one receiving end. Sends never block; a send to a channel whose
// receiver has gone reports false. The receiver learns that the sender has
// gone once the waiting values are taken.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zevo::plugin {

namespace detail {
template <typename T> struct ChannelCore {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> values;
    bool sender_gone = false;
    bool receiver_gone = false;
};
} // namespace detail

template <typename T> class Sender {
public:
    // Not joined to any channel: every send reports false.
    Sender() = default;
    explicit Sender(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& other) noexcept {
        if (this != &other) {
            close();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { close(); }

    bool send(T value) {
        if (!core_)
            return false;
        {
            std::lock_guard lock(core_->mutex);
            if (core_->receiver_gone)
                return false;
            core_->values.push_back(std::move(value));
        }
        core_->ready.notify_one();
        return true;
    }

private:
    void close() {
        if (!core_)
            return;
        {
            std::lock_guard lock(core_->mutex);
            core_->sender_gone = true;
        }
        core_->ready.notify_all();
        core_.reset();
    }

    std::shared_ptr<detail::ChannelCore<T>> core_;
};

// What a receive gives: a value, nothing yet, or the end of the channel.
enum class Received { Value, Empty, Closed };

template <typename T> class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) = delete;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() {
        if (!core_)
            return;
        std::lock_guard lock(core_->mutex);
        core_->receiver_gone = true;
        core_->values.clear();
    }

    // Waits at most `wait` for a value.
    Received receive_for(std::chrono::milliseconds wait, std::optional<T>& out) {
        std::unique_lock lock(core_->mutex);
        core_->ready.wait_for(lock, wait, [&] { return !core_->values.empty() || core_->sender_gone; });
        return take(out);
    }

    Received try_receive(std::optional<T>& out) {
        std::lock_guard lock(core_->mutex);
        return take(out);
    }

    // Whether the sending end has gone; values may still be waiting.
    bool sender_gone() const {
        std::lock_guard lock(core_->mutex);
        return core_->sender_gone;
    }

private:
    Received take(std::optional<T>& out) {
        if (!core_->values.empty()) {
            out.emplace(std::move(core_->values.front()));
            core_->values.pop_front();
            return Received::Value;
        }
        return core_->sender_gone ? Received::Closed : Received::Empty;
    }

    std::shared_ptr<detail::ChannelCore<T>> core_;
};

template <typename T> std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto core = std::make_shared<detail::ChannelCore<T>>();
    return {Sender<T>(core), Receiver<T>(core)};
}

} // namespace zevo::plugin
