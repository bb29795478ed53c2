// The application object's side of the stream slot: making it and plugging
// it into the publisher, and the two questions the application object asks
// of it, kept apart so that the stream module's header stays out of the
// settings-heavy files.
#pragma once

#include <memory>

namespace zevo {
class StreamSlot;
struct PublisherParts;
namespace threads {
class Reaper;
}
namespace app_stream {
// A new empty slot for the streaming window's session, also set in `parts`
// as the stream output that the render thread hands every picture to. The
// sessions it ends are joined by `reaper`.
std::shared_ptr<StreamSlot> plug_new_slot(PublisherParts& parts, threads::Reaper& reaper);
bool active(const StreamSlot& slot);
// Takes the session out of its slot and ends it without waiting for its
// threads.
void stop(StreamSlot& slot);
} // namespace app_stream
} // namespace zevo
