#include "zevo-app/capture/picture_worker.hpp"

#include "zevo-app/shell/threads.hpp"

#include <stop_token>
#include <utility>

namespace zevo::capture {

PictureWorker::PictureWorker(std::string name, Body body) : slots_(std::make_shared<WorkerSlots>()) {
    thread_ = threads::spawn_named(name, [slots = slots_, body = std::move(body)](std::stop_token stop) {
        // The bodies wait on the slots' flag; the owner's stop request sets it.
        std::stop_callback on_stop(stop, [&slots] { slots->stop.request(); });
        body(slots);
    });
    if (!thread_.joinable())
        slots_->error.set("could not start thread " + name);
}

} // namespace zevo::capture
