// The command sequence from the handshake to a published stream, the waits
// for the server's answers, and what the connection answers on its own.
#include "zevo-app/stream/rtmp.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace zevo::rtmp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t type_set_chunk_size = 1;
constexpr std::uint8_t type_ack = 3;
constexpr std::uint8_t type_user_control = 4;
constexpr std::uint8_t type_data = 18;
constexpr std::uint8_t type_command = 20;

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Answers pings and acknowledges received bytes once the server's window is
// reached; a server that gets neither may stop the stream.
std::expected<void, IoError> answer_control(ByteStream& stream, ChunkReader& reader, const RtmpMessage& msg) {
    // A user control message opens with a two-byte event number. Event 6 is a ping, whose four
    // bytes of data event 7 carries back unchanged.
    if (msg.type_id == type_user_control && msg.payload.size() >= 6 && msg.payload[0] == 0 &&
        msg.payload[1] == 6) {
        std::vector<std::uint8_t> pong{0x00, 0x07};
        pong.insert(pong.end(), msg.payload.begin() + 2, msg.payload.begin() + 6);
        if (auto r = write_message(stream, out_chunk_size, 2, type_user_control, 0, 0, pong); !r)
            return r;
    }
    // With a window of 2500000 nothing is sent until that many bytes have come in since the last
    // report. The acknowledgement carries the running total, not the difference, cut to the 32
    // bits of its field.
    if (reader.ack_window > 0 && reader.bytes_received - reader.bytes_acknowledged >= reader.ack_window) {
        std::vector<std::uint8_t> ack;
        put_be32(ack, static_cast<std::uint32_t>(reader.bytes_received));
        reader.bytes_acknowledged = reader.bytes_received;
        if (auto r = write_message(stream, out_chunk_size, 2, type_ack, 0, 0, ack); !r)
            return r;
    }
    return {};
}

// Writes without flushing, so that callers can send several commands and flush once. msid is 0 for
// commands on the connection itself; publish uses the id that createStream returned.
std::expected<void, IoError> send_command(ByteStream& stream, std::uint32_t csid, std::uint32_t msid,
                                          const std::vector<Amf0Value>& values) {
    auto payload = amf::encode_command(values);
    return write_message(stream, out_chunk_size, csid, type_command, msid, 0, payload);
}

// Code and description of a status object.
std::pair<std::string, std::optional<std::string>> status_of(const Amf0Object& obj, std::string fallback) {
    std::string code = std::move(fallback);
    std::optional<std::string> description;
    // A code or description that isn't a string is passed over, so the fallback stands and the
    // description stays empty.
    if (auto c = amf::find(obj, "code"); c && c->string())
        code = *c->string();
    if (auto d = amf::find(obj, "description"); d && d->string())
        description = *d->string();
    return {code, description};
}

// Reads the next command within the overall deadline; other messages are
// answered where needed and skipped.
std::expected<std::vector<Amf0Value>, ConnectError> next_command(ByteStream& stream, ChunkReader& reader,
                                                                 Clock::time_point deadline) {
    for (;;) {
        // Tested before each message, so a server that sends pings but no command still runs into
        // the limit. A silent server ends the wait through the stream's own time-out inside
        // read_message.
        if (Clock::now() >= deadline)
            return std::unexpected(ConnectError::failed("the server stopped answering"));
        auto msg = read_message(reader, stream);
        if (!msg)
            return std::unexpected(ConnectError::from_io(msg.error()));
        // Done before the type is looked at, because an acknowledgement can fall due on a message
        // of any type, commands included.
        if (auto r = answer_control(stream, reader, *msg); !r)
            return std::unexpected(ConnectError::from_io(r.error()));
        if (msg->type_id != type_command)
            continue;
        auto values = amf::decode_command(msg->payload);
        if (!values)
            return std::unexpected(ConnectError::failed(values.error().text));
        return std::move(*values);
    }
}

