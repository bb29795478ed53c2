// The messages of a page session: what is sent to the browser and what is
// done with what it sends back. No networking here.
#include "zevo-app/capture/web.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/base64.hpp"
#include "zevo-core/pictures.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace zevo::cdp {
namespace {

using json::JsonValue;

JsonValue object(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue v = JsonValue::object();
    for (const auto& [key, value] : members)
        v.set(key, value);
    return v;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold for bytes
               // above 127, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The style hangs on the root element, so the script needs neither a head nor a body. With
// !important the rule wins over the page's ordinary background rules.
constexpr std::string_view transparent_style_script =
    "(()=>{const s=document.createElement('style');s.textContent='html,body{background:transparent "
    "!important}';document.documentElement.appendChild(s);})()";

// One overload for each kind of input, chosen by std::visit in input_command. A new kind in
// WebInput will not compile until it has an overload here.
struct InputToCommand {
    Command operator()(const web_input::Move& m) const {
        return {"Input.dispatchMouseEvent", object({{"type", "mouseMoved"}, {"x", m.x}, {"y", m.y}})};
    }
    Command operator()(const web_input::Button& b) const {
        // 1 is right and 2 is middle, unlike the numbering of browser mouse events, where 1 is
        // middle. 0 and every other value become left.
        const char* button = b.button == 1 ? "right" : b.button == 2 ? "middle" : "left";
        return {"Input.dispatchMouseEvent", object({{"type", b.pressed ? "mousePressed" : "mouseReleased"},
                                                    {"x", b.x},
                                                    {"y", b.y},
                                                    {"button", button},
                                                    {"clickCount", b.clicks}})};
    }
    Command operator()(const web_input::Wheel& w) const {
        return {"Input.dispatchMouseEvent",
                object({{"type", "mouseWheel"}, {"x", w.x}, {"y", w.y}, {"deltaX", w.dx}, {"deltaY", w.dy}})};
    }
    // The key events below carry no text field; the characters themselves travel in this command.
    Command operator()(const web_input::Text& t) const {
        return {"Input.insertText", object({{"text", t.text}})};
    }
    Command operator()(const web_input::Key& k) const {
        return {"Input.dispatchKeyEvent",
                object({{"type", k.down ? "keyDown" : "keyUp"}, {"key", k.key}, {"code", k.code}})};
    }
};

} // namespace

// Each field is folded into the running value, so order matters: 800 by 600 and 600 by 800 go
// through different steps. Equal keys must hash equally, so whatever is mixed in here must also
// count when keys are compared.
std::size_t WebKeyHash::operator()(const WebKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.url);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(key.width);
    mix(key.height);
    mix(key.transparent ? 1 : 0);
    return h;
}

Result<void> check_page_address(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "file:"})
        if (starts_with_ignoring_case(url, scheme) && url.size() > scheme.size())
            return {};
    return fail("Only http, https and file addresses can be shown as web pages.");
}

// In order of preference, as find_browser takes the first path that exists.
std::vector<std::filesystem::path> browser_candidates() {
    return {"/usr/lib/chromium/chromium", "/usr/bin/chromium",      "/usr/bin/chromium-browser",
            "/opt/google/chrome/chrome",  "/usr/bin/google-chrome", "/usr/bin/microsoft-edge"};
}

std::vector<std::string> browser_arguments(const WebKey& key, std::uint16_t port,
                                           const std::filesystem::path& profile, bool as_root) {
    // The port must be the one drive_page later connects to. A profile folder of its own makes
    // this a separate browser; with a shared one, the address could be handed to a browser already
    // running. The switches against throttling and backgrounding keep the page going at full speed
    // although no window shows it.
    std::vector<std::string> args = {
        "--headless=new",
        "--remote-debugging-port=" + std::to_string(port),
        "--hide-scrollbars",
        "--mute-audio",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-extensions",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-background-timer-throttling",
        "--disable-backgrounding-occluded-windows",
        "--disable-renderer-backgrounding",
        "--autoplay-policy=no-user-gesture-required",
        "--user-data-dir=" + profile.string(),
        "--window-size=" + std::to_string(key.width) + "," + std::to_string(key.height),
    };
    // The browser refuses to run as root inside its own sandbox.
    if (as_root)
        args.push_back("--no-sandbox");
    // Whatever the address holds, it is never read as a switch.
    args.push_back("--");
    args.push_back(key.url);
    return args;
}

// Turns the base64 text of a frame into RGBA pixels with straight alpha. Either decoding step can
// fail; the result is then empty and handle_message publishes nothing for that frame.
std::optional<RgbaImage> decode_frame(std::string_view data) {
    const auto bytes = base64::decode(data);
    if (!bytes)
        return std::nullopt;
    auto picture = pictures::decode(*bytes);
    if (!picture)
        return std::nullopt;
    // Told by the leading bytes of the data, not by what was asked for. JPEG has no alpha, so only
    // PNG pixels need the step below.
    const bool png = bytes->size() >= 4 && (*bytes)[0] == 0x89 && (*bytes)[1] == 'P' && (*bytes)[2] == 'N' &&
                     (*bytes)[3] == 'G';
    if (png) {
        // Transparent pages arrive with premultiplied colours.
        auto& px = picture->pixels;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            const unsigned a = px[i + 3];
            // Zero would divide by zero, and at 255 the colours are already right.
            if (a == 0 || a == 255)
                continue;
            // Divides the alpha out again, with a / 2 added for rounding. With alpha 128 a stored
            // 64 becomes (64 * 255 + 64) / 128 = 128. A stored 200 would give 398, more than a
            // byte holds, so the result is capped at 255.
            for (int c = 0; c < 3; ++c)
                px[i + c] = static_cast<std::uint8_t>(std::min(255u, (px[i + c] * 255u + a / 2) / a));
        }
    }
    return picture;
}

