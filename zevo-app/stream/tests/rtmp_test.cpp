/*
 * Checks the RTMP client layer without a network: address parsing, chunk framing and reading, the
 * handling of server answers, and the wording of errors. MemoryStream stands in for the socket. A
 * test queues framed server messages in its input, runs the code under test on the stream, and
 * then looks at the returned value or at the bytes collected in its output. A ChunkReader carries
 * state from one read to the next, such as the chunk size, so one reader has to serve a whole
 * scripted conversation, and the script must be framed in step with it.
 */
#include "zevo-app/stream/rtmp.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A scripted server: reads come from `input`, writes go to `output`.
class MemoryStream : public ByteStream {
public:
    Bytes input;
    std::size_t pos = 0;
    Bytes output;
    std::size_t read_limit = 7; // small reads exercise partial chunks

    // Hands out the smallest of the caller's buffer, the bytes left and read_limit. The end of the
    // script is an error and not a count of 0, so a reader that wants more than was scripted fails
    // at once and doesn't loop.
    std::expected<std::size_t, IoError> read_some(std::span<std::uint8_t> out) override {
        if (pos >= input.size())
            return std::unexpected(IoError{IoErrorKind::UnexpectedEof, "end of stream"});
        std::size_t n = std::min({out.size(), input.size() - pos, read_limit});
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(pos), n, out.begin());
        pos += n;
        return n;
    }
    std::expected<void, IoError> write_all(std::span<const std::uint8_t> data) override {
        output.insert(output.end(), data.begin(), data.end());
        return {};
    }
    std::expected<void, IoError> flush() override { return {}; }
    bool readable_now() override { return pos < input.size(); }

    // `chunk` has to match the size the reader will be using when it gets to this message. Once a
    // test has scripted a chunk size change, it must pass the new size for the messages that
    // follow.
    void server_sends(std::uint32_t csid, std::uint8_t type, std::span<const std::uint8_t> payload,
                      std::uint32_t chunk = 128, std::uint32_t ts = 0) {
        auto b = rtmp::frame_message(chunk, csid, type, 0, ts, payload);
        input.insert(input.end(), b.begin(), b.end());
    }
    void server_command(const std::vector<Amf0Value>& values) {
        server_sends(3, 20, amf::encode_command(values));
    }
};

TEST(RtmpUrlTest, ReadsAddresses) {
    struct Case {
        const char* address;
        const char* host;
        const char* app;
        int port;
        bool tls;
        const char* tc_url;
    };
    // The expected tc_url spells out the port even where the address has none: 1935 for rtmp, 443
    // for rtmps. The last case shows what is tolerated: a plus sign before the port, and doubled
    // slashes around the application name.
    for (const Case& c :
         {Case{"rtmp://host/live/", "host", "live", 1935, false, "rtmp://host:1935/live"},
          Case{" rtmp://host/app/inst ", "host", "app/inst", 1935, false, "rtmp://host:1935/app/inst"},
          Case{"rtmps://host/live", "host", "live", 443, true, "rtmps://host:443/live"},
          Case{"rtmp://host:1936/live", "host", "live", 1936, false, "rtmp://host:1936/live"},
          Case{"rtmp://host:+80//live//", "host", "live", 80, false, "rtmp://host:80/live"}}) {
        auto u = rtmp::parse_url(c.address);
        ASSERT_TRUE(u) << c.address << ": " << u.error();
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->app, c.app);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->tls, c.tls);
        EXPECT_EQ(u->tc_url, c.tc_url);
    }
    const std::string app_text =
        "The address needs an application name after the server, such as rtmp://host/live";
    const std::string port_text = "The address has a port that is not a number";
    for (auto [address, error] : std::vector<std::pair<const char*, std::string>>{
             {"rtmp://host", app_text},
             {"rtmp://host/", app_text},
             {"RTMP://host/live", "The address must start with rtmp:// or rtmps://"},
             {"http://host/live", "The address must start with rtmp:// or rtmps://"},
             {"rtmp:///live", "The address has no server name"},
             {"rtmp://host:/live", port_text},
             {"rtmp://host:99999/live", port_text},
             {"rtmp://host:12a/live", port_text}}) {
        auto u = rtmp::parse_url(address);
        ASSERT_FALSE(u) << address;
        EXPECT_EQ(u.error(), error) << address;
    }
}

