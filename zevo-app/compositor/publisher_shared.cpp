/*
 * Creates the shared state with a stream slot in place, and destroys it.
 */
#include "zevo-app/compositor/publisher_shared.hpp"

#include "zevo-app/stream/session.hpp"

namespace zevo {

PublisherShared::PublisherShared() : stream(std::make_unique<StreamSlot>()) {}

PublisherShared::~PublisherShared() = default;

} // namespace zevo