// The order counts: Page.enable turns on the page events that handle_message reacts to, and size
// and background are set before the screencast starts.
std::vector<Command> setup_commands(const WebKey& key) {
    std::vector<Command> out;
    out.push_back({"Page.enable", JsonValue::object()});
    // A scale factor of 1 makes one page pixel one picture pixel, so that Session::run can compare
    // a picture's size directly with the key's.
    out.push_back(
        {"Emulation.setDeviceMetricsOverride",
         object(
             {{"width", key.width}, {"height", key.height}, {"deviceScaleFactor", 1}, {"mobile", false}})});
    if (key.transparent) {
        // Alpha 0 replaces the white that the browser otherwise paints behind a page.
        out.push_back({"Emulation.setDefaultBackgroundColorOverride",
                       object({{"color", object({{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}})}})});
        // This covers documents loaded from now on; the command after it covers the one already
        // there.
        out.push_back(
            {"Page.addScriptToEvaluateOnNewDocument", object({{"source", transparent_style_script}})});
        out.push_back(clear_background_command());
    }
    out.push_back(start_screencast_command(key));
    return out;
}

// Transparent pages need PNG because JPEG would lose the alpha. All others take the smaller JPEG.
// The size limits are the key's own, so a page of the right size is not scaled down.
Command start_screencast_command(const WebKey& key) {
    if (key.transparent)
        return {"Page.startScreencast", object({{"format", "png"},
                                                {"maxWidth", key.width},
                                                {"maxHeight", key.height},
                                                {"everyNthFrame", 1}})};
    return {"Page.startScreencast", object({{"format", "jpeg"},
                                            {"quality", 80},
                                            {"maxWidth", key.width},
                                            {"maxHeight", key.height},
                                            {"everyNthFrame", 1}})};
}

Command stop_screencast_command() {
    return {"Page.stopScreencast", JsonValue::object()};
}

Command clear_background_command() {
    return {"Runtime.evaluate", object({{"expression", transparent_style_script}})};
}

Command input_command(const WebInput& input) {
    return std::visit(InputToCommand{}, input);
}

// Gives for example {"id":1,"method":"Page.enable","params":{}}. The id comes from the caller, who
// must not use one twice in a session.
std::string command_text(std::uint64_t id, const Command& command) {
    JsonValue v = object({{"id", id}, {"method", command.method}, {"params", command.params}});
    // Commands are built here and never nest deeply.
    return json::to_compact(v).value_or(std::string());
}

// Sorts one message from the browser. Lasting effects go into shared; what only the session needs
// to react to comes back in Handled. Text that is not JSON changes nothing and gives an empty
// Handled.
Handled handle_message(std::string_view text, WebShared& shared,
                       const std::function<void(std::int64_t session_id)>& acknowledge) {
    auto parsed = json::value_from_str(text);
    if (!parsed)
        return {};
    const JsonValue& message = *parsed;
    const std::string* method = message["method"].as_string();
    const bool is_frame = method && *method == "Page.screencastFrame";
    // Replies to commands have neither method nor params, so both lookups can come back empty.
    const auto session_id = message["params"]["sessionId"].as_i64();

    Handled handled;
    if (is_frame && session_id) {
        // Done before decoding, so that a frame that cannot be decoded is acknowledged too. The
        // browser holds back further frames while earlier ones go unanswered, and the stream would
        // stall.
        acknowledge(*session_id);
        handled.acknowledged = true;
    }

    if (message.find("error")) {
        // A refused command only changes the status; the session goes on.
        const std::string* why = message["error"]["message"].as_string();
        shared.set_status("Browser refused a command: " + (why ? *why : std::string("unknown error")));
    } else if (method && *method == "Page.frameNavigated") {
        const JsonValue& frame = message["params"]["frame"];
        const std::string* url = frame["url"].as_string();
        // A frame with a parentId is embedded in another one, and its navigation does not change
        // the address of the page.
        if (url && !frame.find("parentId"))
            shared.set_page_url(*url);
    } else if (method && *method == "Page.domContentEventFired") {
        handled.document_ready = true;
    } else if (is_frame && session_id) {
        if (const std::string* data = message["params"]["data"].as_string()) {
            if (auto picture = decode_frame(*data)) {
                // Read before the next line moves the picture away.
                handled.picture_size = std::pair{picture->width, picture->height};
                shared.latest.publish(std::move(*picture));
                shared.mark_live();
            }
        }
    }
    return handled;
}

} // namespace zevo::cdp
