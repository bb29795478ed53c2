// What the application, the accept thread and every connection thread of
// one server run share. Each field that changes has its own mutex and no
// code holds two of them at once.
#pragma once

#include "zevo-app/remote/api.hpp"
#include "zevo-app/remote/lockout.hpp"
#include "zevo-app/remote/preview.hpp"
#include "zevo-app/remote/server.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zevo::remote {

template <typename T> class Guarded {
public:
    void set(T v) {
        std::lock_guard lock(mutex_);
        value_ = std::move(v);
    }
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    template <typename F> auto with(F f) {
        std::lock_guard lock(mutex_);
        return f(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

struct RemoteState {
    std::string session_token;
    std::string drawing_token;
    std::shared_ptr<PreviewSlot> preview;
    ServerLimits limits;
    Guarded<std::string> instance_name;
    Guarded<RemoteSnapshot> snapshot;
    Guarded<std::vector<RemoteCommand>> commands;
    Guarded<ClientStats> clients;
    Guarded<std::string> annotate_url;
    Guarded<std::string> sketchpad_url;
    WrongTokenLog wrong_tokens;
    std::atomic<bool> shutdown{false};
    std::atomic<unsigned> connections{0};

    void note_client(const std::optional<std::string>& peer, bool counted);
};

// Serves one accepted connection and closes it.
void handle_connection(int fd, RemoteState& state);

} // namespace zevo::remote
