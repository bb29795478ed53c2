/*
 * Starts, feeds and ends a live stream. start() checks the targets, creates the shared state and
 * spawns one sender per target and then the encoder, joined by channels. Pictures enter through
 * push_frame() or push_picture() and are dropped when the encoder's channel is full;
 * broadcast_packet() offers each encoded packet to every sender's queue. Threads report through
 * StreamShared, whose lists and texts have a mutex each, and the session hands out copies of them.
 * StreamSlot keeps the current session behind its own mutex, so that it can be swapped while
 * frames arrive.
 */
#include "zevo-app/stream/session.hpp"

#include <fmt/format.h>

#include "zevo-app/shell/threads.hpp"
#include "zevo-app/stream/rtmp.hpp"
#include "zevo-core/log.hpp"

namespace zevo {

bool is_ended(const DestinationState& state) {
    return std::holds_alternative<destination::Refused>(state) ||
           std::holds_alternative<destination::Stopped>(state);
}

std::string display_text(const DestinationState& state) {
    if (std::holds_alternative<destination::Connecting>(state))
        return "Connecting…";
    if (std::holds_alternative<destination::Live>(state))
        return "Live";
    if (auto r = std::get_if<destination::Retrying>(&state))
        return fmt::format("Reconnecting: {}", r->text);
    if (auto r = std::get_if<destination::Refused>(&state))
        return fmt::format("Refused: {}", r->text);
    return "Stopped";
}

// An index beyond the list is ignored. The lock is needed because the senders write here while the
// session copies the list.
void DestinationStatus::set(StreamShared& shared, std::size_t index, DestinationState state) {
    std::lock_guard lock(shared.destinations.mutex);
    if (index < shared.destinations.list.size())
        shared.destinations.list[index].state = std::move(state);
}

namespace stream {

// Besides the log line, this sets status_text, which makes all_ended() true whatever state the
// destinations are in.
void log_stopped(StreamShared& shared, std::string_view error) {
    log::write("stream", fmt::format("stopped: {}", error));
    std::lock_guard lock(shared.status_text.mutex);
    shared.status_text.value = std::string(error);
}

// All queues share one read-only packet, so its body is not copied per destination. A queue that
// does not take it loses only its own copy, and the mark tells that sender to wait for a keyframe;
// the others go on unaffected.
void broadcast_packet(std::vector<DestinationLink>& links, FlvPacket packet) {
    auto shared = std::make_shared<const FlvPacket>(std::move(packet));
    for (auto& link : links)
        if (!link.packets.try_send(shared))
            link.overflowed->store(true);
}

namespace {
bool is_blank(std::string_view s) {
    return s.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}
} // namespace

Result<StreamSession> start(const std::vector<StreamTarget>& targets, StreamQuality quality, bool microphone,
                            bool desktop) {
    if (targets.empty())
        return fail("Turn on at least one destination.");
    // Every target is checked before the first thread starts, so one bad entry fails the whole
    // start with nothing to undo. The parsed URL is only a test here: the sender gets the text.
    for (const auto& t : targets) {
        if (is_blank(t.key))
            return fail(fmt::format("{} has no stream key yet.", t.name));
        if (auto url = rtmp::parse_url(t.url); !url)
            return fail(fmt::format("{}: {}", t.name, url.error()));
    }
    auto shared = std::make_shared<StreamShared>();
    shared->started = std::chrono::steady_clock::now();
    shared->quality = quality;
    // The list keeps the order of the targets, because sender i reports into entry i. No lock is
    // needed while no thread runs yet.
    for (const auto& t : targets)
        shared->destinations.list.push_back({destination::Connecting{}, t.name});

    // A thread's body must be copyable and the receiving ends are not: each
    // goes in through a shared pointer and is moved out once the thread runs.
    std::vector<std::jthread> threads;
    std::vector<DestinationLink> links;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto [tx, rx] = make_channel<SharedPacket>(800);
        auto overflowed = std::make_shared<std::atomic<bool>>(false);
        links.push_back({std::move(tx), overflowed});
        auto queue = std::make_shared<ChannelReceiver<SharedPacket>>(std::move(rx));
        threads.push_back(threads::spawn_named(
            "stream sender", [queue, overflowed, target = targets[i], shared, i](std::stop_token stop) {
                rtmp::sender_thread(std::move(stop), std::move(*queue), overflowed, target, shared, i);
            }));
        // Returning here destroys the threads already started, and a jthread asks its thread to
        // stop and joins it, so this path can wait for them.
        if (!threads.back().joinable())
            return fail("The stream's threads could not be started.");
    }
    // Only two pictures may wait: when encoding falls behind, new ones are dropped and the delay
    // does not grow.
    auto [frames_tx, frames_rx] = make_channel<StreamFrame>(2);
    auto frames = std::make_shared<ChannelReceiver<StreamFrame>>(std::move(frames_rx));
    // Moved out too: a copy of the links left behind would keep the senders'
    // queues open after the encoder has ended.
    auto encoder_links = std::make_shared<std::vector<DestinationLink>>(std::move(links));
    threads.push_back(threads::spawn_named(
        "stream encoder", [frames, shared, encoder_links, microphone, desktop](std::stop_token stop) {
            encoder_thread(std::move(stop), std::move(*frames), shared, std::move(*encoder_links), microphone,
                           desktop);
        }));
    if (!threads.back().joinable())
        return fail("The stream's threads could not be started.");
    return StreamSession(std::move(frames_tx), std::move(threads), std::move(shared));
}

// Takes the session by value, so it is destroyed on return; by then its thread list is empty and
// its destructor has nothing to join.
void join_in_background(StreamSession session, threads::Reaper& reaper) {
    // Every thread is asked first, so that they all wind down together.
    session.stop();
    for (std::jthread& thread : session.threads_)
        (void)reaper.take("stream", std::move(thread));
    session.threads_.clear();
}

} // namespace stream

