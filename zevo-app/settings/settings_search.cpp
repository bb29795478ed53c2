/*
 * Turns typed words into a short ranked list of settings and sends the settings window to the
 * chosen one. The data is a fixed table; find scores it afresh on each call and keeps no state.
 * show draws the field first, passes the query it leaves to find, draws one result_row per match
 * and applies a click last. The query, the page and the section hint live in the app's panel
 * state, which the settings window reads too.
 */
#include "zevo-app/settings/settings_search.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-core/lower_case.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace zevo::settings_search {

namespace {

using P = SettingsPage;
using i18n::key;

// The keywords go into the search text without being lower-cased, so a capital letter there could
// never match the lower-cased query. The size has to follow the number of rows: too many fail to
// compile, too few leave blank entries at the end.
constexpr std::array<SearchEntry, 34> entries{{
    {key("What this scene shows"), key("Showing"),
     "source camera screen window web page image colour picture input", P::Scene},
    {key("Two sources / split screen"), key("Showing"),
     "dual side by side panel boxes multiple two three four presenter", P::Scene},
    {key("Arrangement of the boxes"), key("Showing"),
     "layout split preset presenter content picture in picture pip screen share camera bubble loom style",
     P::Scene},
    {key("Shape of a box (rectangle or circle)"), key("Showing"),
     "circle circular round bubble oval webcam camera crop mask shape", P::Scene},
    {key("Pointer halo"), key("Pointer halo"),
     "mouse cursor glow highlight spotlight ring point at demo screen share", P::Scene},
    {key("Text above and below a box"), key("Showing"), "caption label name under over split", P::Scene},
    {key("Sources library"), key("Sources..."),
     "add edit reuse webcam screen share window vdo ninja sketchpad", P::Scene},
    {key("Background blur"), key("Sources... , Camera"),
     "blurred bokeh background segmentation portrait defocus", P::Scene},
    {key("Mirror the picture"), key("Sources..."), "flip horizontal vertical reverse backwards", P::Scene},
    {key("Add a layer"), key("On top"),
     "logo watermark image video text clock countdown temperature weather web overlay", P::Scene},
    {key("Clock"), key("On top"), "time timezone date layer", P::Scene},
    {key("Temperature"), key("On top"), "weather degrees celsius fahrenheit outside", P::Scene},
    {key("Sketchpad"), key("On top"), "draw drawing tablet whiteboard annotate", P::Scene},
    {key("Border around the picture"), key("Border"), "frame edge outline surround", P::Scene},
    {key("Transition"), key("Transition"),
     "fade cut wipe blinds bars zoom stinger logo sweep burst switch animation", P::Scene},
    {key("Export this scene"), key("Export this scene"), "share send save file backup", P::Scene},
    {key("Name other apps show"), key("Published camera"),
     "device camera name rename zoom list title publish", P::Setup},
    {key("Blank screen"), key("Blank screen"), "hide privacy cover away off camera", P::Break},
    {key("Break countdown"), key("Countdown"), "timer back in minutes break away pause", P::Break},
    {key("Music while away"), key("Blank screen / Countdown"), "audio sound track hold bed loopback",
     P::Break},
    {key("Mute the microphone"), key("Blank screen"), "mic silence audio off", P::Break},
    {key("Name cards"), key("Your name cards"),
     "name card lower third title caption strap nameplate introduce astons", P::LowerThird},
    {key("How a name card animates"), key("Position and movement"),
     "lower third slide fade wipe in out movement animate", P::LowerThird},
    {key("How long it stays up"), key("Timing"), "hold duration seconds animate on off timing",
     P::LowerThird},
    {key("Play a name card automatically"), key("When it plays"),
     "lower third trigger schedule time sequence automatic cue slide powerpoint text ocr", P::LowerThird},
    {key("Font of each line"), key("Style"), "typeface size colour second line subtitle", P::LowerThird},
    {key("Keyboard shortcuts"), key("Shortcuts"), "hotkey key binding ctrl alt freeze blank mute countdown",
     P::Shortcuts},
    // The phone remote's page is Shortcuts, as its Stream Deck section is.
    {key("Phone remote"), key("Remote"), "mobile control network qr code browser wifi", P::Shortcuts},
    {key("Install the camera"), key("Setup"),
     "register windows driver backend administrator reinstall uninstall", P::Setup},
    {key("Presets"), key("Presets"), "save load export import share whole setup snapshot config backup",
     P::Setup},
    // Both switches are on General, under Comfort.
    {key("Show advanced controls"), key("Comfort"), "simple advanced hide extra detail fine", P::Help},
    {key("Show help instantly"), key("Comfort"), "tooltip explain hint delay guidance", P::Help},
    {key("Run the setup guide"), key("Setup"), "wizard first run walkthrough getting started tutorial",
     P::Setup},
    {key("Backups and snapshots"), key("Setup"), "restore recover previous revert settings folder", P::Setup},
}};

// 3 when the label starts with the word, 2 when it holds it elsewhere, else 1.
int word_score(std::string_view label, std::string_view word) {
    // The start of the whole label counts, not the start of any word in it. Against "pointer
    // halo", "point" scores 3, "halo" 2, and "cursor", which stands in the keywords alone, 1. The
    // last case relies on find having already made sure that the word occurs somewhere.
    if (label.starts_with(word))
        return 3;
    return label.find(word) != std::string_view::npos ? 2 : 1;
}

// The muted text colour, made readable on the window's fill.
ui::Color32 muted_colour(const ui::Ui& ui) {
    const ui::Style& style = ui.style();
    return contrast::readable_colour(theme::active()[10], style.noninteractive.text, style.panel_fill,
                                     contrast::minimum_ratio);
}

constexpr float second_line_size = 12;
// The layer field's text size, and the kit's search glyph square.
constexpr float field_text_size = 14;
constexpr float search_glyph = 18;

} // namespace

