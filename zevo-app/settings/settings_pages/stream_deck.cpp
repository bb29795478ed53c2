// The Stream Deck section of the Shortcuts page: three rows, each a title
// and a description at the left and its button at the right edge.
#include "zevo-app/settings/settings_pages/keys.hpp"

#include "zevo-app/settings/settings_pages/metrics.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>

namespace zevo::settings_pages {

namespace {

// Added to the measured label so that the cell made in deck_row is as wide as the button drawn
// into it. The sum has to be known before the button is drawn, because the text wraps in what is
// left.
constexpr float button_padding = 28; // the kit's button: label width + 28
constexpr float text_gap = 16;       // between the text and the button
constexpr float row_padding = 10;    // above and below the taller of the two

enum class DeckAction { Plugin, Icons, Profile };

struct DeckRow {
    std::string_view title;
    std::string_view description;
    std::string_view button;
    ui5::ButtonKind kind;
    DeckAction action;
};

// Drawn in this order. The texts stay as keys here and are translated in row_text and deck_row on
// each draw.
constexpr std::array deck_rows = {
    DeckRow{
        i18n::key("Plugin"),
        i18n::key("Scenes and every live control on keys, lit by what is on air. Needs Remote Control on."),
        i18n::key("Install plugin…"), ui5::ButtonKind::Primary, DeckAction::Plugin},
    DeckRow{i18n::key("Icon pack"), i18n::key("The app's icons for any key, in white"),
            i18n::key("Install icons…"), ui5::ButtonKind::Secondary, DeckAction::Icons},
    DeckRow{i18n::key("Ready-made profile"),
            i18n::key("A page laid out for your deck: scenes along the top, live controls below"),
            i18n::key("Get a profile…"), ui5::ButtonKind::Secondary, DeckAction::Profile},
};

// There is no default case, so an action added to DeckAction without a case here would make its
// button do nothing.
void carry_out(App& app, DeckAction action) {
    switch (action) {
    case DeckAction::Plugin:
        app.open_in_stream_deck("com.meridune.zevo.streamDeckPlugin");
        return;
    case DeckAction::Icons:
        app.open_in_stream_deck("com.meridune.zevo.streamDeckIconPack");
        return;
    case DeckAction::Profile:
        app.open_stream_deck_page();
        return;
    }
}

ui::TextLayout row_text(const DeckRow& r, float wrap_width) {
    ui::TextLayout text;
    // In a very narrow section the width left for the text goes below zero: 100 wide with a 120
    // button gives 100 - 120 - 16 = -36, which becomes 0.
    text.wrap_width = std::max(wrap_width, 0.0f);
    text.append(std::string(i18n::tr(r.title)),
                ui::TextFormat{
                    .family = "inter-semibold", .size = 14, .color = theme::active()[8], .line_height = 17});
    // Title and description form one layout, so a single measurement gives the height of both,
    // wrapped lines included.
    text.append("\n" + std::string(i18n::tr(r.description)),
                ui::TextFormat{.size = 13, .color = theme::active()[10], .line_height = 18});
    return text;
}

// A hairline across the section above every row but the first.
void separator(ui::Ui& ui) {
    const ui::Rect strip = ui.allocate_space({ui.available_size().x, 1});
    // The strip is 1 point high and the line is centred on it: a strip from 100 to 101 has its
    // line at 100.5.
    const float y = strip.min.y + 0.5f;
    ui.painter().line_segment({strip.min.x, y}, {strip.max.x, y}, ui::Stroke{1, theme::active()[5]});
}

void deck_row(App& app, ui::Ui& ui, const DeckRow& r) {
    const std::string_view button = i18n::tr(r.button);
    const float button_width =
        ui::Painter::text_size(button, ui::FontId{"inter-semibold", 14}).x + button_padding;
    const float width = ui.available_size().x;
    const ui::TextLayout text = row_text(r, width - button_width - text_gap);
    const float text_height = ui::Painter::text_size(text).y;
    // With a one-line title and a one-line description the text is 17 + 18 = 35 high, more than
    // the button's 32, so the row is 35 + 20 = 55. A description that wraps once makes it 73.
    const float height = std::max(text_height, button_height) + 2 * row_padding;
    const ui::Rect rect = ui.allocate_exact({width, height}, ui::Sense::hover()).rect;
    const float cy = rect.center().y;
    ui.painter().text({rect.min.x, cy - text_height / 2}, ui::Align2::left_top(), text);
    bool clicked = false;
    ui.child_at(
        ui::Rect{{rect.max.x - button_width, cy - button_height / 2}, {rect.max.x, cy + button_height / 2}},
        ui::Layout::right_to_left(ui::Align::Center),
        [&](ui::Ui& cell) { clicked = ui5::button(cell, button, r.kind, button_height).clicked; });
    // The click is carried out of the cell's callback and acted on here, after the row is drawn.
    if (clicked)
        carry_out(app, r.action);
}

} // namespace

void stream_deck_page(App& app, ui::Ui& ui) {
    for (std::size_t i = 0; i < deck_rows.size(); ++i) {
        if (i > 0)
            separator(ui);
        deck_row(app, ui, deck_rows[i]);
    }
}

} // namespace zevo::settings_pages
