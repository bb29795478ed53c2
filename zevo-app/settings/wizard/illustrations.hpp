// The picture in the tour window's left column: what the current page is
// about, drawn with the user's own data. Welcome shows the picture going
// from a scene through the camera name into the video apps; Install camera
// and Ready a video app's camera list (in that app's own light look, in
// both themes); Camera the live camera; Starting scene the picked scene's
// miniature; Starter or Expert the left toolbar of the mode. It only
// paints, except that the Camera picture keeps the camera's newest picture
// in a texture of the App's and asks for the next frame soon.
#pragma once

#include "zevo-app/settings/wizard/tour_state.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
class CameraFrameSlot;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::wizard {

// What the pictures read of the App (nothing is written back but the
// camera texture's number).
struct IllustrationInputs {
    std::string device_name{};
    // The cameras found at start, by name, and the one filmed.
    std::vector<std::string> cameras{};
    std::uint32_t camera_index = 0;
    std::size_t scene_count = 0;
    std::string active_scene{};
    bool expert = false;
    std::optional<std::uint8_t> start_pick{};
    // The camera worker's newest picture; null: none.
    std::shared_ptr<const CameraFrameSlot> camera_frame{};
    // The number of the texture "wizard-cam", kept by the App; null: not
    // kept.
    std::optional<std::uint64_t>* camera_texture = nullptr;
};
IllustrationInputs illustration_inputs(App& app);

// Paints the picture of `step` into `panel` (any value past Ready paints
// Install camera's).
void paint_illustration(ui::Ui& ui, const IllustrationInputs& in, TourStep step, const ui::Rect& panel);
// The same over the App.
void preview_step(App& app, ui::Ui& ui, TourStep step, const ui::Rect& panel);

// A picture's small heading: the text (as shown) in "inter-semibold" 12.5
// with 0.9 points between letters, muted, at x = left + 28, top `y`.
void illustration_heading(ui::Ui& ui, const ui::Rect& panel, std::string_view text, float y);
// A note under a picture: the icon (16 points, muted) centred at (left +
// 36, y + 9) and the text as shown (13 points, 19-point rows, secondary)
// from (left + 56, y), wrapped to the panel's width less 84.
void illustration_note(ui::Ui& ui, const ui::Rect& panel, std::string_view icon, std::string_view text,
                       float y);

// The Starting scene picture's miniature: the picked scene's, as its card
// shows it; arrangement 0 with nothing picked.
SplitArrangement illustration_arrangement(std::optional<std::uint8_t> pick);

// "Preview · {camera}": the name of the camera at `index`; just "Preview"
// when the index is outside the list (no camera found).
std::string camera_badge_text(std::span<const std::string> cameras, std::uint32_t index);

// A row of the mock toolbar: an icon and its label, or (no icon) a group
// title. English labels, shown translated.
struct ToolbarRow {
    std::string_view icon{};
    std::string_view label{};
    bool operator==(const ToolbarRow&) const = default;
};
std::span<const ToolbarRow> toolbar_rows(bool expert);
// The bar's height: its rows at 24 points (Expert) or 32 (Starter), plus
// 20.
float toolbar_height(bool expert);

// A row of the mock video app's camera list.
enum class MockRowKind : std::uint8_t { Selected, Plain, AfterInstall };
struct MockRow {
    std::string name{};
    MockRowKind kind = MockRowKind::Plain;
    bool operator==(const MockRow&) const = default;
};
// The list before the camera is installed: the first camera (selected),
// "Integrated Camera", and the camera name as it will come.
std::array<MockRow, 3> install_rows(std::span<const std::string> cameras, std::string_view device_name);
// The list in a video app afterwards: the first camera, the camera name
// (selected), "Integrated Camera".
std::array<MockRow, 3> ready_rows(std::span<const std::string> cameras, std::string_view device_name);
// The room of a row's name in a row `row_width` wide: 40 less, and 90 less
// again beside the "after install" pill.
float mock_name_width(float row_width, MockRowKind kind);

// The pictures of the pages, each into `panel`.
void welcome_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel);
void install_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel);
void ready_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel);

} // namespace zevo::wizard
