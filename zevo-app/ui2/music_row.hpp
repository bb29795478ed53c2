// The block of settings rows that sets up a screen's background music: the
// "Play music" switch and, while it is on, the file, the output device, the
// volume, the two fades (when asked for) and the repeat switch. It edits the
// record in place; choosing a file is left to the caller's file dialog.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zevo {
struct MusicSettings;
struct OutputDevice;
} // namespace zevo

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

struct MusicRowResult {
    bool changed = false;     // some field of the record changed in this frame
    bool choose_file = false; // "Choose…" was clicked in this frame
};

// `salt` ("blank_music", "cd_music") keeps the device list's popup, id
// (salt, "dev-pop") under the layout's id, apart from another block's.
MusicRowResult music_row(ui::Ui& ui, std::string_view salt, MusicSettings& music,
                         std::span<const OutputDevice> devices, bool show_fades);

// A fade slider's value as whole milliseconds: rounded toward zero, anything
// below 0 (or no number) 0, anything above the range its largest value.
std::uint32_t fade_ms_from_slider(float value);

} // namespace zevo::ui2_widgets
