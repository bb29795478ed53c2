// The publishing side of RTMP over TCP or TLS: reading a server address, the
// handshake, the chunk stream in both directions, the command sequence that
// ends in a published stream, metadata, and the wording of failures.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zevo-app/stream/amf.hpp"
#include "zevo-app/stream/io_error.hpp"
#include "zevo-base/result.hpp"

namespace zevo {

struct RtmpUrl {
    std::string host;
    std::string app;
    std::string tc_url;
    std::uint16_t port = 0;
    bool tls = false;
};

// A duplex byte stream: the TCP socket itself or a TLS session over it.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads at least one byte (blocking up to the stream's time-out).
    virtual std::expected<std::size_t, IoError> read_some(std::span<std::uint8_t> out) = 0;
    virtual std::expected<void, IoError> write_all(std::span<const std::uint8_t> data) = 0;
    virtual std::expected<void, IoError> flush() = 0;
    // True when a read would not block (bytes buffered or arrived).
    virtual bool readable_now() = 0;
    // Shuts the connection down both ways, so that a read or write blocked
    // in another thread returns at once. Safe from any thread while the
    // stream exists.
    virtual void hang_up() {}
    // From now on a read or write that would wait fails instead: the goodbye
    // after a stop goes out if the connection takes it at once, or not at all.
    virtual void stop_waiting() {}
};

struct RtmpMessage {
    std::uint8_t type_id = 0;
    std::uint32_t timestamp = 0;
    std::uint32_t stream_id = 0;
    std::vector<std::uint8_t> payload;
};

struct ChunkStreamState {
    std::vector<std::uint8_t> payload;
    std::uint64_t length = 0;
    std::uint32_t timestamp = 0;
    std::uint8_t type_id = 0;
    std::uint32_t stream_id = 0;
    bool extended = false;
};

// Receive state of one connection. It stays alive for the whole connection so
// that the sender keeps reading what the server sends while it publishes.
struct ChunkReader {
    std::uint32_t chunk_size = 128;
    std::unordered_map<std::uint32_t, ChunkStreamState> streams;
    std::vector<std::uint8_t> pending; // received bytes not yet parsed
    std::uint64_t bytes_received = 0;
    std::uint64_t bytes_acknowledged = 0;
    std::uint32_t ack_window = 0; // 0 until the server sets one
};

struct ConnectError {
    enum class Kind { Refused, Failed };
    Kind kind = Kind::Failed;
    std::string text;

    static ConnectError refused(std::string t) { return {Kind::Refused, std::move(t)}; }
    static ConnectError failed(std::string t) { return {Kind::Failed, std::move(t)}; }
    static ConnectError from_io(const IoError& e);
};

struct RtmpConn {
    std::unique_ptr<ByteStream> stream;
    std::uint32_t stream_id = 0;
    ChunkReader reader;
};

namespace rtmp {

inline constexpr std::uint32_t out_chunk_size = 4096;
inline constexpr std::uint64_t max_message_size = 64ull << 20;
// Bounds on what a server can make us hold: chunk streams in flight and the
// bytes gathered over all of them.
inline constexpr std::size_t max_chunk_streams = 64;
inline constexpr std::uint64_t max_buffered = 16ull << 20;

struct Timeouts {
    std::chrono::milliseconds connect{8000};
    std::chrono::milliseconds io{10000};
    // Overall limit of each wait for a server answer, however chatty the server.
    std::chrono::milliseconds answer{10000};
};

Result<RtmpUrl> parse_url(std::string_view address);
// A stop while connecting hangs the connection up, so that no wait for the
// server outlasts it (the name lookup excepted, which the system bounds).
std::expected<RtmpConn, ConnectError> connect(std::string_view address, std::string_view key,
                                              const Timeouts& timeouts = {}, std::stop_token stop = {});

std::vector<std::uint8_t> frame_message(std::uint32_t chunk_size, std::uint32_t chunk_stream_id,
                                        std::uint8_t type_id, std::uint32_t stream_id,
                                        std::uint32_t timestamp, std::span<const std::uint8_t> payload);
std::expected<void, IoError> write_message(ByteStream& stream, std::uint32_t chunk_size,
                                           std::uint32_t chunk_stream_id, std::uint8_t type_id,
                                           std::uint32_t stream_id, std::uint32_t timestamp,
                                           std::span<const std::uint8_t> payload);

// Parses one complete message from reader.pending if it holds one; consumes
// nothing of an incomplete chunk.
std::expected<std::optional<RtmpMessage>, IoError> try_parse_message(ChunkReader& reader);
std::expected<RtmpMessage, IoError> read_message(ChunkReader& reader, ByteStream& stream);

std::expected<std::vector<Amf0Value>, ConnectError>
await_result(ByteStream& stream, ChunkReader& reader, double transaction_id,
             std::chrono::milliseconds limit = std::chrono::milliseconds{10000});
std::expected<void, ConnectError>
await_publish_start(ByteStream& stream, ChunkReader& reader,
                    std::chrono::milliseconds limit = std::chrono::milliseconds{10000});

// Reads whatever the server has sent without waiting and answers what needs
// an answer (acknowledgements, pings).
std::expected<void, IoError> service_incoming(RtmpConn& conn);

std::expected<void, IoError> send_metadata(RtmpConn& conn, const Amf0Object& properties);
// Sends the end of the stream (its failures are ignored); close() also drops
// the connection.
void unpublish(RtmpConn& conn, std::string_view key);
void close(RtmpConn& conn, std::string_view key);

std::string describe_error(std::string_view code, const std::optional<std::string>& description);
bool is_error_status(std::string_view code);

// The text with every occurrence of the key replaced, for logs and messages.
std::string redact(std::string text, std::string_view key);

// Transport (rtmp_transport.cpp).
std::expected<std::unique_ptr<ByteStream>, ConnectError> open_stream(const RtmpUrl& url, const Timeouts& t,
                                                                     std::stop_token stop = {});

} // namespace rtmp
} // namespace zevo
