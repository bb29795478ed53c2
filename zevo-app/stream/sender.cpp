// One destination's sender thread: connects with growing pauses, announces
// the stream, then forwards the encoder's packets while it keeps answering the
// server.
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "zevo-app/stream/flv.hpp"
#include "zevo-app/stream/rtmp.hpp"
#include "zevo-app/stream/session.hpp"
#include "zevo-core/log.hpp"

namespace zevo::rtmp {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A connection that stayed up this long earns the short pause after a drop;
// one that drops sooner keeps growing the back-off.
constexpr auto stable_after = 30s;

// Next pause in seconds after a failed attempt: starting from 2 the pauses run 2, 4, 8, 15 and
// then stay at 15.
int grown(int backoff) {
    return backoff < 8 ? backoff * 2 : 15;
}

Amf0Object metadata(StreamQuality quality) {
    // Any quality other than Hd720 is announced as 1920x1080 at 6000, so a new quality value needs
    // its own case here.
    const bool hd1080 = quality != StreamQuality::Hd720;
    return {{"width", amf::number(hd1080 ? 1920 : 1280)},
            {"height", amf::number(hd1080 ? 1080 : 720)},
            {"framerate", amf::number(30)},
            {"videocodecid", amf::number(7)},
            {"videodatarate", amf::number(hd1080 ? 6000 : 3500)},
            {"audiocodecid", amf::number(10)},
            {"audiodatarate", amf::number(128)},
            {"audiosamplerate", amf::number(48000)},
            {"audiosamplesize", amf::number(16)},
            {"stereo", amf::boolean(true)},
            {"encoder", amf::string_value("Zevo Studio")}};
}

// What one sender thread needs at hand: its stop token, its target, its slot in the shared
// destination list and its clock. Server traffic on an open connection goes through exchange() or
// goodbye(), so that a stop can break into it.
class Sender {
public:
    Sender(std::stop_token stop, StreamTarget target, std::shared_ptr<StreamShared> shared, std::size_t index,
           SenderClock clock)
        : stop_(std::move(stop)), target_(std::move(target)), shared_(std::move(shared)), index_(index),
          clock_(std::move(clock)) {}

    const std::stop_token& stop_token() const { return stop_; }
    bool stopping() const { return stop_.stop_requested(); }
    void set(DestinationState s) { DestinationStatus::set(*shared_, index_, std::move(s)); }
    // Stream keys never reach a log line or a text the user sees.
    std::string clean(std::string text) const { return redact(std::move(text), target_.key); }
    void log(std::string_view what) {
        log::write("stream", fmt::format("{}: {}", target_.name, clean(std::string(what))));
    }
    Clock::time_point now() const { return clock_.now ? clock_.now() : Clock::now(); }
    // A real sleep ends early at a stop.
    void sleep(Clock::duration d) const {
        if (clock_.sleep) {
            clock_.sleep(d);
            return;
        }
        // Nobody notifies this condition variable and the predicate stays false, so only the
        // elapsed time or the stop token ends the wait. The mutex is there because the wait needs
        // one.
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        woken.wait_for(lock, stop_, d, [] { return false; });
    }
    // One exchange with the server. A stop meanwhile hangs the connection
    // up, so that the exchange cannot wait on a server that does not answer.
    template <typename Exchange> auto exchange(RtmpConn& conn, Exchange run) const {
        ByteStream& stream = *conn.stream;
        // The callback runs on the thread that asks for the stop, or right here if the stop came
        // earlier. Its destructor waits for a call in progress, so the stream must stay in place
        // until run() has returned.
        std::stop_callback hang_up(stop_, [&stream] { stream.hang_up(); });
        return run();
    }
    // Unpublishes and closes. After a stop nothing waits: the server gets the
    // goodbye only if the connection takes it at once. The secure session's
    // own goodbye as it closes never waits.
    void goodbye(RtmpConn& conn) const {
        if (!conn.stream)
            return;
        // exchange() would be wrong after a stop: its callback would fire at once and hang up
        // before the unpublish could be written.
        if (stopping()) {
            conn.stream->stop_waiting();
            unpublish(conn, target_.key);
        } else {
            exchange(conn, [&] { unpublish(conn, target_.key); });
            conn.stream->stop_waiting();
        }
        conn.stream.reset();
    }
    // Sleeps in slices of at most 100 ms and looks at the stop between them, because a sleep
    // function supplied by the clock does not know the stop token. With 250 ms left the slices are
    // 100, 100 and 50.
    void pause(int seconds) {
        const auto end = now() + std::chrono::seconds(seconds);
        for (auto t = now(); !stopping() && t < end; t = now())
            sleep(std::min<Clock::duration>(100ms, end - t));
    }
    const StreamTarget& target() const { return target_; }
    StreamShared& shared() { return *shared_; }

private:
    std::stop_token stop_;
    StreamTarget target_;
    std::shared_ptr<StreamShared> shared_;
    std::size_t index_;
    SenderClock clock_;
};

std::expected<void, IoError> send(RtmpConn& conn, std::uint32_t csid, std::uint8_t type, std::uint32_t ts,
                                  std::span<const std::uint8_t> body) {
    return write_message(*conn.stream, out_chunk_size, csid, type, conn.stream_id, ts, body);
}

// Gives one of two fixed texts without any server or system wording, so the result needs no pass
// through clean().
std::string loss_reason(const IoError& e) {
    return e.kind == IoErrorKind::TimedOut || e.kind == IoErrorKind::WouldBlock ? "the upload stalled"
                                                                                : "the connection dropped";
}

} // namespace

