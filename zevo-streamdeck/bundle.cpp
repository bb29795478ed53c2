/*
 * Builds the plugin folder's manifest and its SVG icons from one table of actions. The name list
 * is derived from that table at compile time, and the icon files are written from the list, so
 * they match the paths the manifest gives. write_bundle creates the folders first, then writes the
 * manifest, then the icons, and stops at the first failure.
 */
#include "zevo-streamdeck/bundle.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-streamdeck/key_image.hpp"
#include "zevo-streamdeck/plugin.hpp"

#include <array>
#include <fstream>

namespace zevo::plugin {

namespace {

struct ActionInfo {
    std::string_view name;
    std::string_view title;
    std::string_view tooltip;
};

// A name here becomes part of the action's UUID and its icon path, so renaming one changes both,
// and keys already placed under the old UUID no longer match. A new row needs the size raised here
// and in the name list below.
constexpr std::array<ActionInfo, 23> actions{{
    {"live", "Go live", "Press to go live; hold to stop"},
    {"show", "Show window", "Brings Zevo Studio to the front"},
    {"status", "Status", "Shows whether you are on air"},
    {"mute", "Mute", "Mutes or unmutes the microphone"},
    {"flip", "Flip", "Mirrors the picture"},
    {"blank", "Blank", "Blanks the picture"},
    {"break", "Break", "Starts a break countdown"},
    {"layer", "Layer", "Shows or hides a layer"},
    {"scene", "Scene", "Switches to a scene"},
    {"set", "Scene set", "Switches to a scene set"},
    {"stream", "Stream", "Press to start streaming; hold to stop"},
    {"record", "Record", "Starts or stops recording"},
    {"freeze", "Freeze", "Freezes the picture"},
    {"nextset", "Next set", "Switches to the next scene set"},
    {"prevset", "Previous set", "Switches to the previous scene set"},
    {"preview", "Preview", "Opens or closes the preview window"},
    {"namecard", "Name card", "Press to show the name card; hold to hide it"},
    {"annotate", "Drawing", "Turns the drawing page on or off"},
    {"snapshot", "Snapshot", "Saves a still picture"},
    {"nextscene", "Next scene", "Switches to the next scene"},
    {"prevscene", "Previous scene", "Switches to the previous scene"},
    {"countdown", "Countdown", "Starts or stops the countdown"},
    {"scenedial", "Scene dial", "Turn to change scenes; press to show Zevo Studio"},
}};

// Copies the names into an array of their own because a span of names needs them side by side, not
// spread through the structs. The array is static, so the span handed out stays valid for the
// whole run.
constexpr std::array<std::string_view, 23> names = [] {
    std::array<std::string_view, 23> out{};
    for (std::size_t i = 0; i < actions.size(); ++i)
        out[i] = actions[i].name;
    return out;
}();

// The list icons are the key icons drawn in a light ink.
std::string list_icon(std::string_view name) {
    // A name without a drawing yields empty text, and write_bundle then writes an empty file
    // without reporting an error.
    std::string svg = key_image::icon_svg(name).value_or("");
    // The 12 is the length of "currentColor". The search resumes at the replaced spot, which is
    // fine because the colour put there does not contain the word, so the loop ends.
    for (std::size_t at = svg.find("currentColor"); at != std::string::npos;
         at = svg.find("currentColor", at))
        svg.replace(at, 12, "#E6E8EF");
    return svg;
}

} // namespace

std::span<const std::string_view> action_names() {
    return names;
}

json::JsonValue bundle_manifest(std::string_view version) {
    json::JsonValue list = json::JsonValue::array();
    for (const ActionInfo& a : actions) {
        // The path has no extension, as the Stream Deck manifest expects: "icons/live" refers to
        // the file write_bundle saves as icons/live.svg.
        const std::string icon = "icons/" + std::string(a.name);
        json::JsonValue state = json::JsonValue::object();
        state.set("Image", icon);
        json::JsonValue action = json::JsonValue::object();
        action.set("Icon", icon);
        action.set("Name", a.title);
        action.set("PropertyInspectorPath", "inspector.html");
        action.set("States", json::JsonValue(json::JsonValue::Array{state}));
        action.set("Tooltip", a.tooltip);
        action.set("UUID", std::string(action_prefix) + std::string(a.name));
        json::JsonValue controllers = json::JsonValue::array();
        // The dial action is offered for encoders only and the rest for keys only. The Encoder
        // block holds the touch strip layout and the hints for each gesture, so it is added just
        // for the dial.
        if (a.name == "scenedial") {
            controllers.push("Encoder");
            json::JsonValue trigger = json::JsonValue::object();
            trigger.set("Push", "Show Zevo Studio");
            trigger.set("Rotate", "Next or previous scene");
            trigger.set("Touch", "Show Zevo Studio");
            json::JsonValue encoder = json::JsonValue::object();
            encoder.set("layout", "$B1");
            encoder.set("TriggerDescription", std::move(trigger));
            action.set("Encoder", std::move(encoder));
        } else {
            controllers.push("Keypad");
        }
        action.set("Controllers", std::move(controllers));
        list.push(std::move(action));
    }
    json::JsonValue os = json::JsonValue::object();
    os.set("MinimumVersion", "10");
    os.set("Platform", "windows");
    json::JsonValue software = json::JsonValue::object();
    software.set("MinimumVersion", "6.4");
    json::JsonValue manifest = json::JsonValue::object();
    manifest.set("Actions", std::move(list));
    manifest.set("Author", "Meridune");
    manifest.set("Category", "Zevo Studio");
    // Reuses the status action's icon, so the table must keep a "status" row for this file to
    // exist.
    manifest.set("CategoryIcon", "icons/status");
    manifest.set("CodePath", "zevo-streamdeck");
    manifest.set("Description", "Switch scenes, go live and control Zevo Studio from your Stream Deck.");
    manifest.set("Icon", "icons/status");
    manifest.set("Name", "Zevo Studio");
    // The manifest format wants a list here, even for a single system.
    manifest.set("OS", json::JsonValue(json::JsonValue::Array{os}));
    manifest.set("SDKVersion", 2);
    manifest.set("Software", std::move(software));
    manifest.set("URL", "");
    manifest.set("UUID", "com.meridune.zevo");
    manifest.set("Version", version);
    return manifest;
}

// Existing files of the same names are overwritten and others in the folder are left alone. After
// a failure, the files already written stay behind.
Result<void> write_bundle(const std::filesystem::path& folder, std::string_view version) {
    std::error_code ec;
    // Creating the subfolder also creates the bundle folder above it, and folders that already
    // exist are not an error.
    std::filesystem::create_directories(folder / "icons", ec);
    if (ec)
        return fail("Could not make the bundle folder: " + ec.message());
    // A failed open leaves the stream in a failed state that the output does not clear, so the
    // check at the end reports it too. Binary mode keeps line ends as they are on every platform.
    auto write = [](const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return static_cast<bool>(out);
    };
    auto text = json::to_pretty(bundle_manifest(version));
    // A manifest that cannot be turned into text is reported with the same message as a failed
    // write.
    if (!text || !write(folder / "manifest.json", *text))
        return fail("Could not write " + (folder / "manifest.json").string());
    for (std::string_view name : names)
        if (!write(folder / "icons" / (std::string(name) + ".svg"), list_icon(name)))
            return fail("Could not write the icon of " + std::string(name));
    return {};
}

} // namespace zevo::plugin