std::span<const SearchEntry> index() {
    return entries;
}

std::vector<SearchEntry> find(std::string_view query) {
    const std::string wanted = text::to_lower(text::trim(query));
    // The size is in bytes: "a" gives nothing, while a single accented letter of two bytes in
    // UTF-8 passes. For a one-letter query show therefore reports that nothing matches.
    if (wanted.size() < 2)
        return {};
    const std::vector<std::string_view> words = text::split_words(wanted);

    struct Match {
        // Points into the constant table, which outlives the call, so sorting moves small records
        // rather than whole entries.
        const SearchEntry* entry;
        int score;
    };
    std::vector<Match> matches;
    for (const SearchEntry& entry : entries) {
        const std::string label = text::to_lower(entry.label);
        std::string haystack = label;
        // The spaces between the parts keep a word from matching across the end of one text and
        // the start of the next. Words are looked for as plain substrings, so part of a longer
        // word matches too.
        haystack.append(" ").append(text::to_lower(entry.section)).append(" ").append(entry.keywords);
        int score = 0;
        // Stops at the first word that is missing. The score is then incomplete, but such an entry
        // is not added. For "scene export" the label "export this scene" gets 2 + 3 = 5, so the
        // order of the words typed makes no difference.
        const bool all = std::ranges::all_of(words, [&](std::string_view word) {
            if (haystack.find(word) == std::string::npos)
                return false;
            score += word_score(label, word);
            return true;
        });
        if (all)
            matches.push_back({&entry, score});
    }
    // string_view orders by bytes, unsigned, a prefix first.
    std::ranges::stable_sort(matches, [](const Match& a, const Match& b) {
        // For "name card", "Name cards" has 3 + 2 = 5 and comes first. "How a name card animates"
        // and "Play a name card automatically" both have 2 + 2 = 4, and the label puts "How"
        // before "Play".
        if (a.score != b.score)
            return a.score > b.score;
        return a.entry->label < b.entry->label;
    });

    std::vector<SearchEntry> best;
    for (const Match& m : matches) {
        // The cut comes after the sort, so the matches dropped are the lowest ranked rather than
        // the last in the table.
        if (best.size() == max_results)
            break;
        // The entry is copied, but its texts are views of string literals, so the result stays
        // valid for as long as the caller keeps it.
        best.push_back(*m.entry);
    }
    return best;
}