void sender_thread(std::stop_token stop, ChannelReceiver<SharedPacket> queue,
                   std::shared_ptr<std::atomic<bool>> overflowed, StreamTarget target,
                   std::shared_ptr<StreamShared> shared, std::size_t index) {
    sender_thread_with_clock(std::move(stop), std::move(queue), std::move(overflowed), std::move(target),
                             std::move(shared), index, {});
}

// Each round of the loop is one connection: connect, wait for the parameter sets, send the
// headers, forward packets, then pause and start over. Only a stop, a refusal or a closed queue
// leaves the function, and each of these sets a final state first.
void sender_thread_with_clock(std::stop_token stop, ChannelReceiver<SharedPacket> queue,
                              std::shared_ptr<std::atomic<bool>> overflowed, StreamTarget target,
                              std::shared_ptr<StreamShared> shared, std::size_t index, SenderClock clock) {
    Sender s(std::move(stop), std::move(target), std::move(shared), index, std::move(clock));
    const auto& key = s.target().key;
    int backoff = 2;
    for (;;) {
        if (s.stopping()) {
            s.set(destination::Stopped{});
            return;
        }
        s.set(destination::Connecting{});
        auto connected = connect(s.target().url, key, {}, s.stop_token());
        // A stop can itself make connect() fail, so it is checked before the error is read;
        // otherwise the user would see a retry or a refusal.
        if (!connected && s.stopping()) {
            s.set(destination::Stopped{});
            return;
        }
        if (!connected) {
            // log() redacts its own text, but set() does not, so the key has to be removed before
            // the text reaches the destination's state.
            auto text = s.clean(connected.error().text);
            // A refusal is final: the thread ends and does not try again. Other failures are
            // retried without a limit on the number of attempts.
            if (connected.error().kind == ConnectError::Kind::Refused) {
                s.log(fmt::format("refused: {}", text));
                s.set(destination::Refused{text});
                return;
            }
            s.log(fmt::format("could not connect: {}", text));
            s.set(destination::Retrying{text});
            s.pause(backoff);
            backoff = grown(backoff);
            continue;
        }
        RtmpConn conn = std::move(*connected);

        // Wait for the encoder's first parameter sets, answering the server meanwhile.
        std::optional<std::pair<Bytes, Bytes>> sets;
        std::optional<IoError> start_error;
        while (!s.stopping()) {
            {
                // The sets are copied under the lock, and the lock is gone before any network
                // traffic, so a slow server cannot hold up whoever writes them.
                std::lock_guard lock(s.shared().parameter_sets.mutex);
                sets = s.shared().parameter_sets.value;
            }
            if (sets)
                break;
            if (auto r = s.exchange(conn, [&] { return service_incoming(conn); }); !r) {
                start_error = r.error();
                break;
            }
            s.sleep(50ms);
        }
        if (s.stopping() || (!sets && !start_error)) {
            s.goodbye(conn);
            s.set(destination::Stopped{});
            return;
        }
        if (!start_error) {
            auto meta = metadata(s.shared().quality);
            auto avc = flv::avc_sequence_header(sets->first, sets->second);
            auto aac = flv::aac_sequence_header();
            // The order matters to a player: the metadata and both codec headers come before any
            // media, at timestamp 0. Each step runs only if the one before it was sent.
            std::expected<void, IoError> r = s.exchange(conn, [&] {
                std::expected<void, IoError> sent = send_metadata(conn, meta);
                if (sent)
                    sent = send(conn, 6, 9, 0, avc);
                if (sent)
                    sent = send(conn, 5, 8, 0, aac);
                return sent;
            });
            if (!r)
                start_error = r.error();
        }
        // Checked before start_error, since a stop hangs up the connection and thereby produces an
        // error of its own.
        if (s.stopping()) {
            s.goodbye(conn);
            s.set(destination::Stopped{});
            return;
        }
        if (start_error) {
            auto text = s.clean(start_error->text);
            s.log(fmt::format("lost the connection while starting: {}", text));
            s.set(destination::Retrying{text});
            conn.stream.reset();
            s.pause(backoff);
            // Reaching the server does not reset the back-off; only a connection that was live for
            // long enough does, further down.
            backoff = grown(backoff);
            continue;
        }

        s.log("live");
        s.set(destination::Live{});
        const auto live_since = s.now();
        // Packets that queued up while connecting are old by now. Dropping them starts the stream
        // at the present, and wait_for_key then holds video back until a picture that decodes by
        // itself.
        queue.discard_waiting();
        bool wait_for_key = true;
        bool nothing_sent = true;
        std::optional<std::uint32_t> base;
        std::optional<std::string> reason;
        while (!s.stopping() && !reason) {
            if (auto r = s.exchange(conn, [&] { return service_incoming(conn); }); !r) {
                reason = loss_reason(r.error());
                break;
            }
            std::optional<SharedPacket> item;
            // The wait is limited so that an idle encoder does not keep the loop from reading the
            // server's messages, which happens at the top of each round.
            auto got = queue.receive_for(200ms, item);
            // The encoder has gone. No reason is set, so the code after the loop says goodbye and
            // reports Stopped, not a loss.
            if (got == Received::Closed)
                break;
            if (got == Received::Empty)
                continue;
            const FlvPacket& p = **item;
            // Reads and clears the mark that broadcast_packet() leaves when this queue did not
            // take a packet. A mark left from the connecting phase does no harm, as wait_for_key
            // is still true then.
            const bool lagged = overflowed->exchange(false);
            const bool is_video = p.kind == FlvPacket::Kind::Video;
            if (is_video) {
                // After a gap, pictures that build on a missing one would decode wrongly, so video
                // is skipped up to the next keyframe. A keyframe is sent even if it is the packet
                // that found the mark.
                if ((lagged || wait_for_key) && !p.keyframe) {
                    wait_for_key = true;
                    continue;
                }
            } else {
                // The exchange above has already cleared the mark, so an audio packet must pass it
                // on to the next video packet. The audio itself still goes out.
                if (lagged)
                    wait_for_key = true;
                // Audio waits for the first keyframe, so that keyframe sets the base and the
                // connection's media starts at time 0.
                if (nothing_sent)
                    continue;
            }
            if (!base)
                base = p.timestamp;
            // With a base of 5000, a packet at 5040 goes out as 40. An audio packet at 4990 goes
            // out as 0, where the unsigned difference would wrap to a huge time.
            const std::uint32_t ts = p.timestamp >= *base ? p.timestamp - *base : 0;
            auto r =
                s.exchange(conn, [&] { return send(conn, is_video ? 6 : 5, is_video ? 9 : 8, ts, p.body); });
            if (!r) {
                reason = loss_reason(r.error());
                break;
            }
            // Counts packet bodies without RTMP framing, added up over all destinations.
            s.shared().bytes_sent.fetch_add(p.body.size());
            nothing_sent = false;
            if (is_video)
                wait_for_key = false;
        }
        // A failure that a stop caused is no loss.
        if (!reason || s.stopping()) {
            s.goodbye(conn);
            s.set(destination::Stopped{});
            return;
        }
        s.log(fmt::format("lost: {}", *reason));
        s.set(destination::Retrying{*reason});
        conn.stream.reset();
        // A long-lived connection starts the back-off afresh: it pauses 2 seconds and leaves 4 for
        // the next failure, even if the pauses had grown to 15. A shorter one goes on from where
        // it was.
        if (s.now() - live_since >= stable_after) {
            s.pause(2);
            backoff = 4;
        } else {
            s.pause(backoff);
            backoff = grown(backoff);
        }
    }
}

} // namespace zevo::rtmp
