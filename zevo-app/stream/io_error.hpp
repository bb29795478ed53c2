// The I/O failure of the streaming layer: a kind that decides how it is
// worded for the user, and the text of the failure itself.
#pragma once

#include <string>

namespace zevo {

enum class IoErrorKind {
    ConnectionRefused,
    ConnectionReset,
    ConnectionAborted,
    BrokenPipe,
    WouldBlock,
    TimedOut,
    UnexpectedEof,
    InvalidData,
    Other,
};

struct IoError {
    IoErrorKind kind = IoErrorKind::Other;
    std::string text;
};

// An IoError from an errno value, with the system's message.
IoError io_error_from_errno(int err);

} // namespace zevo