TEST(RtmpChunks, SplitsMessagesAtTheChunkSize) {
    Bytes payload(10000, 0xAB);
    auto out = rtmp::frame_message(4096, 6, 9, 1, 5, payload);
    // 10000 bytes split into 4096 + 4096 + 1808. The first chunk has a 12-byte header and the two
    // continuations a single byte each.
    ASSERT_EQ(out.size(), (12u + 4096) + (1 + 4096) + (1 + 1808));
    // After the basic header come the 24-bit timestamp 5, the length 0x002710, which is 10000, the
    // type 9, and the stream id 1 with its low byte first.
    EXPECT_EQ((Bytes{out.begin(), out.begin() + 12}),
              (Bytes{0x06, 0, 0, 5, 0x00, 0x27, 0x10, 9, 1, 0, 0, 0})); // stream id little-endian
    // 0xC6 is format 3 in the top two bits (0xC0) plus chunk stream 6: a continuation that repeats
    // nothing else.
    EXPECT_EQ(out[12 + 4096], 0xC6);
    EXPECT_EQ(out[12 + 4096 + 1 + 4096], 0xC6);
}

TEST(RtmpChunks, ExtendedTimestampRepeatsAfterEveryContinuation) {
    Bytes payload(300, 1);
    auto out = rtmp::frame_message(128, 5, 8, 0, 0x01000000, payload);
    // 0x01000000 doesn't fit in 24 bits, so the header field holds the marker 0xFFFFFF and the
    // real value follows the 12-byte header as four more bytes.
    EXPECT_EQ((Bytes{out.begin() + 1, out.begin() + 4}), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((Bytes{out.begin() + 12, out.begin() + 16}), (Bytes{0x01, 0, 0, 0}));
    std::size_t second = 16 + 128;
    EXPECT_EQ(out[second], 0xC5);
    EXPECT_EQ(
        (Bytes{out.begin() + static_cast<long>(second) + 1, out.begin() + static_cast<long>(second) + 5}),
        (Bytes{0x01, 0, 0, 0}));
    // The payload of 300 splits into 128 + 128 + 44. The first chunk is preceded by 12 + 4 bytes,
    // the other two by 1 + 4.
    EXPECT_EQ(out.size(), 16u + 128 + 5 + 128 + 5 + 44);
}

TEST(RtmpChunks, ReadsBackWhatWasFramedWithChunkSizeChanges) {
    MemoryStream s;
    Bytes big(1000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i);
    s.server_sends(4, 9, big, 128, 0x01000000); // extended timestamp across chunks
    s.server_sends(2, 1, Bytes{0, 0, 0, 0});    // chunk size 0 counts as 1
    // With a chunk size of 1, these three bytes travel as three chunks, so the reader only gets
    // them right if it has applied the change before.
    s.server_sends(7, 8, Bytes{1, 2, 3}, 1, 17);
    s.server_sends(2, 1, Bytes{0x7F, 0xFF, 0xFF, 0xFF}, 1); // clamped to 16 MiB
    ChunkReader reader;
    auto m1 = rtmp::read_message(reader, s);
    ASSERT_TRUE(m1) << m1.error().text;
    EXPECT_EQ(m1->payload, big);
    EXPECT_EQ(m1->timestamp, 0x01000000u);
    EXPECT_EQ(m1->type_id, 9);
    // A chunk size message is applied to the reader and also returned to the caller, so it takes a
    // read_message() call of its own.
    ASSERT_TRUE(rtmp::read_message(reader, s));
    EXPECT_EQ(reader.chunk_size, 1u);
    auto m3 = rtmp::read_message(reader, s);
    ASSERT_TRUE(m3);
    EXPECT_EQ(m3->payload, (Bytes{1, 2, 3}));
    EXPECT_EQ(m3->timestamp, 17u);
    ASSERT_TRUE(rtmp::read_message(reader, s));
    EXPECT_EQ(reader.chunk_size, 16'777'216u);
    auto eof = rtmp::read_message(reader, s);
    ASSERT_FALSE(eof);
    EXPECT_EQ(eof.error().kind, IoErrorKind::UnexpectedEof);
}

TEST(RtmpChunks, ParsesLongHeadersAndDeltas) {
    // Format 0 with id 0 means that one more byte holds the id minus 64, here 64 + 16 = 80. The
    // second chunk starts with 0x80, format 2, and brings only the delta 5. Length 1 and type 20
    // carry over from the first, and the timestamp becomes 10 + 5 = 15.
    MemoryStream s;
    // Two-byte basic header (id 64 + 0x10), then a type-2 chunk adding a delta.
    s.input = {0x00, 0x10, 0, 0, 10, 0, 0, 1, 20, 0, 0, 0, 0, 'a', 0x80, 0x10, 0, 0, 5, 'b'};
    ChunkReader reader;
    auto m1 = rtmp::read_message(reader, s);
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->timestamp, 10u);
    auto m2 = rtmp::read_message(reader, s);
    ASSERT_TRUE(m2);
    EXPECT_EQ(m2->timestamp, 15u);
    EXPECT_EQ(m2->payload, (Bytes{'b'}));
}

