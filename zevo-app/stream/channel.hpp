// A bounded first-in-first-out hand-over between threads. Sending never
// waits: a full channel refuses the item. The receiver learns when every
// sending end is gone, and senders learn when the receiver is gone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zevo::stream {

// Shared by both ends, which keep it alive through their shared_ptr. The mutex guards the items,
// the sender count and receiver_alive; capacity is set before either end exists.
template <typename T> struct ChannelState {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> items;
    std::size_t capacity = 0;
    std::size_t senders = 0;
    bool receiver_alive = true;
};

template <typename T> class ChannelSender {
public:
    explicit ChannelSender(std::shared_ptr<ChannelState<T>> s) : state_(std::move(s)) { attach(); }
    ChannelSender(const ChannelSender& o) : state_(o.state_) { attach(); }
    // Takes over the other sender's place in the count, so the count stays as it is; the emptied
    // source then refuses items and its reset does nothing.
    ChannelSender(ChannelSender&& o) noexcept : state_(std::move(o.state_)) {}
    // The parameter is already a counted copy or a moved sender; after the swap its destructor
    // signs off the channel held before.
    ChannelSender& operator=(ChannelSender o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~ChannelSender() { reset(); }

    // False when the channel is full or nobody receives any more.
    bool try_send(T item) {
        // A refused item is lost to the caller if it was moved in, as the parameter owns it.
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
    void reset() {
        if (!state_)
            return;
        {
            std::lock_guard lock(state_->mutex);
            --state_->senders;
        }
        // Wakes a waiting receiver so that it sees the count at 0 at once instead of sitting out
        // its limit. Must come before the pointer is let go.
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
    std::shared_ptr<ChannelState<T>> state_;
};

enum class Received { Item, Timeout, Closed };

template <typename T> class ChannelReceiver {
public:
    explicit ChannelReceiver(std::shared_ptr<ChannelState<T>> s) : state_(std::move(s)) {}
    ChannelReceiver(ChannelReceiver&&) noexcept = default;
    ChannelReceiver& operator=(ChannelReceiver&&) noexcept = default;
    // A moved-from receiver holds no state and must not mark the channel as abandoned.
    ~ChannelReceiver() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->items.clear();
        }
    }

    // Waits up to `limit` for an item; Closed once empty and every sender is gone.
    Received receive_for(std::chrono::milliseconds limit, std::optional<T>& out) {
        std::unique_lock lock(state_->mutex);
        state_->ready.wait_for(lock, limit, [&] { return !state_->items.empty() || state_->senders == 0; });
        // Items come before closing: those still queued when the last sender goes are delivered
        // first. `out` is written only for Item.
        if (!state_->items.empty()) {
            out.emplace(std::move(state_->items.front()));
            state_->items.pop_front();
            return Received::Item;
        }
        return state_->senders == 0 ? Received::Closed : Received::Timeout;
    }
    void discard_waiting() {
        std::lock_guard lock(state_->mutex);
        state_->items.clear();
    }

private:
    std::shared_ptr<ChannelState<T>> state_;
};

template <typename T> std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel(std::size_t capacity) {
    auto state = std::make_shared<ChannelState<T>>();
    state->capacity = capacity;
    // The sender is counted as it is constructed, so a new channel does not look closed.
    return {ChannelSender<T>(state), ChannelReceiver<T>(state)};
}

} // namespace zevo::stream
