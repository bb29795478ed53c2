// Reading server addresses and wording failures for the user.
#include "zevo-app/stream/rtmp.hpp"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace zevo {

// Sorts an errno value into the kinds that from_io() and the sender's loss_reason() tell apart. A
// value without a case stays Other, and the text from strerror() is then all that says what went
// wrong.
IoError io_error_from_errno(int err) {
    IoErrorKind kind = IoErrorKind::Other;
    switch (err) {
    case ECONNREFUSED:
        kind = IoErrorKind::ConnectionRefused;
        break;
    case ECONNRESET:
        kind = IoErrorKind::ConnectionReset;
        break;
    case ECONNABORTED:
        kind = IoErrorKind::ConnectionAborted;
        break;
    case EPIPE:
        kind = IoErrorKind::BrokenPipe;
        break;
    case EAGAIN:
        kind = IoErrorKind::WouldBlock;
        break;
    case ETIMEDOUT:
        kind = IoErrorKind::TimedOut;
        break;
    default:
        break;
    }
    return IoError{kind, std::strerror(err)};
}

// Groups the kinds by what they mean to the user, so a reset, an abort and a broken pipe share one
// sentence.
ConnectError ConnectError::from_io(const IoError& e) {
    switch (e.kind) {
    case IoErrorKind::ConnectionRefused:
        return failed("the server refused the connection");
    case IoErrorKind::ConnectionReset:
    case IoErrorKind::ConnectionAborted:
    case IoErrorKind::BrokenPipe:
        return failed("the connection was closed");
    // A socket with a timeout set reports EAGAIN when the time runs out, so WouldBlock reads the
    // same as TimedOut.
    case IoErrorKind::WouldBlock:
    case IoErrorKind::TimedOut:
        return failed("the server stopped answering");
    case IoErrorKind::UnexpectedEof:
        return failed("the server closed the connection");
    default:
        return failed(e.text);
    }
}

namespace rtmp {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

Result<RtmpUrl> parse_url(std::string_view address) {
    auto text = trim(address);
    RtmpUrl url;
    std::uint16_t default_port = 0;
    if (text.starts_with("rtmps://")) {
        url.tls = true, default_port = 443;
        text.remove_prefix(8);
    } else if (text.starts_with("rtmp://")) {
        default_port = 1935;
        text.remove_prefix(7);
    } else {
        return fail("The address must start with rtmp:// or rtmps://");
    }
    auto slash = text.find('/');
    auto authority = text.substr(0, slash);
    auto path = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    if (authority.empty())
        return fail("The address has no server name");
    url.port = default_port;
    if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        auto digits = authority.substr(colon + 1);
        if (digits.starts_with('+'))
            digits.remove_prefix(1);
        std::uint32_t port = 0;
        // A colon with nothing after it, as in "host:", is refused and does not fall back to the
        // default port.
        bool ok = !digits.empty();
        for (char c : digits) {
            // The limit is tested at every digit: port is at most 65535 before a step, so a step
            // gives at most 655359 and 32 bits cannot overflow, however many digits follow.
            if (c < '0' || c > '9' || (port = port * 10 + static_cast<std::uint32_t>(c - '0')) > 65535) {
                ok = false;
                break;
            }
        }
        if (!ok)
            return fail("The address has a port that is not a number");
        url.port = static_cast<std::uint16_t>(port);
        url.host = std::string(authority.substr(0, colon));
    } else {
        url.host = std::string(authority);
    }
    // Only the slashes at the ends go: "//live/room/" becomes "live/room". A path of nothing but
    // slashes ends up empty and is refused below.
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty())
        return fail("The address needs an application name after the server, such as rtmp://host/live");
    url.app = std::string(path);
    url.tc_url = fmt::format("{}://{}:{}/{}", url.tls ? "rtmps" : "rtmp", url.host, url.port, url.app);
    return url;
}

bool is_error_status(std::string_view code) {
    for (std::string_view prefix : {"NetStream.Publish.BadName", "NetStream.Publish.Failed",
                                    "NetStream.Failed", "NetConnection.Connect.Rejected",
                                    "NetConnection.Connect.Failed", "NetConnection.Connect.InvalidApp"})
        if (code.starts_with(prefix))
            return true;
    return false;
}

// A code without wording of its own is quoted, so NetStream.Publish.Failed gives "the server
// refused (NetStream.Publish.Failed)". The server's description, if it sent one, follows after a
// colon.
std::string describe_error(std::string_view code, const std::optional<std::string>& description) {
    std::string text;
    if (code.starts_with("NetStream.Publish.BadName"))
        text = "the stream key is already in use, or not valid for this address";
    else if (code.starts_with("NetConnection.Connect.Rejected"))
        text = "the server rejected the connection, check the address and the stream key";
    else if (code.starts_with("NetConnection.Connect.InvalidApp"))
        text = "the server does not know that application, check the address";
    else
        text = fmt::format("the server refused ({})", code);
    if (description)
        return fmt::format("{}: {}", text, *description);
    return text;
}

std::string redact(std::string text, std::string_view key) {
    // A key of a few characters would only mangle ordinary words.
    if (key.size() < 4)
        return text;
    // The search resumes behind the three stars just written, so the replacement is not searched
    // again and a key made of stars cannot keep the loop going forever.
    for (auto pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + 3))
        text.replace(pos, key.size(), "***");
    return text;
}

} // namespace rtmp
} // namespace zevo