// A xorshift generator for the filler bytes of the handshake. x must not be 0, because it would
// then stay 0 and so would the output.
struct Handshake {
    std::uint64_t x;
    std::uint8_t next() {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<std::uint8_t>(x >> 24);
    }
};

// Sends C0 and C1 together, waits for S0, S1 and S2, then sends S1 back as C2. The chunk stream
// starts right behind these, so no message may be written or read until this has returned.
std::expected<void, ConnectError> handshake(ByteStream& stream) {
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    // Setting the lowest bit rules out a seed of 0; a clock at or before the epoch gets a fixed
    // seed instead.
    Handshake gen{ns > 0 ? static_cast<std::uint64_t>(ns) | 1 : 0x9E3779B97F4A7C15ull};
    // One version byte and the 1536 bytes of C1. The first eight bytes of C1, a time and a zero
    // field, stay 0, so the filler starts at index 1 + 8 = 9.
    std::vector<std::uint8_t> c0c1(1537, 0);
    c0c1[0] = 3;
    for (std::size_t i = 9; i < c0c1.size(); ++i)
        c0c1[i] = gen.next();
    if (auto r = stream.write_all(c0c1); !r)
        return std::unexpected(ConnectError::from_io(r.error()));
    if (auto r = stream.flush(); !r)
        return std::unexpected(ConnectError::from_io(r.error()));
    // 1 + 1536 + 1536 bytes. The buffer has exactly this length so that no read takes bytes from
    // behind S2, which belong to the chunk stream and would never reach the ChunkReader.
    std::vector<std::uint8_t> s(3073);
    for (std::size_t got = 0; got < s.size();) {
        auto n = stream.read_some(std::span(s).subspan(got));
        if (!n)
            return std::unexpected(ConnectError::from_io(n.error()));
        got += *n;
    }
    if (s[0] != 3)
        return std::unexpected(ConnectError::failed("that address did not answer like an RTMP server"));
    if (auto r = stream.write_all(std::span(s).subspan(1, 1536)); !r)
        return std::unexpected(ConnectError::from_io(r.error()));
    if (auto r = stream.flush(); !r)
        return std::unexpected(ConnectError::from_io(r.error()));
    return {};
}

} // namespace

// Goes through the server's commands until one answers transaction_id. Answers to other
// transactions are skipped, so an _error for releaseStream (2) or FCPublish (3) doesn't end the
// wait for createStream (4). An onStatus with an error code does end it, whatever its transaction
// number.
std::expected<std::vector<Amf0Value>, ConnectError> await_result(ByteStream& stream, ChunkReader& reader,
                                                                 double transaction_id,
                                                                 std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        auto values = next_command(stream, reader, deadline);
        if (!values)
            return std::unexpected(values.error());
        const auto& v = *values;
        const std::string* name = v.size() > 0 ? v[0].string() : nullptr;
        const double* txn = v.size() > 1 ? v[1].number() : nullptr;
        if (!name)
            continue;
        if (*name == "_result" && txn && *txn == transaction_id)
            return std::move(*values);
        if (*name == "_error" && txn && *txn == transaction_id) {
            // The first object that has a code supplies the wording, wherever it stands among the
            // values. Without one the command still counts as refused, under the plain code
            // "error".
            for (const auto& value : v)
                if (auto obj = value.object(); obj && amf::find(*obj, "code")) {
                    auto [code, description] = status_of(*obj, "error");
                    return std::unexpected(ConnectError::refused(describe_error(code, description)));
                }
            return std::unexpected(ConnectError::refused(describe_error("error", std::nullopt)));
        }
        if (*name == "onStatus" && v.size() >= 4)
            if (auto obj = v[3].object()) {
                auto c = amf::find(*obj, "code");
                if (c && c->string() && is_error_status(*c->string())) {
                    auto [code, description] = status_of(*obj, "");
                    return std::unexpected(ConnectError::refused(describe_error(code, description)));
                }
            }
    }
}

