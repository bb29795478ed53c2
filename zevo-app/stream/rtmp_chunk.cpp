// The chunk stream: framing outgoing messages and gathering incoming ones.
#include "zevo-app/stream/rtmp.hpp"

#include <algorithm>

namespace zevo::rtmp {
namespace {

// Appends the low bytes of v, highest first. With bytes = 3 a v of 4096 becomes 00 10 00.
void put_be(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads what put_be writes. It checks no bounds, so the caller must have made sure that all the
// bytes are there.
std::uint32_t be_at(const std::vector<std::uint8_t>& d, std::size_t pos, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | d[pos + static_cast<std::size_t>(i)];
    return v;
}

IoError too_large() {
    return IoError{IoErrorKind::InvalidData, "message too large"};
}

} // namespace

// Builds one message as chunks: a 12-byte header with the first piece, then a one-byte header
// before each further one. A payload of 10000 bytes at chunk_size 4096 is cut into 4096, 4096 and
// 1808 and takes 12 + 10000 + 2 bytes, as long as the timestamp needs no extension.
std::vector<std::uint8_t> frame_message(std::uint32_t chunk_size, std::uint32_t chunk_stream_id,
                                        std::uint8_t type_id, std::uint32_t stream_id,
                                        std::uint32_t timestamp, std::span<const std::uint8_t> payload) {
    // A chunk size of 0 would divide by zero below and keep the loop from advancing.
    chunk_size = std::max<std::uint32_t>(chunk_size, 1);
    // The 3-byte field holds times up to 0xFFFFFE; 0xFFFFFF in it is the mark that four more bytes
    // carry the real value.
    const bool extended = timestamp >= 0xFFFFFF;
    const auto basic = static_cast<std::uint8_t>(chunk_stream_id & 0x3F);
    std::vector<std::uint8_t> out;
    out.reserve(payload.size() + 16 + (payload.size() / chunk_size + 1) * 5);
    out.push_back(basic);
    put_be(out, extended ? 0xFFFFFF : timestamp, 3);
    put_be(out, payload.size(), 3);
    out.push_back(type_id);
    // The message stream id is the one little-endian number in the header.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(stream_id >> (8 * i)));
    if (extended)
        put_be(out, timestamp, 4);
    for (std::size_t pos = 0; pos < payload.size(); pos += chunk_size) {
        if (pos > 0) {
            // Format 3 says that the header is as before. An extended timestamp is repeated all
            // the same, and try_parse_message expects this of the server too.
            out.push_back(static_cast<std::uint8_t>(0xC0 | basic));
            if (extended)
                put_be(out, timestamp, 4);
        }
        auto n = std::min<std::size_t>(chunk_size, payload.size() - pos);
        out.insert(out.end(), payload.begin() + static_cast<std::ptrdiff_t>(pos),
                   payload.begin() + static_cast<std::ptrdiff_t>(pos + n));
    }
    return out;
}

std::expected<void, IoError> write_message(ByteStream& stream, std::uint32_t chunk_size,
                                           std::uint32_t chunk_stream_id, std::uint8_t type_id,
                                           std::uint32_t stream_id, std::uint32_t timestamp,
                                           std::span<const std::uint8_t> payload) {
    auto bytes = frame_message(chunk_size, chunk_stream_id, type_id, stream_id, timestamp, payload);
    return stream.write_all(bytes);
}

// pos is the end of the last whole chunk, p the tentative position in the current one. A break on
// missing bytes leaves pos alone, so that chunk is parsed again from its first byte once more has
// arrived. Whole chunks of an unfinished message are consumed, and their payload waits in
// reader.streams.
std::expected<std::optional<RtmpMessage>, IoError> try_parse_message(ChunkReader& reader) {
    auto& d = reader.pending;
    std::size_t pos = 0;
    auto keep_rest = [&] { d.erase(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(pos)); };
    for (;;) {
        std::size_t p = pos;
        auto have = [&](std::size_t n) { return d.size() - p >= n; };
        if (!have(1))
            break;
        const std::uint8_t b0 = d[p++];
        const int fmt = b0 >> 6;
        std::uint32_t id = b0 & 0x3F;
        // An id field of 0 means one more byte, 1 means two more with the low one first: 05 01
        // gives 64 + 5 + 256 = 325.
        if (id == 0) {
            if (!have(1))
                break;
            id = 64u + d[p++];
        } else if (id == 1) {
            if (!have(2))
                break;
            id = 64u + d[p] + 256u * d[p + 1];
            p += 2;
        }
        // Format 0 has the full header, 1 lacks the stream id, 2 has only a timestamp delta and 3
        // nothing. What is missing comes from the last chunk of the same id.
        static constexpr std::size_t header_len[4] = {11, 7, 3, 0};
        if (!have(header_len[fmt]))
            break;
        auto found = reader.streams.find(id);
        if (found == reader.streams.end() && reader.streams.size() >= max_chunk_streams)
            return std::unexpected(IoError{IoErrorKind::InvalidData, "too many chunk streams"});
        static const ChunkStreamState fresh{};
        const ChunkStreamState& cur = found == reader.streams.end() ? fresh : found->second;
        // Work on the header fields only; the payload is moved in once the whole chunk is there.
        std::uint32_t timestamp = cur.timestamp;
        std::uint64_t length = cur.length;
        std::uint8_t type_id = cur.type_id;
        std::uint32_t stream_id = cur.stream_id;
        bool extended = cur.extended;
        std::uint32_t ts_field = 0;
        if (fmt <= 2) {
            ts_field = be_at(d, p, 3);
            extended = ts_field == 0xFFFFFF;
        }
        if (fmt <= 1) {
            length = be_at(d, p + 3, 3);
            type_id = d[p + 6];
        }
        if (fmt == 0)
            stream_id =
                d[p + 7] | (d[p + 8] << 8) | (d[p + 9] << 16) | (static_cast<std::uint32_t>(d[p + 10]) << 24);
        p += header_len[fmt];
        // A format 3 chunk has no timestamp field, so the remembered flag tells whether four bytes
        // must be skipped; otherwise they would be taken for payload.
        if (extended) {
            if (!have(4))
                break;
            if (fmt <= 2)
                ts_field = be_at(d, p, 4);
            p += 4;
        }
        // Format 0 gives an absolute time, 1 and 2 a delta: 1000 and then a delta of 40 yield
        // 1040.
        if (fmt == 0)
            timestamp = ts_field;
        else if (fmt <= 2)
            timestamp += ts_field;
        if (length > max_message_size)
            return std::unexpected(too_large());
        const std::size_t gathered = cur.payload.size();
        // At a chunk size of 128 a message of 300 bytes comes in pieces of 128, 128 and 44.
        const std::size_t piece =
            gathered >= length
                ? 0
                : static_cast<std::size_t>(std::min<std::uint64_t>(reader.chunk_size, length - gathered));
        if (!have(piece))
            break;
        std::uint64_t buffered = piece;
        for (const auto& [sid, s] : reader.streams)
            buffered += s.payload.size();
        if (buffered > max_buffered)
            return std::unexpected(too_large());

        auto& state = reader.streams[id];
        state.timestamp = timestamp;
        state.length = length;
        state.type_id = type_id;
        state.stream_id = stream_id;
        state.extended = extended;
        state.payload.insert(state.payload.end(), d.begin() + static_cast<std::ptrdiff_t>(p),
                             d.begin() + static_cast<std::ptrdiff_t>(p + piece));
        p += piece;
        pos = p;
        if (state.payload.size() >= state.length) {
            RtmpMessage msg{state.type_id, state.timestamp, state.stream_id, std::move(state.payload)};
            state.payload = {};
            keep_rest();
            // A new chunk size must hold for the very next chunk, which may already be in pending,
            // so it is applied here and not left to the caller. The lower clamp matters because a
            // size of 0 would give empty pieces without end.
            if (msg.type_id == 1 && msg.payload.size() >= 4) {
                std::uint32_t size = be_at(msg.payload, 0, 4);
                reader.chunk_size = std::clamp<std::uint32_t>(size, 1, 16'777'216);
            } else if (msg.type_id == 5 && msg.payload.size() >= 4) {
                reader.ack_window = be_at(msg.payload, 0, 4);
            }
            return std::optional<RtmpMessage>{std::move(msg)};
        }
    }
    keep_rest();
    return std::optional<RtmpMessage>{};
}

// Parses before it reads, since an earlier read may have left a whole message in pending and a
// read could then block for nothing.
std::expected<RtmpMessage, IoError> read_message(ChunkReader& reader, ByteStream& stream) {
    std::vector<std::uint8_t> buf(64 * 1024);
    for (;;) {
        auto msg = try_parse_message(reader);
        if (!msg)
            return std::unexpected(msg.error());
        if (*msg)
            return std::move(**msg);
        auto n = stream.read_some(buf);
        if (!n)
            return std::unexpected(n.error());
        reader.pending.insert(reader.pending.end(), buf.begin(),
                              buf.begin() + static_cast<std::ptrdiff_t>(*n));
        reader.bytes_received += *n;
    }
}

} // namespace zevo::rtmp
