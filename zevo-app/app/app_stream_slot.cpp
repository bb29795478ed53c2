#include "zevo-app/app/app_stream_slot.hpp"

#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/stream/session.hpp"

namespace zevo::app_stream {

bool active(PublisherShared& shared) {
    return shared.stream->active();
}

void stop(PublisherShared& shared) {
    auto session = shared.stream->take();
    session.reset(); // stops the stream
}

} // namespace zevo::app_stream
