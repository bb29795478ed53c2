#include "zevo-app/live/stream_ui.hpp"

#include "zevo-app/app/app_state.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/stream/session.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/stream_key.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

namespace zevo::stream_ui {

namespace {

StreamSlot& slot(App& app) {
    return app.stream_slot();
}

std::vector<StreamTarget> enabled_targets(const StreamSettings& settings) {
    std::vector<StreamTarget> targets;
    for (const StreamDest& dest : settings.destinations) {
        if (!dest.enabled)
            continue;
        // A key that cannot be opened counts as empty, so the start says
        // the destination has no key yet.
        const std::string key = stream_key::decode(dest.key_enc);
        targets.push_back({std::string(display_name(dest.kind)), std::string(text::trim(dest.url)),
                           std::string(text::trim(key))});
    }
    return targets;
}

} // namespace

std::string_view display_name(StreamKind kind) {
    switch (kind) {
    case StreamKind::Youtube:
        return i18n::key("YouTube");
    case StreamKind::Linkedin:
        return i18n::key("LinkedIn Live");
    case StreamKind::Custom:
        break;
    }
    return i18n::key("Custom RTMP");
}

bool is_streaming(App& app) {
    return slot(app).active();
}

std::optional<std::chrono::seconds> streaming_elapsed(App& app) {
    return slot(app).with([](std::optional<StreamSession>& session) -> std::optional<std::chrono::seconds> {
        if (!session || !session->shared())
            return std::nullopt;
        const auto since = std::chrono::steady_clock::now() - session->shared()->started;
        return std::max(std::chrono::duration_cast<std::chrono::seconds>(since), std::chrono::seconds(0));
    });
}

std::optional<std::vector<DestinationStatus>> stream_destinations(App& app) {
    return slot(app).with(
        [](std::optional<StreamSession>& session) -> std::optional<std::vector<DestinationStatus>> {
            if (!session || !session->shared())
                return std::nullopt;
            return session->destinations();
        });
}

void toggle_streaming(App& app) {
    if (is_streaming(app)) {
        stop_streaming(app);
        return;
    }
    const StreamSettings& settings = app.config().streaming;
    auto session =
        stream::start(enabled_targets(settings), settings.quality, settings.microphone, settings.desktop);
    if (!session) {
        log::write("stream", fmt::format("could not start: {}", session.error()));
        app.set_stream_error(session.error());
        app.set_stream_window_open(true);
        return;
    }
    log::write("stream", "started");
    // A session somehow still in the slot is dropped by put(), which stops it.
    slot(app).put(std::move(*session));
    app.set_stream_error(std::nullopt);
    app.toast(std::string(i18n::tr("Streaming started.")));
}

void stop_streaming(App& app) {
    // The encoder and the senders end in the background: a sender may be
    // stuck where a stop cannot reach it, and the interface must not wait.
    if (!slot(app).end())
        return;
    log::write("stream", "stopped");
    app.toast(std::string(i18n::tr("Streaming stopped.")));
}

std::string end_reason(const std::optional<std::string>& status_text,
                       const std::vector<DestinationStatus>& destinations) {
    if (status_text)
        return *status_text;
    std::string refused;
    for (const DestinationStatus& d : destinations) {
        if (const auto* r = std::get_if<destination::Refused>(&d.state)) {
            if (!refused.empty())
                refused += "  ";
            refused += fmt::format("{}: {}", d.name, r->text);
        }
    }
    if (!refused.empty())
        return refused;
    // Nothing was refused: say how each destination ended rather than
    // leaving the window without a reason.
    std::string states;
    for (const DestinationStatus& d : destinations) {
        if (!states.empty())
            states += "  ";
        states += fmt::format("{}: {}", d.name, display_text(d.state));
    }
    return states;
}

void check_stream_end(App& app) {
    // The reason is copied under the slot's lock; stopping takes the lock
    // again, so it happens after the copy.
    std::optional<std::string> reason =
        slot(app).with([](std::optional<StreamSession>& session) -> std::optional<std::string> {
            if (!session || !session->all_ended())
                return std::nullopt;
            return end_reason(session->status_text(), session->destinations());
        });
    if (!reason)
        return;
    stop_streaming(app);
    app.set_stream_error(std::move(*reason));
    app.set_stream_window_open(true);
}

} // namespace zevo::stream_ui