// Success arrives as an onStatus, not as a _result. Its status object is the fourth value, after
// the name, the transaction number and one more value. A status that is neither the start nor an
// error is passed over and the wait goes on.
std::expected<void, ConnectError> await_publish_start(ByteStream& stream, ChunkReader& reader,
                                                      std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        auto values = next_command(stream, reader, deadline);
        if (!values)
            return std::unexpected(values.error());
        const auto& v = *values;
        if (v.size() < 4 || !v[0].string() || *v[0].string() != "onStatus" || !v[3].object())
            continue;
        const auto& obj = *v[3].object();
        auto [code, description] = status_of(obj, "");
        if (code.starts_with("NetStream.Publish.Start"))
            return {};
        // A failure may be marked by its level alone, under a code that is_error_status doesn't
        // count as an error.
        auto level = amf::find(obj, "level");
        bool error_level = level && level->string() && *level->string() == "error";
        if (is_error_status(code) || error_level)
            return std::unexpected(ConnectError::refused(describe_error(code, description)));
    }
}

// Each stage relies on the one before: handshake, chunk size, connect, createStream, publish.
// After every batch the code flushes before it waits, since the server can't answer what hasn't
// left. A failure at any point destroys conn, and the connection with it.
std::expected<RtmpConn, ConnectError> connect(std::string_view address, std::string_view key,
                                              const Timeouts& timeouts, std::stop_token stop) {
    auto url = parse_url(address);
    if (!url)
        return std::unexpected(ConnectError::refused(url.error()));
    auto opened = open_stream(*url, timeouts, stop);
    if (!opened)
        return std::unexpected(opened.error());
    RtmpConn conn;
    conn.stream = std::move(*opened);
    // s refers to the object on the heap, so it stays valid while conn moves into the result and
    // the callback below is still registered. On an early return the callback, declared after
    // conn, is removed before the stream is destroyed.
    ByteStream& s = *conn.stream;
    // The stream outlives this function's waits: it goes out with the result.
    std::stop_callback hang_up(stop, [&s] { s.hang_up(); });
    // If the stop came before the callback was registered, the callback ran at once, and the
    // handshake now fails on a connection that has been shut down.
    if (auto r = handshake(s); !r)
        return std::unexpected(r.error());

    auto io = [](std::expected<void, IoError> r) -> std::expected<void, ConnectError> {
        if (!r)
            return std::unexpected(ConnectError::from_io(r.error()));
        return {};
    };
    std::vector<std::uint8_t> size;
    put_be32(size, out_chunk_size);
    // Framed with 128, the size both sides start from. It must come before the first command:
    // everything after it is cut at out_chunk_size, and a server still counting in 128 would
    // misread longer commands.
    if (auto r = io(write_message(s, 128, 2, type_set_chunk_size, 0, 0, size)); !r)
        return std::unexpected(r.error());

    const std::string k(key);
    Amf0Object props{{"app", amf::string_value(url->app)},
                     {"type", amf::string_value("nonprivate")},
                     {"flashVer", amf::string_value("FMLE/3.0 (compatible; Zevo Studio)")},
                     {"tcUrl", amf::string_value(url->tc_url)}};
    if (auto r =
            io(send_command(s, 3, 0, {amf::string_value("connect"), amf::number(1), amf::object(props)}));
        !r)
        return std::unexpected(r.error());
    if (auto r = io(s.flush()); !r)
        return std::unexpected(r.error());
    // Nothing about the stream is sent until the server has accepted the connect command, which is
    // transaction 1.
    if (auto r = await_result(s, conn.reader, 1, timeouts.answer); !r)
        return std::unexpected(r.error());

    // Sent in one batch with createStream. Nobody waits for the answers to these two; the wait for
    // transaction 4 skips them.
    for (auto [name, txn] : {std::pair{"releaseStream", 2.0}, std::pair{"FCPublish", 3.0}})
        if (auto r = io(send_command(
                s, 3, 0, {amf::string_value(name), amf::number(txn), amf::null(), amf::string_value(k)}));
            !r)
            return std::unexpected(r.error());
    if (auto r = io(send_command(s, 3, 0, {amf::string_value("createStream"), amf::number(4), amf::null()}));
        !r)
        return std::unexpected(r.error());
    if (auto r = io(s.flush()); !r)
        return std::unexpected(r.error());
    auto created = await_result(s, conn.reader, 4, timeouts.answer);
    if (!created)
        return std::unexpected(created.error());
    double id = 0;
    // The last number wins: for the values "_result", 4, null, 1 the loop first takes the
    // transaction number 4, then the stream id 1.
    for (const auto& v : *created)
        if (auto n = v.number())
            id = *n;
    // Converting a double that the integer type can't hold is undefined behaviour, so NaN, values
    // up to 0 and values from 4294967295 upwards are settled without a cast.
    if (std::isnan(id) || id <= 0)
        conn.stream_id = 0;
    else
        conn.stream_id =
            id >= 4294967295.0 ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(id);

    // The first command to go out on the new message stream. The same id is used again by
    // send_metadata and, as a value, in deleteStream.
    if (auto r = io(send_command(s, 4, conn.stream_id,
                                 {amf::string_value("publish"), amf::number(0), amf::null(),
                                  amf::string_value(k), amf::string_value("live")}));
        !r)
        return std::unexpected(r.error());
    if (auto r = io(s.flush()); !r)
        return std::unexpected(r.error());
    if (auto r = await_publish_start(s, conn.reader, timeouts.answer); !r)
        return std::unexpected(r.error());
    return conn;
}

