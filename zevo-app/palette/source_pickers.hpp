// The controls inside a library source's rows: the camera, its background
// treatment and smart zoom, the display and the window to capture, the
// picture or slide deck with the file shown beside its button, and the
// slide stepper. Each control looks its entry up again by id, edits one
// field of it in place and draws nothing for an entry that is gone or of
// another kind. Combo boxes pair their own identifier with the caller's
// salt, so one source edited in two places keeps two states.
#pragma once

#include "zevo-app/palette/layer_pickers.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
struct NamedSource;
namespace screen {
struct DisplayInfo;
}
namespace window_capture {
struct WindowInfo;
}
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

using Library = std::vector<NamedSource>;

// "Device": the cameras found at start by name; a click sets `index` to
// the entry's position. The closed text is "(none)" for an index beyond
// the list.
ui::Response camera_device_pick(ui::Ui& ui, std::string_view salt, std::span<const std::string> cameras,
                                std::uint32_t& index);

// "On" on the camera's background effect and, while on, the mode combo;
// picking the mode already set is no change.
bool background_mode_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt);
// What replaces the camera's background, by mode: the blur strength, a
// picture or a video chosen at once, or a colour.
bool background_replace_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt,
                             const FilePicking& files);
bool smart_zoom_toggle(ui::Ui& ui, Library& library, std::uint64_t id);
// The amount, 1.0 to 3.0 "×".
bool smart_zoom_field(ui::Ui& ui, Library& library, std::uint64_t id);

// The display combo ("Primary display" first, then every display; every
// click a change) and the "Cursor" toggle.
bool screen_device_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt,
                        std::span<const screen::DisplayInfo> displays);
// The window combo: a click copies the window's title and program.
bool window_pick(ui::Ui& ui, Library& library, std::uint64_t id, std::string_view salt,
                 std::span<const window_capture::WindowInfo> windows);

// "Choose image…" or "Choose PowerPoint file…" and the file beside it;
// `clicked` holds the button's click of this frame.
void image_pick(ui::Ui& ui, const Library& library, std::uint64_t id, bool& clicked);
void powerpoint_pick(ui::Ui& ui, const Library& library, std::uint64_t id, bool& clicked);

// "Previous slide", "{} / {}" and "Next slide"; a click sets `step` to -1
// or +1.
void slide_buttons(ui::Ui& ui, const Library& library, std::uint64_t id, int& step, std::size_t count);
// The slide after a step, held to 0 and to count - 1 (the slide itself
// for an empty deck).
std::uint64_t stepped_slide(std::uint64_t slide, int step, std::size_t count);

} // namespace zevo::palette
