// A name card ("lower third"): a panel with a top line and a second line
// that enters, stays and leaves again. Sizes are pixels of a 720-line
// picture. Default member values are those of a new card.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/overlay/anchor.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo {

// SlideLeft comes in from the left edge and leaves to it, SlideUp rises from
// below the bottom edge; Fade and Wipe stay in place.
enum class LowerThirdAnim { SlideLeft, SlideRight, SlideUp, SlideDown, Fade, Wipe };

struct LowerThird {
    bool enabled = true;
    std::string title = default_title();
    std::string subtitle = default_subtitle();
    Anchor anchor = Anchor::BottomLeft;
    float offset_x = 0.0f; // share of the frame width, positive to the right
    float offset_y = 0.0f; // share of the frame height, positive downwards
    LowerThirdAnim anim = LowerThirdAnim::SlideLeft;
    std::uint32_t in_ms = 450;                     // at most 5000 count
    std::uint32_t hold_ms = 4000;                  // counts within 200..120000
    std::uint32_t out_ms = 350;                    // at most 5000 count
    std::optional<std::string> font_path;          // none: the default font
    std::optional<std::string> subtitle_font_path; // none: the top line's font
    float title_size = 38.0f;
    float subtitle_size = 22.0f;
    Rgb title_colour{255, 255, 255};
    Rgb subtitle_colour{210, 214, 222};
    Rgb panel_colour{16, 20, 28};
    float panel_opacity = 0.82f;
    std::uint32_t padding = 18;
    bool accent = true; // the stripe along the panel's left edge
    Rgb accent_colour{90, 170, 255};

    static std::string default_title();    // "Your Name"
    static std::string default_subtitle(); // "What you do"

    // Enabled, and a line that is not blank once white space is trimmed.
    bool is_showable() const;
    // The length of one play: entrance, hold and exit as they count.
    std::uint32_t total_ms() const;
    // The eased visibility (0..1) `elapsed_ms` after the start of a play;
    // none once the play is over.
    std::optional<float> progress_at(std::uint64_t elapsed_ms) const;

    // Every field compared; a NaN never equals.
    bool operator==(const LowerThird&) const = default;
};

} // namespace zevo
