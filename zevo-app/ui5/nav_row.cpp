/*
 * Draws the settings window's page list one row at a time and names colours, both from constant
 * tables. The caller owns the selection: it passes `selected` in and acts on the returned click,
 * and nothing is remembered here between frames. Tables hold English keys; the row and colour_name
 * translate them, while settings_nav_title returns the key itself.
 */
#include "zevo-app/ui5/nav_row.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <array>
#include <string_view>

namespace zevo::ui5 {

namespace {

struct NavPage {
    std::string_view icon;
    std::string_view title;
    std::string_view summary;
};

// The order fixes the page indices. More entries than NAV_PAGE_COUNT will not compile, but fewer
// would leave blank rows at the end.
constexpr std::array<NavPage, NAV_PAGE_COUNT> pages{{
    {"scene", i18n::key("Scene"), i18n::key("Source, layers, look")},
    {"breakic", i18n::key("Break"), i18n::key("Countdown screen, message")},
    {"namecard", i18n::key("Name cards"), i18n::key("People and card style")},
    {"zevo", i18n::key("Camera & sound"), i18n::key("What other apps receive")},
    {"hotkey", i18n::key("Shortcuts"), i18n::key("Keys for every action")},
    {"settings", i18n::key("General"), i18n::key("Recordings, start-up, look")},
}};

struct NamedColour {
    Rgb rgb;
    std::string_view name;
};

constexpr std::array<NamedColour, 6> named_colours{{
    {{255, 255, 255}, i18n::key("white")},
    {{255, 209, 102}, i18n::key("yellow")},
    {{156, 144, 255}, i18n::key("violet")},
    {{31, 208, 138}, i18n::key("green")},
    {{255, 77, 100}, i18n::key("red")},
    {{17, 20, 27}, i18n::key("black")},
}};

constexpr float row_height = 52;
constexpr float row_rounding = 8;
// The icon box ends at 30, so the text starts 12 points after it.
constexpr float text_left = 42;
constexpr float text_right = 10;

} // namespace

bool settings_nav_row(ui::Ui& ui, std::size_t index, bool selected) {
    // Allocated before the index is tested, so that a row outside the list still takes up its
    // height.
    const ui::Response r = ui.allocate_exact({ui.available_size().x, row_height}, ui::Sense::click_only());
    if (index >= pages.size())
        return false;
    const NavPage& page = pages[index];
    const std::string_view title = i18n::tr(page.title);
    const std::string_view summary = i18n::tr(page.summary);
    const ui::Painter painter = ui.painter();
    const ui::Rect& rect = r.rect;

    // Selection wins over hover; a merely hovered row gets the same fill without the outline.
    if (selected)
        painter.rect(rect, row_rounding, palette(3), ui::Stroke{1, palette(6)});
    else if (r.hovered)
        painter.rect_filled(rect, row_rounding, palette(3));

    const ui::Rect icon_box{rect.min + ui::Vec2{12, 10}, rect.min + ui::Vec2{30, 28}};
    icons::paint_icon(ui, icon_box, page.icon, 18, selected ? palette(13) : palette(9));
    // A long translation ends in "…" before the row's edge.
    const float text_width = rect.width() - text_left - text_right;
    // A row 260 points wide leaves 260 - 42 - 10 = 208 for each of the two lines.
    painter.text_fit(rect.min + ui::Vec2{text_left, 8}, ui::Align2::left_top(), title,
                     ui::FontId{"inter-semibold", 14}, selected || r.hovered ? palette(8) : palette(9),
                     text_width);
    painter.text_fit(rect.min + ui::Vec2{text_left, 26}, ui::Align2::left_top(), summary,
                     ui::FontId{"inter-medium", 13}, palette(10), text_width);
    if (r.has_focus)
        focus_ring(painter, rect, 10);

    // Announces both lines as one label, such as "Scene, Source, layers, look", together with the
    // selected state.
    r.widget_info([&] {
        std::string label(title);
        label.append(", ").append(summary);
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Selectable, r.enabled, selected,
                                                std::move(label));
    });
    return r.clicked;
}

std::string_view settings_nav_title(std::size_t index) {
    return index < pages.size() ? pages[index].title : std::string_view{};
}

std::string colour_name(Rgb colour) {
    // One step off in a single channel is no match: 255, 209, 102 is "yellow", but 255, 209, 103
    // becomes "#FFD167".
    for (const NamedColour& named : named_colours)
        if (named.rgb == colour)
            return std::string(i18n::tr(named.name));
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t channel : {colour.r, colour.g, colour.b}) {
        // The high four bits come first, then the low four, so 10 is written "0A" and each channel
        // keeps two digits.
        text += digits[channel >> 4];
        text += digits[channel & 0xF];
    }
    return text;
}

} // namespace zevo::ui5