TEST(RtmpChunks, BoundsWhatAServerCanMakeUsHold) {
    MemoryStream big; // three partial messages of 8 MiB chunks exceed what we hold at once
    big.read_limit = 1 << 20;
    // 0x00800000 is 8 MiB, so the reader takes each block queued below as a single chunk.
    big.server_sends(2, 1, Bytes{0x00, 0x80, 0x00, 0x00});
    for (std::uint8_t id = 3; id < 6; ++id) {
        // Every header announces 0xFFFFFF bytes, just under 16 MiB, but 8 MiB follow. No message
        // completes, and the reader has to keep all the partial data.
        Bytes header{id, 0, 0, 0, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 0};
        big.input.insert(big.input.end(), header.begin(), header.end());
        big.input.insert(big.input.end(), 8u << 20, 0);
    }
    ChunkReader r1;
    ASSERT_TRUE(rtmp::read_message(r1, big));
    // The first read returned the chunk size message; this one runs into the unfinished messages
    // and must fail before the input ends.
    auto e1 = rtmp::read_message(r1, big);
    ASSERT_FALSE(e1);
    EXPECT_EQ(e1.error().text, "message too large");

    MemoryStream many; // partial messages on more chunk streams than allowed
    for (std::uint32_t id = 3; id < 3 + rtmp::max_chunk_streams + 1; ++id) {
        // The cast wraps for ids below 64: id 3 gives 195, which the reader takes as stream 64 +
        // 195 = 259. What counts is that the streams differ. The length field 0, 1, 0 means 256
        // bytes, and with 128 supplied each message stays half finished.
        Bytes header{0x00, static_cast<std::uint8_t>(id - 64), 0, 0, 0, 0, 1, 0, 20, 0, 0, 0, 0};
        many.input.insert(many.input.end(), header.begin(), header.end());
        many.input.insert(many.input.end(), 128, 0);
    }
    ChunkReader r2;
    auto e2 = rtmp::read_message(r2, many);
    ASSERT_FALSE(e2);
    EXPECT_EQ(e2.error().text, "too many chunk streams");
}

// Builds the information object of an onStatus or _error command. Without a description the field
// is left out altogether, which lets the tests cover both forms of the error text.
Amf0Value status(const char* code, const char* level = "status", const char* description = nullptr) {
    Amf0Object o{{"level", amf::string_value(level)}, {"code", amf::string_value(code)}};
    if (description)
        o.emplace_back("description", amf::string_value(description));
    return amf::object(o);
}

TEST(RtmpAnswers, ResultErrorAndStatusHandling) {
    {
        MemoryStream s; // an early publish start is skipped while createStream's result is awaited
        s.server_command(
            {amf::string_value("onStatus"), amf::number(0), amf::null(), status("NetStream.Publish.Start")});
        // Transaction 3 is not the awaited one, so this result must be passed over too. Only the
        // next, for 4, ends the wait, and its fourth value is the 7 checked below.
        s.server_command({amf::string_value("_result"), amf::number(3), amf::null()});
        s.server_command({amf::string_value("_result"), amf::number(4), amf::null(), amf::number(7)});
        ChunkReader reader;
        auto r = rtmp::await_result(s, reader, 4);
        ASSERT_TRUE(r);
        EXPECT_EQ(*(*r)[3].number(), 7);
    }
    {
        MemoryStream s;
        s.server_command({amf::string_value("_error"), amf::number(1), amf::null(),
                          status("NetStream.Publish.BadName", "error", "Already publishing")});
        ChunkReader reader;
        auto r = rtmp::await_result(s, reader, 1);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ConnectError::Kind::Refused);
        EXPECT_EQ(r.error().text,
                  "the stream key is already in use, or not valid for this address: Already publishing");
    }
    {
        MemoryStream s;
        s.server_command({amf::string_value("onStatus"), amf::number(0), amf::null(),
                          status("NetStream.Publish.Denied", "error")});
        ChunkReader reader;
        auto r = rtmp::await_publish_start(s, reader);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ConnectError::Kind::Refused);
        EXPECT_EQ(r.error().text, "the server refused (NetStream.Publish.Denied)");
    }
    {
        MemoryStream s;
        // A command whose payload can't be decoded counts as Failed; Refused is kept for a server
        // that answered with an error.
        s.server_sends(3, 20, Bytes{0x11});
        ChunkReader reader;
        auto r = rtmp::await_result(s, reader, 1);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ConnectError::Kind::Failed);
        EXPECT_EQ(r.error().text, "malformed AMF0: unknown type 0x11");
    }
}

