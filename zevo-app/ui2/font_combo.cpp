/*
 * Draws the font setting's combo and, while it is open, a list that filters the installed fonts by
 * a search text. The list draws the search field before it filters, so text typed in a frame
 * already narrows that frame's entries. A click writes the caller's setting through a reference
 * and raises a shared changed flag, which font_combo returns. The search text lives in the
 * context's memory under an id derived from the combo's, and the first matches ask the font
 * service for a face of their own.
 */
#include "zevo-app/ui2/font_combo.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-core/lower_case.hpp"

#include <algorithm>

namespace zevo::ui2_widgets {

namespace {

constexpr float combo_width = 230.0f;
constexpr float list_height = 280.0f;
constexpr float separator_room = 6.0f;
constexpr float glyph_square = 18.0f;
constexpr float glyph_inset = 3.0f;
constexpr float glyph_scale = 0.62f;
constexpr std::string_view magnifier = "\xEF\x80\x82"; // U+F002

// Entries as the layer's menu rows lay them out, in a face of their own.
constexpr float row_padding_x = 10.0f;
constexpr float row_min_height = 28.0f;

// Text of nothing but white space gives an empty view. That case returns first, so the search for
// the last character further down is sure to find one.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\n\r\f\v";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A list entry drawn in `font`; a click picks it and closes the list.
ui::Response face_row(ui::Ui& ui, bool selected, std::string_view text, const ui::FontId& font) {
    const ui::Style& s = ui.style();
    const ui::Vec2 text_size = ui::Painter::text_size(text, font);
    // Text 16 points high gives exactly the 28-point minimum, and text 20 points high gives a row
    // of 32.
    const float height = std::max(text_size.y + 12.0f, row_min_height);
    const float width = std::max(text_size.x + 2 * row_padding_x, ui.available_size().x);
    const ui::Response r = ui.allocate_exact({width, height}, ui::Sense::click_only());
    const ui::Painter p = ui.painter();
    // The highlight's corners are rounded less than the menu's by its margin, so they follow the
    // menu's own curve. A margin larger than the rounding gives square corners, not a negative
    // radius.
    const float radius = std::max(0.0f, s.menu_rounding - s.menu_margin);
    ui::Color32 colour = s.inactive.text;
    if (selected) {
        p.rect_filled(r.rect, radius, s.selection_fill);
        colour = s.selection_outline;
    } else if (r.hovered) {
        p.rect_filled(r.rect, radius, s.hovered.fill);
        colour = s.hovered.text;
    }
    p.text({r.rect.min.x + row_padding_x, r.rect.center().y}, ui::Align2::left_center(), text, font, colour);
    if (r.has_focus)
        p.rect_stroke(r.rect, radius, ui::Stroke{2, theme::active().focus});
    // The response is still returned after the close, and the caller stores the pick from its
    // clicked flag.
    if (r.clicked)
        ui::close_popup(ui.ctx());
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Selectable, r.enabled, selected,
                                                std::string(text));
    });
    return r;
}

// Draws the magnifier and the field, and edits the caller's query in place. While the query is
// empty the focus is pulled back to the field in each frame; once it holds text, the focus may
// move on to the entries.
void search_row(ui::Ui& ui, ui::Id combo, std::string& query) {
    ui.horizontal([&](ui::Ui& row) {
        search_icon(row);
        const ui::Id field = combo.with("font-search");
        ui::FieldSetup setup;
        setup.label = std::string(i18n::tr("Search fonts…"));
        setup.hint = setup.label;
        setup.width = std::max(0.0f, row.available_size().x);
        // Escape closes the list as well as ending the edit.
        setup.escape = ui::FieldEscape::Pass;
        // The query is a local copy of the caller's, so an edit has to be stored here or the next
        // frame would start from the old text.
        if (ui::text_field(row, field, query, setup).changed)
            row.ctx().memory().insert(combo.with("font_query"), query);
        // Typing starts a search at once.
        if (query.empty() && row.ctx().focused() != field)
            row.ctx().request_focus(field);
    });
}

void separator_line(ui::Ui& ui) {
    const ui::Rect r = ui.allocate_space({ui.available_size().x, separator_room});
    const float y = r.center().y;
    ui.painter().line_segment({r.min.x, y}, {r.max.x, y}, ui::Stroke{1, ui.style().noninteractive.outline});
}

