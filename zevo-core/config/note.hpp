// A presenter note: a text box on the editing canvas that reminds the user of
// something. Notes live in a scene's `notes` list and never reach the output
// picture. The canvas editor creates them; there are no new-note values here.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/config/layer.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo {

// Spelled Center, unlike TextAlign's and CaptionAlign's Centre.
enum class NoteAlign { Left, Center, Right };

struct Note {
    std::uint64_t id = 0; // unique within the scene's notes
    std::string text;
    LayerRect rect; // the box on the canvas, shares of the frame
    Rgb font_color;
    Rgb background;
    float font_size = 0.0f;
    // What a stored note without these keys takes.
    NoteAlign align = NoteAlign::Left;
    float line_height = 1.25f;            // multiple of the text size
    float opacity = 0.92f;                // of the box; 1 is solid
    std::optional<std::string> font_path; // none: no font chosen

    bool operator==(const Note&) const = default;
};

} // namespace zevo
