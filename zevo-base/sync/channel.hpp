// A first-in-first-out hand-over between threads, bounded or not. Sending
// never waits: a full bounded channel refuses the item, and so does a
// channel whose receiver is gone. Sending ends may be copied; the receiver
// learns when every one of them is gone, once it has taken what they sent.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zevo {

// The capacity of a channel that never refuses an item for being full.
inline constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

namespace detail {
template <typename T> struct ChannelState {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> items;
    std::size_t capacity = unbounded;
    std::size_t senders = 0;
    bool receiver_alive = true;
};
} // namespace detail

template <typename T> class ChannelSender {
public:
    // Not joined to any channel: every send is refused.
    ChannelSender() = default;
    explicit ChannelSender(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) { attach(); }
    ChannelSender(const ChannelSender& o) : state_(o.state_) { attach(); }
    ChannelSender(ChannelSender&& o) noexcept : state_(std::move(o.state_)) {}
    // The end given up by the assignment is closed.
    ChannelSender& operator=(ChannelSender o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~ChannelSender() { reset(); }

    // False when the channel is full or nobody receives any more.
    bool try_send(T item) {
        if (!state_)
            return false;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->receiver_alive || state_->items.size() >= state_->capacity)
                return false;
            state_->items.push_back(std::move(item));
        }
        state_->ready.notify_one();
        return true;
    }
    // Closes this sending end now.
    void reset() {
        if (!state_)
            return;
        {
            std::lock_guard lock(state_->mutex);
            --state_->senders;
        }
        state_->ready.notify_all();
        state_.reset();
    }

private:
    void attach() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    std::shared_ptr<detail::ChannelState<T>> state_;
};

// What a receive gives: an item, nothing yet, or the end of the channel
// (empty, and every sending end gone).
enum class Received { Item, Empty, Closed };

template <typename T> class ChannelReceiver {
public:
    explicit ChannelReceiver(std::shared_ptr<detail::ChannelState<T>> s) : state_(std::move(s)) {}
    ChannelReceiver(ChannelReceiver&&) noexcept = default;
    ChannelReceiver& operator=(ChannelReceiver&&) = delete;
    ChannelReceiver(const ChannelReceiver&) = delete;
    ChannelReceiver& operator=(const ChannelReceiver&) = delete;
    ~ChannelReceiver() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->items.clear();
        }
    }

    // Waits up to `limit` for an item.
    Received receive_for(std::chrono::milliseconds limit, std::optional<T>& out) {
        std::unique_lock lock(state_->mutex);
        state_->ready.wait_for(lock, limit, [&] { return !state_->items.empty() || state_->senders == 0; });
        return take(out);
    }
    // Takes an item if one is waiting.
    Received try_receive(std::optional<T>& out) {
        std::lock_guard lock(state_->mutex);
        return take(out);
    }
    // Whether every sending end has gone; items may still be waiting.
    bool senders_gone() const {
        std::lock_guard lock(state_->mutex);
        return state_->senders == 0;
    }
    void discard_waiting() {
        std::lock_guard lock(state_->mutex);
        state_->items.clear();
    }

private:
    Received take(std::optional<T>& out) {
        if (!state_->items.empty()) {
            out.emplace(std::move(state_->items.front()));
            state_->items.pop_front();
            return Received::Item;
        }
        return state_->senders == 0 ? Received::Closed : Received::Empty;
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

// A channel that holds at most `capacity` waiting items.
template <typename T>
std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel(std::size_t capacity = unbounded) {
    auto state = std::make_shared<detail::ChannelState<T>>();
    state->capacity = capacity;
    return {ChannelSender<T>(state), ChannelReceiver<T>(state)};
}

} // namespace zevo