// Expects the query already trimmed and in lower case, since just the label is lowered here. An
// empty query lets every font through, in the order of the given span.
void font_list_entries(ui::Ui& ui, std::string_view query, std::optional<std::string>& current,
                       std::span<const FontChoice> fonts, bool& changed) {
    std::size_t shown = 0;
    for (const auto& [label, path] : fonts) {
        if (!query.empty() && text::to_lower(label).find(query) == std::string::npos)
            continue;
        // Entries are compared by path, not label, so two entries with the same path are both
        // drawn as selected.
        const bool selected = current && *current == path;
        std::optional<std::string> family;
        // The count covers entries that passed the filter, not positions in the font list. A
        // search whose first match is the 200th font still previews it, and the 13th match is the
        // first one drawn without asking for a face.
        if (shown < FONT_PREVIEWS)
            family = preview_face(ui.ctx(), label, path);
        ++shown;
        // Until the face is ready the entry is drawn as an ordinary menu row, so it can be read
        // and picked from the first frame.
        const ui::Response r = family ? face_row(ui, selected, label, {*family, FONT_PREVIEW_SIZE})
                                      : ui::selectable_row(ui, selected, label);
        if (r.clicked) {
            current = path;
            changed = true;
        }
    }
    // Counts font matches alone: "(system default)" stands above this message even when no font
    // fits the search.
    if (shown == 0)
        ui::label(ui, i18n::tr("Nothing matches that."), contrast::readable_text_colour(ui.style()), false);
}

} // namespace

void font_list(ui::Ui& ui, ui::Id combo, std::optional<std::string>& current, bool& changed,
               std::span<const FontChoice> fonts) {
    std::string query = ui.ctx().memory().get<std::string>(combo.with("font_query")).value_or("");
    search_row(ui, combo, query);
    separator_line(ui);
    // Drawn outside the scroll area and before the filter, so the way back to no font stays in
    // view whatever is typed. Here an empty setting means selected.
    if (ui::selectable_row(ui, !current, i18n::tr("(system default)")).clicked) {
        current.reset();
        changed = true;
    }
    // Computed after the search row has run, because that call may have changed the query. A
    // search for "  Arial " becomes "arial".
    const std::string needle = text::to_lower(trimmed(query));
    ui::ScrollOptions scroll;
    scroll.max_height = list_height;
    ui.scroll_area(combo.with("font-entries"), scroll,
                   [&](ui::Ui& list) { font_list_entries(list, needle, current, fonts, changed); });
}

bool font_combo(ui::Ui& ui, std::string_view salt, std::optional<std::string>& current,
                std::span<const FontChoice> fonts) {
    // A stored path that is missing from the list also shows this text, while the setting itself
    // keeps its path.
    std::string_view selected = "(system default)";
    if (current)
        for (const auto& [label, path] : fonts)
            if (path == *current) {
                selected = label;
                break;
            }
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.label = std::string(i18n::tr("Font"));
    setup.width = palette::FLOATING_PANEL || ui5::COMPACT_PANEL ? ui.available_size().x : combo_width;
    // The popup, the search field, the stored query and the scroll area hang on this id, so two
    // font combos under one parent need different salts.
    const ui::Id id = ui.id().with(salt);
    bool changed = false;
    ui::combo_box(ui, id, selected, setup,
                  [&](ui::Ui& list) { font_list(list, id, current, changed, fonts); });
    return changed;
}

std::optional<std::string> preview_face(ui::Ctx& ctx, std::string_view label, std::string_view path) {
    ui::FontService& fonts = ui::FontService::current();
    // Taken before the request below, which may add a family; the two counts are compared to
    // detect that.
    const std::size_t families = fonts.family_count();
    std::optional<std::string> family = fonts.preview_family(label, path, FONT_PREVIEW_SIZE);
    // A face added now is baked before the next frame: let it come at once.
    if (fonts.family_count() != families)
        ctx.request_repaint();
    return family;
}

void search_icon(ui::Ui& ui) {
    const ui::Response r = ui.allocate_exact({glyph_square, glyph_square}, ui::Sense::hover());
    // An inset of 3 on each side leaves 12 of the 18 points, so the glyph is drawn at 0.62 × 12 =
    // 7.44 points.
    const ui::Rect inner = r.rect.shrink(glyph_inset);
    ui.painter().text(inner.center(), ui::Align2::center_center(), magnifier,
                      ui::FontId{"fa", glyph_scale * inner.height()}, ui.style().noninteractive.text);
}

} // namespace zevo::ui2_widgets
