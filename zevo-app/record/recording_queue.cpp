#include "zevo-app/record/recording_queue.hpp"

#include "zevo-app/shell/threads.hpp"

#include <mutex>
#include <utility>

namespace zevo::record {

RecordingQueue::RecordingQueue(Write write, std::size_t capacity) : state_(std::make_shared<State>()) {
    auto [tx, rx] = make_channel<QueuedPicture>(capacity);
    sender_ = std::move(tx);
    // The body must be copyable and the receiving end is not.
    auto queue = std::make_shared<ChannelReceiver<QueuedPicture>>(std::move(rx));
    // The stop request is not looked at: the thread ends once the queue is
    // closed and empty, so that nothing taken is lost.
    thread_ =
        threads::spawn_named("recorder", [queue, state = state_, write = std::move(write)](std::stop_token) {
            for (;;) {
                std::optional<QueuedPicture> item;
                const Received got = queue->receive_for(std::chrono::milliseconds(200), item);
                if (got == Received::Closed)
                    return;
                if (got != Received::Item)
                    continue;
                if (!state->failed.load()) {
                    if (auto written = write(*item); !written) {
                        std::lock_guard lock(state->mutex);
                        state->error = std::move(written.error());
                        state->failed.store(true);
                    }
                }
                state->waiting.fetch_sub(1);
            }
        });
}

RecordingQueue::~RecordingQueue() {
    close();
}

bool RecordingQueue::offer(QueuedPicture picture) {
    if (state_->failed.load())
        return false;
    // Counted before it is sent, so the encoder's thread never counts it
    // down first.
    state_->waiting.fetch_add(1);
    if (sender_.try_send(std::move(picture)))
        return true;
    state_->waiting.fetch_sub(1);
    state_->dropped.fetch_add(1);
    return false;
}

std::optional<std::string> RecordingQueue::error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

void RecordingQueue::close() {
    sender_.reset();
    if (thread_.joinable())
        thread_.join();
}

} // namespace zevo::record