// Messages that need no answer are dropped, but parsing them still applies a new chunk size or
// window. A connection that the server has closed counts as readable, so its end surfaces here as
// the error of read_some.
std::expected<void, IoError> service_incoming(RtmpConn& conn) {
    std::vector<std::uint8_t> buf(16 * 1024);
    while (conn.stream->readable_now()) {
        auto n = conn.stream->read_some(buf);
        if (!n)
            return std::unexpected(n.error());
        conn.reader.pending.insert(conn.reader.pending.end(), buf.begin(),
                                   buf.begin() + static_cast<std::ptrdiff_t>(*n));
        conn.reader.bytes_received += *n;
        // One read can complete several messages. All are taken before the next read, so pending
        // keeps only an unfinished rest.
        for (;;) {
            auto msg = try_parse_message(conn.reader);
            if (!msg)
                return std::unexpected(msg.error());
            if (!*msg)
                break;
            if (auto r = answer_control(*conn.stream, conn.reader, **msg); !r)
                return r;
        }
    }
    return {};
}

std::expected<void, IoError> send_metadata(RtmpConn& conn, const Amf0Object& properties) {
    auto payload = amf::encode_command({amf::string_value("@setDataFrame"), amf::string_value("onMetaData")});
    // The array is appended to the same payload, so the message holds three values in a row: the
    // two strings and the properties.
    amf::encode_ecma_array(payload, properties);
    return write_message(*conn.stream, out_chunk_size, 4, type_data, conn.stream_id, 0, payload);
}

// Doesn't wait for answers to transactions 5 and 6. Without a stream, as after close(), it does
// nothing, and it leaves the connection open.
void unpublish(RtmpConn& conn, std::string_view key) {
    if (!conn.stream)
        return;
    auto& s = *conn.stream;
    (void)send_command(
        s, 3, 0, {amf::string_value("FCUnpublish"), amf::number(5), amf::null(), amf::string_value(key)});
    (void)send_command(s, 3, 0,
                       {amf::string_value("deleteStream"), amf::number(6), amf::null(),
                        amf::number(static_cast<double>(conn.stream_id))});
    (void)s.flush();
}

// The goodbye needs the stream, so it goes first. Afterwards conn.stream is null and a second call
// does nothing; no other thread may still use the old stream by then.
void close(RtmpConn& conn, std::string_view key) {
    unpublish(conn, key);
    conn.stream.reset();
}

} // namespace zevo::rtmp
