// A plugin state whose messages are recorded and whose poller requests the
// test reads, so the event loop's handlers run without a socket or thread.
#pragma once

#include "zevo-base/json/json.hpp"
#include "zevo-streamdeck/plugin.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zevo::plugin::testing {

class RecordingSink : public MessageSink {
public:
    explicit RecordingSink(std::shared_ptr<std::vector<std::string>> out) : out_(std::move(out)) {}
    void send_text(std::string text) override { out_->push_back(std::move(text)); }

private:
    std::shared_ptr<std::vector<std::string>> out_;
};

inline json::JsonValue parse(std::string_view text) {
    auto v = json::value_from_str(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : json::JsonValue();
}

class PluginFixture : public ::testing::Test {
protected:
    PluginFixture() {
        auto [sender, receiver] = make_channel<PollerRequest>();
        requests_.emplace(std::move(receiver));
        plugin_.socket = std::make_unique<RecordingSink>(sent_);
        plugin_.to_poller = std::move(sender);
        plugin_.plugin_uuid = "UUID";
    }

    // Feeds one message of the Stream Deck application.
    void deck(std::string_view text, Clock::time_point now = Clock::now()) {
        handle_message(plugin_, parse(text), now);
    }
    void appear(const std::string& context, const std::string& action, std::string_view settings = "{}") {
        deck(R"({"event":"willAppear","context":")" + context + R"(","action":"com.meridune.zevo.)" + action +
             R"(","payload":{"settings":)" + std::string(settings) + "}}");
    }
    void state(std::string_view document, Endpoint endpoint = {"http://127.0.0.1:1", "tok", "this machine"}) {
        apply_poller_event(plugin_, poller_event::State{std::move(endpoint), parse(document)});
    }

    // Everything sent since the last call, parsed.
    std::vector<json::JsonValue> take_sent() {
        std::vector<json::JsonValue> out;
        for (const std::string& text : *sent_)
            out.push_back(parse(text));
        sent_->clear();
        return out;
    }
    std::vector<std::string> take_raw() { return std::exchange(*sent_, {}); }
    std::vector<PollerRequest> take_requests() {
        std::vector<PollerRequest> out;
        std::optional<PollerRequest> r;
        while (requests_->try_receive(r) == Received::Item) {
            out.push_back(std::move(*r));
            r.reset();
        }
        return out;
    }
    // The messages of one event name, in order.
    static std::vector<json::JsonValue> of(const std::vector<json::JsonValue>& all, std::string_view event) {
        std::vector<json::JsonValue> out;
        for (const auto& m : all)
            if (const auto* e = m["event"].as_string(); e && *e == event)
                out.push_back(m);
        return out;
    }
    // The last title sent to a context in these messages; "<none>" for a
    // title removal, "<unsent>" when there was none.
    static std::string title_of(const std::vector<json::JsonValue>& all, std::string_view context) {
        std::string title = "<unsent>";
        for (const auto& m : of(all, "setTitle")) {
            if (*m["context"].as_string() != context)
                continue;
            const auto* t = m["payload"]["title"].as_string();
            title = t ? *t : "<none>";
        }
        return title;
    }

    std::shared_ptr<std::vector<std::string>> sent_ = std::make_shared<std::vector<std::string>>();
    std::optional<ChannelReceiver<PollerRequest>> requests_;
    Plugin plugin_;
};

} // namespace zevo::plugin::testing
