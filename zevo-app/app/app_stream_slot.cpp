/*
 * Creates the stream slot, owned jointly by the publisher's parts and the caller, and passes the
 * activity question and the stop request on to it.
 */
#include "zevo-app/app/app_stream_slot.hpp"

#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/stream/session.hpp"

namespace zevo::app_stream {

std::shared_ptr<StreamSlot> plug_new_slot(PublisherParts& parts, threads::Reaper& reaper) {
    auto slot = std::make_shared<StreamSlot>(reaper);
    parts.stream = slot;
    return slot;
}

bool active(const StreamSlot& slot) {
    return slot.active();
}

void stop(StreamSlot& slot) {
    (void)slot.end();
}

} // namespace zevo::app_stream
