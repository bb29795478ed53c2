// What the application and the thread of one server run share. Each field
// that changes has its own mutex and no code holds two of them at once.
#pragma once

#include "zevo-app/remote/api.hpp"
#include "zevo-app/remote/lockout.hpp"
#include "zevo-app/remote/server.hpp"
#include "zevo-base/sync/latest.hpp"
#include "zevo-base/sync/locked.hpp"
#include "zevo-core/image.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::remote {

// The answer for /frame.jpg of the newest picture, made when a client first
// asks for that picture. Held by the picture's identity (a weak pointer keeps
// the identity without keeping the pixels).
struct LiveFrameAnswer {
    std::weak_ptr<const RgbaImage> picture;
    std::shared_ptr<const std::string> answer;
};

struct RemoteState {
    std::string session_token;
    std::string drawing_token;
    std::shared_ptr<const Latest<RgbaImage>> preview; // the render thread's output picture
    ServerLimits limits;
    Locked<std::string> instance_name;
    Locked<RemoteSnapshot> snapshot;
    Locked<std::vector<RemoteCommand>> commands;
    Locked<ClientStats> clients;
    Locked<std::string> annotate_url;
    Locked<std::string> sketchpad_url;
    WrongTokenLog wrong_tokens;
    Locked<LiveFrameAnswer> live_frame;

    void note_client(const std::optional<std::string>& peer, bool counted);
};

} // namespace zevo::remote
