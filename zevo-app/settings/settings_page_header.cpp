// The top of every settings page and the host that draws the page in the
// window's body.
#include "zevo-app/settings/settings_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/presets_ui.hpp"
#include "zevo-app/settings/settings_pages.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/callout.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace zevo::settings {

namespace {

// Indexed by the numeric value of SettingsCategory, so the entries must keep the enum's order. If
// CATEGORY_COUNT grows without a new entry here, the code still compiles and the last description
// is empty.
constexpr std::array<std::string_view, CATEGORY_COUNT> descriptions{
    i18n::key("Settings for the scene that is on now. Changes show live. Edit each element by clicking it in "
              "the picture."),
    i18n::key("The screen other apps see while you step away, and the countdown that brings you back."),
    i18n::key("The people who appear on screen and the card that introduces them."),
    i18n::key("What other apps receive from Zevo Studio, and what a recording captures."),
    i18n::key("Keys for every action, here and in every other app."),
    i18n::key("How Zevo Studio starts, how much it shows, and where it saves things."),
};

constexpr float description_width = 640;
constexpr float guide_square = 34;
constexpr float button_gap = 8;
constexpr float header_gap = 12;
constexpr float export_height = 34;

// Text laid out at most `wrap` wide, at the next place of `ui`.
void wrapped(ui::Ui& ui, std::string text, ui::TextFormat format, float wrap) {
    // Measures the text, reserves exactly that size and paints at the reserved corner, so whatever
    // comes next starts clear of the text however many lines it took. A negative wrap width counts
    // as 0.
    ui::TextLayout layout = ui::TextLayout::single(std::move(text), format);
    layout.wrap_width = std::max(0.0f, wrap);
    const ui::Rect at = ui.allocate_space(ui::Painter::text_size(layout));
    ui.painter().text(at.min, ui::Align2::left_top(), layout);
}

std::string title_of(const App& app, SettingsCategory category) {
    std::string title(i18n::tr(category_name(category)));
    // The scene's name is the user's: never translated.
    if (category == SettingsCategory::Scene)
        title.append(" · ").append(app.config().active_profile_ref().name);
    return title;
}

// The Scene page's buttons at the header's right in Expert mode: the
// guide at "presets" and "Export this scene…". Its width.
float export_buttons_width() {
    const float text =
        ui::Painter::text_size(i18n::tr("Export this scene…"), ui::FontId{"inter-semibold", 14}).x;
    // With a text 130 points wide this gives 34 + 8 + 130 + 92 = 264. It is measured in the
    // current language, so a longer translation takes more room from the title.
    return guide_square + button_gap + text + 92;
}

void export_buttons(App& app, ui::Ui& ui, const ui::Rect& room) {
    const float top = room.min.y;
    // Replaced by the button's real rectangle once it is drawn. The guide square is placed against
    // that, because the room's width was worked out beforehand from the text alone.
    ui::Rect drawn = room;
    // Laid out from the right, so a button narrower than the room still ends at the header's right
    // edge.
    ui.child_at(room, ui::Layout::right_to_left(ui::Align::Min), [&](ui::Ui& slot) {
        const ui::Response r = ui5::icon_text_button(slot, "exportic", i18n::tr("Export this scene…"),
                                                     ui5::ButtonKind::Secondary, export_height);
        ui::on_hover_text(r, i18n::tr("Writes this scene plus the sources and name card it uses, so it works "
                                      "on someone else's machine"));
        drawn = r.rect;
        if (r.clicked)
            presets_ui::export_scene(app);
    });
    // 8 points left of the button as drawn.
    const float right = drawn.min.x - button_gap;
    // For a button whose left edge is at x 500, `right` is 492 and the square spans 458 to 492.
    ui5::guide_button(ui, ui::Rect{{right - guide_square, top}, {right, top + guide_square}}, "presets");
}

} // namespace

void page_header(App& app, ui::Ui& ui, SettingsCategory category) {
    const theme::Theme& look = theme::active();
    ui.vertical([&](ui::Ui& header) {
        // No automatic spacing inside the header: the gaps are the ones added by hand below.
        header.style_mut().item_spacing_y = 0;
        float width = header.available_size().x;
        if (category == SettingsCategory::Scene && config::ui_mode(app.config().ui.mode) == UiMode::Expert) {
            const float buttons = export_buttons_width();
            const ui::Vec2 at = header.cursor();
            export_buttons(app, header,
                           ui::Rect{{at.x + width - buttons, at.y}, {at.x + width, at.y + export_height}});
            // In a header 700 wide with 264 for the buttons, they take 436 to 700 and the text
            // keeps 700 - 264 - 12 = 424. In a very narrow window the width stops at 0.
            width = std::max(0.0f, width - buttons - header_gap);
        }

        ui::TextFormat title;
        title.family = "inter-semibold";
        title.size = 22;
        title.letter_spacing = -0.22f;
        title.color = look[8];
        wrapped(header, title_of(app, category), title, width);
        header.add_space(6);

        ui::TextFormat description;
        description.size = 14;
        description.color = look[9];
        // A value beyond the table gets an empty description instead of an out-of-range read.
        const std::size_t i = static_cast<std::size_t>(category);
        wrapped(header, std::string(i18n::tr(i < descriptions.size() ? descriptions[i] : std::string_view{})),
                description, std::min(width, description_width));
        // Taken as room: a trailing space alone would not reach the page.
        header.allocate_space({0, 20});

        // Refers to the panel state itself, so the reset below clears the hint for page_body too.
        // The hint is kept untranslated, since page_body compares it with the elements' titles;
        // only the text shown here is translated.
        std::optional<std::string>& hint = app.panels().settings_hint;
        if (!hint)
            return;
        // The section as the page shows it, in the user's language.
        const std::string text = i18n::tr_fill("Look under \u201c{}\u201d", i18n::tr_stored(*hint));
        // page_body runs after this header in the same frame, so it finds the hint gone at once
        // and drops its note of having scrolled to it.
        if (ui2_widgets::callout(header, ui2_widgets::CalloutKind::Info, text, i18n::tr("Got it")))
            hint.reset();
        header.allocate_space({0, 12});
    });
}

void page_body_host(ui::Ui& ui, App& app, SettingsCategory category) {
    ui5::apply_compact_style(ui);
    // Lives until the end of this function, so both the header and the body are drawn under it.
    const ui5::MarkerScope<bool> settings_layout(ui5::COMPACT_PANEL, true);
    // The page takes the whole content width, however little it draws.
    ui.style_mut().item_spacing_y = 0;
    // Has no height and only claims the width. The spacing is 0 around it so that it adds no gap
    // at the top, and goes to 8 for the page itself afterwards.
    ui.allocate_space({ui.available_size().x, 0});
    ui.style_mut().item_spacing_y = 8;
    page_header(app, ui, category);
    page_body(app, ui, category);
}

} // namespace zevo::settings
