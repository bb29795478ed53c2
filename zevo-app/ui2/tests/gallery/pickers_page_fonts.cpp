// The Pickers page's font column: the font combo over a fixed list of fonts
// found on this machine, in its plain width and filling a compact panel's
// column. A pick shows in the readout as "<combo>: <label>".
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui2_widgets::gallery {

namespace {

using ui5::gallery::caption;

// Draws two font combos over one table of label and path pairs. Each combo edits its own static
// optional path, which outlives the frame, and an empty optional means no font of the table is
// picked. When a combo returns true, the path it left behind is turned back into a label for the
// readout.
const std::array<FontChoice, 14> fonts = {{
    {"dejavu sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"dejavu sans bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"dejavu sans mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    {"dejavu serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"dejavu serif italic", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf"},
    {"inter black", "/usr/share/fonts/opentype/inter/Inter-Black.otf"},
    {"inter light", "/usr/share/fonts/opentype/inter/Inter-Light.otf"},
    {"inter thin italic", "/usr/share/fonts/opentype/inter/Inter-ThinItalic.otf"},
    {"liberation mono", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"},
    {"liberation sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"liberation sans narrow", "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf"},
    {"liberation serif", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"},
    {"liberation serif bold", "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"},
    {"missing font", "/nowhere/missing.ttf"},
}};

// Searches the table by path, so "/nowhere/missing.ttf" gives "missing font". An empty optional
// and a path outside the table both end at the last return.
std::string_view label_of(const std::optional<std::string>& path) {
    if (path)
        for (const auto& [label, file] : fonts)
            if (file == *path)
                return label;
    return "(system default)";
}

// The name goes to the combo and also opens the readout line: picking the fourth font in the first
// combo reports "text-font: dejavu serif".
void sample(ui::Ui& ui, std::string_view name, std::optional<std::string>& font) {
    if (font_combo(ui, name, font, fonts))
        report_change(std::string(name) + ": " + std::string(label_of(font)));
    ui.add_space(14);
}

} // namespace

void pickers_page_fonts(ui::Ui& ui) {
    // Set once, on the first call; later frames keep the user's pick. Index 3 counts from 0 and is
    // "dejavu serif", so reordering the table changes the starting font.
    static std::optional<std::string> text_font = fonts[3].second;
    static std::optional<std::string> note_font;
    caption(ui, "Font combo, plain (230 wide)");
    sample(ui, "text-font", text_font);
    // Holds until the function returns, so it has to stand below the plain sample.
    ui5::MarkerScope compact(ui5::COMPACT_PANEL, true);
    caption(ui, "Font combo in a compact panel (the room's width)");
    sample(ui, "note-font", note_font);
}

} // namespace zevo::ui2_widgets::gallery
