// One live stream to one or more RTMP/RTMPS destinations: the state shared by
// its encoder thread and one sender thread per destination, the handle the
// application keeps (which owns those threads), and the slot the render
// thread hands frames through.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "zevo-app/compositor/stream_output.hpp"
#include "zevo-base/result.hpp"
#include "zevo-base/sync/channel.hpp"
#include "zevo-core/config/streaming.hpp"

namespace zevo {

namespace threads {
class Reaper;
}

struct StreamTarget {
    std::string name;
    std::string url;
    std::string key;
};

namespace destination {
struct Connecting {
    bool operator==(const Connecting&) const = default;
};
struct Live {
    bool operator==(const Live&) const = default;
};
struct Retrying {
    std::string text;
    bool operator==(const Retrying&) const = default;
};
struct Refused {
    std::string text;
    bool operator==(const Refused&) const = default;
};
struct Stopped {
    bool operator==(const Stopped&) const = default;
};
} // namespace destination

// In this order: the states from Refused on count as ended.
using DestinationState = std::variant<destination::Connecting, destination::Live, destination::Retrying,
                                      destination::Refused, destination::Stopped>;

bool is_ended(const DestinationState& state);
// The untranslated row text of the streaming window.
std::string display_text(const DestinationState& state);

struct StreamShared;

struct DestinationStatus {
    DestinationState state;
    std::string name;

    static void set(StreamShared& shared, std::size_t index, DestinationState state);
};

struct FlvPacket {
    enum class Kind : std::uint8_t { Audio = 0, Video = 1 };
    std::vector<std::uint8_t> body;
    std::uint32_t timestamp = 0;
    Kind kind = Kind::Audio;
    bool keyframe = false;
};

using SharedPacket = std::shared_ptr<const FlvPacket>;

struct StreamShared {
    std::chrono::steady_clock::time_point started;
    struct {
        std::mutex mutex;
        std::vector<DestinationStatus> list;
    } destinations;
    struct {
        std::mutex mutex;
        std::optional<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> value;
    } parameter_sets;
    struct {
        std::mutex mutex;
        std::optional<std::string> value;
    } status_text, last_error;
    std::atomic<std::uint64_t> bytes_sent{0};
    std::atomic<std::uint64_t> frames_dropped{0};
    StreamQuality quality = StreamQuality::Hd1080;
};

struct DestinationLink {
    ChannelSender<SharedPacket> packets;
    std::shared_ptr<std::atomic<bool>> overflowed;
};

struct StreamFrame {
    SharedI420 picture; // never written again while the frame is kept
    std::chrono::steady_clock::time_point at;
};

class StreamSession;

namespace stream {
// Asks the session's threads to end and hands them to `reaper`, which joins
// them on threads of its own: the caller never waits, not even for a sender
// stuck where a stop cannot reach it (a name lookup).
void join_in_background(StreamSession session, threads::Reaper& reaper);
} // namespace stream

// Owns the session's threads. Destroying it stops them and waits for them,
// which takes at most the step each one is in: a blocked exchange with a
// server is cut short, and pauses end at once. A name lookup is not cut
// short, so the UI thread ends sessions through stream::join_in_background.
class StreamSession {
public:
    StreamSession(ChannelSender<StreamFrame> frames, std::vector<std::jthread> threads,
                  std::shared_ptr<StreamShared> shared);
    StreamSession(StreamSession&&) noexcept = default;
    StreamSession& operator=(StreamSession&&) noexcept;
    ~StreamSession();

    // One full 1920x1080 I420 picture, copied into a buffer of the
    // session's own; never blocks.
    void push_frame(std::span<const std::uint8_t> frame);
    // The same without a copy: the encoder keeps the picture while it waits.
    void push_picture(SharedI420 picture, std::chrono::steady_clock::time_point at);
    std::vector<DestinationStatus> destinations() const;
    std::optional<std::string> status_text() const;
    std::optional<std::string> last_error() const;
    bool all_ended() const;
    // Asks the threads to end and returns without waiting for them; the
    // destructor joins them.
    void stop();

    // For display: time on air, upload and dropped frames. Null after stop().
    const std::shared_ptr<StreamShared>& shared() const { return shared_; }

private:
    friend void stream::join_in_background(StreamSession session, threads::Reaper& reaper);

    std::optional<ChannelSender<StreamFrame>> frames_;
    // The copies push_frame made, written again once the encoder let them go.
    std::vector<std::shared_ptr<std::vector<std::uint8_t>>> copies_;
    std::vector<std::jthread> threads_;
    std::shared_ptr<StreamShared> shared_;
};

// The application's stream slot, the compositor's stream output: the UI
// thread puts the session in and takes it out, the render thread hands
// frames to whatever session is there. A session the slot ends is joined by
// `reaper`, which must outlive every call of put() and end().
class StreamSlot final : public StreamOutput {
public:
    explicit StreamSlot(threads::Reaper& reaper) : reaper_(reaper) {}
    // A session already in the slot is ended in the background.
    void put(std::optional<StreamSession> session);
    // Takes the session out and ends it in the background; false when there
    // was none.
    bool end();
    std::optional<StreamSession> take();
    bool active() const override;
    void push_frame(std::span<const std::uint8_t> frame) override;
    // Hands the tick's own I420 buffer on, without a copy.
    void take(const OutputFrame& frame) override;
    template <typename F> auto with(F&& f) {
        std::lock_guard lock(mutex_);
        return f(session_);
    }

private:
    threads::Reaper& reaper_;
    mutable std::mutex mutex_;
    std::optional<StreamSession> session_;
};

namespace stream {

inline constexpr std::size_t frame_bytes = 1920 * 1080 * 3 / 2;

Result<StreamSession> start(const std::vector<StreamTarget>& targets, StreamQuality quality, bool microphone,
                            bool desktop);

void log_stopped(StreamShared& shared, std::string_view error);
void broadcast_packet(std::vector<DestinationLink>& links, FlvPacket packet);

// Encodes until `stop` is asked for or every frame sender has gone.
void encoder_thread(std::stop_token stop, ChannelReceiver<StreamFrame> frames,
                    std::shared_ptr<StreamShared> shared, std::vector<DestinationLink> links, bool microphone,
                    bool desktop);

} // namespace stream

namespace rtmp {
// The sender's sense of time for its pauses and waits. Empty members mean the
// steady clock and real sleeps; tests put a clock of their own in.
struct SenderClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::steady_clock::duration)> sleep;
};

// Streams to one destination until `stop` is asked for or the encoder has
// gone. A stop cuts short whatever exchange with the server is under way; a
// live stream is still unpublished, without waiting for the server to take it.
void sender_thread(std::stop_token stop, ChannelReceiver<SharedPacket> queue,
                   std::shared_ptr<std::atomic<bool>> overflowed, StreamTarget target,
                   std::shared_ptr<StreamShared> shared, std::size_t index);
void sender_thread_with_clock(std::stop_token stop, ChannelReceiver<SharedPacket> queue,
                              std::shared_ptr<std::atomic<bool>> overflowed, StreamTarget target,
                              std::shared_ptr<StreamShared> shared, std::size_t index, SenderClock clock);
} // namespace rtmp

} // namespace zevo