TEST(RtmpAnswers, ChattyServerCannotHoldTheWaitForever) {
    MemoryStream s;
    // With 2000 unrelated commands queued and a wait of zero, the time limit can end the loop long
    // before the script runs out.
    for (int i = 0; i < 2000; ++i)
        s.server_command({amf::string_value("onBWDone"), amf::number(0)});
    ChunkReader reader;
    auto r = rtmp::await_result(s, reader, 1, std::chrono::milliseconds(0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text, "the server stopped answering");
}

TEST(RtmpAnswers, PingsAndWindowAcknowledgementsAreAnswered) {
    RtmpConn conn;
    auto mem = std::make_unique<MemoryStream>();
    // The raw pointer stays valid after the move below, as conn then owns the same object.
    auto* s = mem.get();
    s->server_sends(2, 5, Bytes{0, 0, 0, 16});                  // window 16 bytes
    s->server_sends(2, 4, Bytes{0, 6, 0x12, 0x34, 0x56, 0x78}); // ping request
    s->read_limit = 4096; // one read takes everything: the window is passed before the ping is seen
    // Two 12-byte headers with payloads of 4 and 6 make 34 bytes, so the count fits in the last
    // byte of the acknowledgement.
    const auto received = static_cast<std::uint8_t>(s->input.size());
    conn.stream = std::move(mem);
    ASSERT_TRUE(rtmp::service_incoming(conn));
    // The acknowledgement (type 3) comes first, then the pong: event 7 with the four bytes of the
    // ping echoed. The comparison is exact, so the order matters.
    auto expected = rtmp::frame_message(4096, 2, 3, 0, 0, Bytes{0, 0, 0, received});
    auto pong = rtmp::frame_message(4096, 2, 4, 0, 0, Bytes{0, 7, 0x12, 0x34, 0x56, 0x78});
    expected.insert(expected.end(), pong.begin(), pong.end());
    EXPECT_EQ(s->output, expected);
}

TEST(RtmpWords, ErrorsForTheUser) {
    EXPECT_EQ(rtmp::describe_error("NetConnection.Connect.Rejected", std::nullopt),
              "the server rejected the connection, check the address and the stream key");
    EXPECT_EQ(rtmp::describe_error("NetConnection.Connect.InvalidApp", std::string("x")),
              "the server does not know that application, check the address: x");
    EXPECT_TRUE(rtmp::is_error_status("NetStream.Failed.Something"));
    EXPECT_FALSE(rtmp::is_error_status("NetStream.Publish.Start"));
    struct Case {
        IoErrorKind kind;
        const char* text;
    };
    // Only InvalidData keeps its own text here; the other five kinds are replaced by a fixed
    // sentence.
    for (auto [kind, text] : {Case{IoErrorKind::ConnectionRefused, "the server refused the connection"},
                              Case{IoErrorKind::BrokenPipe, "the connection was closed"},
                              Case{IoErrorKind::WouldBlock, "the server stopped answering"},
                              Case{IoErrorKind::TimedOut, "the server stopped answering"},
                              Case{IoErrorKind::UnexpectedEof, "the server closed the connection"},
                              Case{IoErrorKind::InvalidData, "own text"}}) {
        auto e = ConnectError::from_io(IoError{kind, "own text"});
        EXPECT_EQ(e.kind, ConnectError::Kind::Failed);
        EXPECT_EQ(e.text, text);
    }
    EXPECT_EQ(rtmp::redact("bad name abc123 (abc123)", "abc123"), "bad name *** (***)");
    // A one-letter key is left alone: replacing each "k" would garble the message.
    EXPECT_EQ(rtmp::redact("Broken pipe", "k"), "Broken pipe");
}

} // namespace
} // namespace zevo