StreamSession::StreamSession(ChannelSender<StreamFrame> frames, std::vector<std::jthread> threads,
                             std::shared_ptr<StreamShared> shared)
    : frames_(std::move(frames)), threads_(std::move(threads)), shared_(std::move(shared)) {}

// The old threads are stopped and joined before the members are replaced, so this assignment can
// block.
StreamSession& StreamSession::operator=(StreamSession&& o) noexcept {
    if (this != &o) {
        stop();
        threads_.clear(); // joins them
        frames_ = std::move(o.frames_);
        threads_ = std::move(o.threads_);
        shared_ = std::move(o.shared_);
    }
    return *this;
}

StreamSession::~StreamSession() {
    stop();
    threads_.clear(); // joins them
}

void StreamSession::push_frame(std::span<const std::uint8_t> frame) {
    // Both are empty after stop(). A moved-from session has a null shared_ too, though its frames_
    // may still hold a moved-from sender.
    if (!shared_ || !frames_)
        return;
    // Two may wait in the channel and one be encoded: one more is free.
    constexpr std::size_t kept = 4;
    std::shared_ptr<std::vector<std::uint8_t>> copy;
    for (const auto& own : copies_) {
        // Only the session holds it: the encoder let it go and cannot take it
        // again. The fence orders its last reads before the writing below.
        if (own.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);
            copy = own;
            break;
        }
    }
    // If every kept buffer is in use and the list already has four, this one is made for a single
    // picture and is freed with its last user.
    if (!copy) {
        copy = std::make_shared<std::vector<std::uint8_t>>();
        if (copies_.size() < kept)
            copies_.push_back(copy);
    }
    // A recycled buffer already has room for a picture of the same size, so assign() copies
    // without allocating.
    copy->assign(frame.begin(), frame.end());
    push_picture(std::move(copy), std::chrono::steady_clock::now());
}

void StreamSession::push_picture(SharedI420 picture, std::chrono::steady_clock::time_point at) {
    if (!shared_ || !frames_ || !picture)
        return;
    if (!frames_->try_send(StreamFrame{std::move(picture), at}))
        shared_->frames_dropped.fetch_add(1);
}

std::vector<DestinationStatus> StreamSession::destinations() const {
    if (!shared_)
        return {};
    std::lock_guard lock(shared_->destinations.mutex);
    return shared_->destinations.list;
}

std::optional<std::string> StreamSession::status_text() const {
    if (!shared_)
        return std::nullopt;
    std::lock_guard lock(shared_->status_text.mutex);
    return shared_->status_text.value;
}

std::optional<std::string> StreamSession::last_error() const {
    if (!shared_)
        return std::nullopt;
    std::lock_guard lock(shared_->last_error.mutex);
    return shared_->last_error.value;
}

// A session without shared state counts as ended, so this is true after stop(). Otherwise either a
// status text or an ended state in every destination is enough; a destination that is retrying
// keeps the session going.
bool StreamSession::all_ended() const {
    if (!shared_)
        return true;
    if (status_text())
        return true;
    auto list = destinations();
    // The loop below would find nothing against an empty list and report it as ended.
    if (list.empty())
        return false;
    for (const auto& d : list)
        if (!is_ended(d.state))
            return false;
    return true;
}

// Dropping frames_ closes the session's end of the encoder's channel. The threads hold their own
// references to the shared state, so letting go of it here does not take it from them. A second
// call changes nothing.
void StreamSession::stop() {
    // Every thread is asked first, so that they all wind down together.
    for (std::jthread& t : threads_)
        t.request_stop();
    frames_.reset();
    shared_.reset();
}

// The swap happens under the lock and the old session is ended after it is released, so the render
// thread does not wait for that. Passing an empty optional just clears the slot.
void StreamSlot::put(std::optional<StreamSession> session) {
    std::optional<StreamSession> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(session_);
        session_ = std::move(session);
    }
    if (old)
        stream::join_in_background(std::move(*old), reaper_);
}

bool StreamSlot::end() {
    // take() locks the mutex itself, and it is not recursive, so end() must not hold it here.
    std::optional<StreamSession> session = take();
    if (!session)
        return false;
    stream::join_in_background(std::move(*session), reaper_);
    return true;
}

std::optional<StreamSession> StreamSlot::take() {
    std::lock_guard lock(mutex_);
    auto s = std::move(session_);
    // Moving from an optional leaves it engaged with an emptied session; without the reset
    // active() would still say true.
    session_.reset();
    return s;
}

bool StreamSlot::active() const {
    std::lock_guard lock(mutex_);
    return session_.has_value();
}

// The lock is held through the copy, so the session cannot be taken out and destroyed in the
// middle of a push.
void StreamSlot::push_frame(std::span<const std::uint8_t> frame) {
    std::lock_guard lock(mutex_);
    if (session_)
        session_->push_frame(frame);
}

void StreamSlot::take(const OutputFrame& frame) {
    std::lock_guard lock(mutex_);
    // Passes on the frame's own time, whereas push_frame() stamps the picture with the moment of
    // the call.
    if (session_)
        session_->push_picture(frame.i420, frame.at);
}

} // namespace zevo
