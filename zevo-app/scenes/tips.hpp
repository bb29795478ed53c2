// The two first-use tips over the stage: how to change the picture, and,
// once an element was added, how to place it. Each shows until its "Got it"
// is pressed, which is saved. Which tip shows, and where, is the main
// window's choice; this is the card's content and the dismissal.
#pragma once

#include <string>
#include <string_view>

namespace zevo {
class App;
}

namespace zevo::theme {
struct Theme;
}

namespace zevo::ui {
class Ui;
}

namespace zevo::strip {

// A tip's two lines, translated: the first tip's, or the second's.
struct TipLines {
    std::string bold;
    std::string help;
};
TipLines tip_lines(bool first);

// One row: the sparkle, the two lines, then "Got it", whose click sets
// `dismiss`.
void got_it_tip(ui::Ui& ui, const theme::Theme& look, std::string_view bold, std::string_view help,
                bool& dismiss);
// The column of the two lines, at most 460 points wide; the help line wraps.
void got_it_text(ui::Ui& ui, std::string_view bold, const theme::Theme& look, std::string_view help);

// "Got it" on the first tip, or on the second (which also forgets that an
// element was just added); saved at once.
void dismiss_tip(App& app, bool first);

} // namespace zevo::strip
