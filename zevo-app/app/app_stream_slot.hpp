// The two questions the application object asks of the publisher's stream
// slot, kept apart so that the stream module's header stays out of the
// settings-heavy files.
#pragma once

namespace zevo {
struct PublisherShared;
namespace app_stream {
bool active(PublisherShared& shared);
// Takes the session out of its slot and ends it.
void stop(PublisherShared& shared);
} // namespace app_stream
} // namespace zevo
