// The preview notice as a banner: a rounded frame in the notice's colours
// around one row of the warning icon, the message on one line, and at the
// right the fix button (when the notice has one) and the close button. The
// banner changes nothing; it reports what was clicked in the frame of the
// click and leaves the rest to its host.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/text_layout.hpp"

#include <functional>
#include <optional>
#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::notices {

struct BannerColours {
    ui::Color32 fill{};
    ui::Color32 border{};
    ui::Color32 icon{};

    bool operator==(const BannerColours&) const = default;
};

// Amber (theme colours 20, 21, 29) for the stale-backend notice, the accent
// set (15, 16, 13) for every other one.
BannerColours banner_colours(bool stale, const theme::Theme& theme);

// The frame: the fill, a 1-point border, corner radius 12, margins 14 left
// and right, 10 above and below, around `content`, which is laid out
// exactly as wide as the room less 28.
void notice_frame(ui::Ui& ui, const BannerColours& colours, const std::function<void(ui::Ui&)>& content);

struct BannerInputs {
    BannerColours colours{};
    // Leads the message with "Your camera needs a quick update.".
    bool camera_update = false;
    // Shown as it is (already translated).
    std::string message{};
    // The fix button's English label (translated here) and what it stands
    // for; no button without a label.
    std::optional<std::string> button{};
    int action = 0;
    // For the text colour; the installed look when none.
    const theme::Theme* theme = nullptr;
};

struct BannerResult {
    bool dismissed = false;
    std::optional<int> chosen_action{};
    // Where the row's buttons lie.
    ui::Rect buttons{};
};

// The banner's text for a width: the lead sentence in "inter-semibold" 14
// and the message in the proportional 14, in the main text colour, one row
// cut with "…".
ui::TextLayout banner_text(const BannerInputs& in, float width);

// The row inside the frame, 32 points high.
BannerResult camera_update_banner(ui::Ui& ui, const BannerInputs& in);

} // namespace zevo::notices