// Built from the window's id and a fixed name rather than from the field's place in the layout.
// That lets settings_window ask for the focus before the field is drawn in that frame; both sides
// have to go through this function.
ui::Id field_id() {
    return settings::window_id().with("settings-search");
}

void field(ui::Ui& ui, std::string& query) {
    ui::FieldSetup setup;
    setup.label = std::string(i18n::tr("Search settings..."));
    setup.hint = setup.label;
    // Escape ends the edit and closes the window; the query stays as typed
    // rather than going back to what it was when the field was entered.
    setup.escape = ui::FieldEscape::Pass;
    // One row as high as the field, the glyph centred on it.
    const float height = std::max(field_text_size + 2 * setup.margins.y, search_glyph);
    const ui::Rect row = ui.allocate_space({ui.available_size().x, height});
    ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& inside) {
        ui2_widgets::search_icon(inside);
        // Measured after the glyph is drawn, so the field gets what the glyph left of the row.
        // Measured earlier, it would run past the right edge.
        setup.width = std::max(0.0f, inside.available_size().x);
        ui::text_field(inside, field_id(), query, setup);
    });
}

// Reports the click and changes nothing itself; show decides what a click does.
bool result_row(ui::Ui& ui, const SearchEntry& entry) {
    bool clicked = false;
    ui.vertical([&](ui::Ui& row) {
        // Closer than the 6 points that show puts between results, so the small line reads as part
        // of the button above it.
        row.style_mut().item_spacing_y = 2;
        const ui::Response button = ui::button(row, i18n::tr(entry.label));
        // The page as the sidebar names it, in the user's language.
        const std::string_view tab = i18n::tr(settings::category_name(settings::category_of(entry.page)));
        const std::string_view section = i18n::tr(entry.section);
        // The names are put in after the sentence is translated, so a translation may place {tab}
        // and {section} in either order.
        std::string tip =
            text::replace_first(std::string(i18n::tr("On {tab}, under {section}")), "{tab}", tab);
        ui::on_hover_text(button, text::replace_first(std::move(tip), "{section}", section));
        clicked = button.clicked;
        std::string where(tab);
        where.append(" \u203a ").append(section);
        // One row, ending in "…" at the sidebar's edge.
        const ui::FontId font{"proportional", second_line_size};
        const float width = std::max(0.0f, row.available_size().x);
        const ui::Response line =
            row.allocate_exact({width, ui::Painter::text_size(where, font).y}, ui::Sense::hover());
        row.painter().text_fit(line.rect.min, ui::Align2::left_top(), where, font, muted_colour(row), width);
    });
    return clicked;
}

void show(App& app, ui::Ui& ui) {
    PanelState& panels = app.panels();
    // The field comes first because it may change the query in this frame; the results below then
    // belong to the text just typed.
    field(ui, panels.settings_query);
    if (text::trim(panels.settings_query).empty())
        return;

    const std::vector<SearchEntry> results = find(panels.settings_query);
    ui.add_space(4);
    if (results.empty()) {
        ui::text_block(ui, i18n::tr("Nothing matches that."), "proportional", 13, muted_colour(ui));
        return;
    }
    // Holds a copy of the entry, so it does not depend on the result list or on the query that is
    // emptied below.
    std::optional<SearchEntry> chosen;
    ui::group_frame(ui, [&](ui::Ui& group) {
        group.style_mut().item_spacing_y = 6;
        // The row is drawn before chosen is tested. With the two the other way round, the rows
        // after a clicked one would not be drawn in that frame. If two rows report a click, the
        // first wins.
        for (const SearchEntry& entry : results)
            if (result_row(group, entry) && !chosen)
                chosen = entry;
    });
    // Only now, so that every row of this frame was drawn from one list.
    if (chosen) {
        // Emptying the query also takes the result list away in the next frame. The hint gets its
        // own string of the untranslated section name.
        panels.settings_page = chosen->page;
        panels.settings_hint = std::string(chosen->section);
        panels.settings_query.clear();
    }
}

} // namespace zevo::settings_search
