// The source editor under the Sources panel: the form that edits one entry
// of the source library in place (its name, its kind, the settings of that
// kind, the colour behind it, mirroring and rotation), and the pure rules it
// shows: the kinds with their default sources, what a web address is, and
// the slide stepper's state.
#pragma once

#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/canvas/camera_rows.hpp"
#include "zevo-app/capture/screen.hpp"
#include "zevo-app/capture/window_capture.hpp"
#include "zevo-core/config/source_library.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::sources_panel {

// The kinds of the kind menu, in its order (the order of Source's
// variants); a picked kind starts from its default source.
using add_element::kind_of;
using add_element::source_kinds;
using add_element::SourceKind;
// The kind's English name ("Screen share", "Web page", ...), to translate.
std::string_view kind_name(SourceKind kind);

// What a web source's address is, which decides the lines under it.
enum class WebLinkKind : std::uint8_t {
    Room,         // a sketchpad room: `code`, and `link` the room's drawing page
    Push,         // a remote-camera view: `link` the push link for the sender
    RemoteNoView, // a remote-camera link without a view id
    Other,        // anything else, a blank address too
};
struct WebLink {
    WebLinkKind kind = WebLinkKind::Other;
    std::string code{};
    std::string link{};
    bool operator==(const WebLink&) const = default;
};
WebLink web_link_case(std::string_view url, std::string_view sketchpad_base);

// The slide stepper of a deck: the "{shown} / {count}" label and which
// arrows work. A stored slide past the end still shows as it is, so that
// the left arrow can bring it back.
struct SlideStepper {
    std::string label{};
    bool previous = false;
    bool next = false;
    bool operator==(const SlideStepper&) const = default;
};
SlideStepper slide_stepper(std::uint64_t slide, std::size_t count);

// What the editor shows besides the entry, read before it runs.
struct EditorInputs {
    std::span<const screen::DisplayInfo> displays{};
    std::span<const window_capture::WindowInfo> windows{};
    // The error of the entry's capture worker (screen, window or deck).
    std::optional<std::string> capture_error{};
    // Background removal's error, for the camera's rows.
    std::optional<std::string> background_error{};
    // The loaded deck's number of slides.
    std::optional<std::size_t> slide_count{};
    std::string sketchpad_base{};
    std::string sketchpad_room{};
    // Where the camera's picture and video buttons ask for a file.
    FileChoosers files{};
};

struct EditorResult {
    // A field of the entry changed in this frame.
    bool changed = false;
    // "Choose image…" or "Choose PowerPoint file…" was pressed: the caller
    // shows the file dialog and stores the path.
    bool choose_file = false;
};

// Draws the editor of `entry` and applies this frame's input to it.
EditorResult source_editor(ui::Ui& ui, NamedSource& entry, const EditorInputs& inputs);

// The kind drop-down's list: one line per kind, `current` selected; the
// kind clicked in this frame goes to `picked`.
void kind_menu(ui::Ui& ui, SourceKind current, std::optional<SourceKind>& picked);

} // namespace zevo::sources_panel
