// The editor of the scene's frame border: its fill (a colour, a picture or
// a video), thickness, inset, corner rounding and opacity. The file buttons
// only ask; the border entry opens the dialog once the editor is done.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

struct BorderPanelInputs {
    AppConfig& settings;
    bool& changed;
    bool& pick_image;
    bool& pick_video;
};

void border_panel(const BorderPanelInputs& in, const std::array<ui::Ui*, 3>& targets);

// A pixel value from the slider as the border stores it: rounded to the
// nearest whole number and held to the unsigned 32-bit range; none for a
// value that is no finite number.
std::optional<std::uint32_t> border_pixels(double value);

// The border entry: the editor, then the file dialog a button asked for,
// a chosen file stored as the border's picture or video. True when the
// settings changed.
bool border_entry(App& app, ui::Ui& ui);

} // namespace zevo::palette
