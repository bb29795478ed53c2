// The remote server's one thread: a poll loop over a wake-up descriptor, the
// listening socket and every client connection.
#pragma once

#include "zevo-app/remote/client.hpp"

#include <stop_token>

namespace zevo::remote {

struct RemoteState;

// Serves until `stop` is asked for, which writes to `wake` (an eventfd) to
// end the wait at once. `listener` is a non-blocking listening socket; it
// and every connection are closed when this returns.
void serve(std::stop_token stop, Fd listener, Fd wake, RemoteState& state);

} // namespace zevo::remote
