/*
 * Draws the settings window over the main one: a header, a sidebar with search and categories, the
 * scrolling page of the current category, and a footer. show runs each frame: it settles which
 * page may be seen, gathers the inputs, lets settings_window draw, and afterwards applies a chosen
 * category or a close. The drawing code passes those two back in SettingsWindowOutput, while the
 * search and the switch to Expert act on the app directly. Pages map to categories through
 * category_of, and ids start from window_id so that focus, scroll places and the search flag last
 * between frames.
 */
#include "zevo-app/settings/settings_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/header.hpp"
#include "zevo-app/settings/open_page.hpp"
#include "zevo-app/settings/settings_pages.hpp"
#include "zevo-app/settings/settings_search.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/nav_row.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace zevo::settings {

namespace {

constexpr ui::Vec2 window_size{1080, 760};
// What the window keeps in the smallest main window, and the room it
// leaves around itself there.
constexpr ui::Vec2 least_size{720, 480};
constexpr float screen_margin = 12;
constexpr float header_height = 44;
constexpr float footer_height = 63;
constexpr float sidebar_width = 256;
constexpr ui::Vec2 sidebar_inset{8, 12};
constexpr float row_gap = 2;
// Room around the sidebar's list for the rows' focus rings.
constexpr float ring_room = 3;

constexpr float note_width = 240;
constexpr ui::Vec2 note_text_at{12, 10};
constexpr float note_wrap = 216;
constexpr float note_text_size = 13;
constexpr float note_bottom_pad = 10;
constexpr float switch_gap = 4;

constexpr float status_left = 40;
constexpr float done_room = 140;
constexpr float done_right = 16;

struct CategoryTraits {
    SettingsPage first_page;
    bool expert_only;
};

// Indexed by the value of SettingsCategory, so the rows have to stand in that enum's order. Each
// first page has to lead back to its own category through category_of, or a click in the sidebar
// would select another row.
constexpr std::array<CategoryTraits, CATEGORY_COUNT> categories{{
    {SettingsPage::Scene, false},
    {SettingsPage::Break, true},
    {SettingsPage::LowerThird, true},
    {SettingsPage::Setup, true},
    {SettingsPage::Shortcuts, true},
    {SettingsPage::Help, false},
}};

// Indexed by the value of SettingsPage; a page inserted in that enum needs its name at the same
// place here.
constexpr std::array<std::string_view, 9> page_names{
    i18n::key("Quick Start"),    i18n::key("Scene"),   i18n::key("Break"),
    i18n::key("Name cards"),     i18n::key("Presets"), i18n::key("Shortcuts"),
    i18n::key("Remote Control"), i18n::key("Help"),    i18n::key("Setup"),
};

std::size_t index_of(SettingsCategory category) {
    return static_cast<std::size_t>(category);
}

// The flag under this id is set by Ctrl+F and removed when Escape closes the window with an empty
// query.
ui::Id search_visible_id() {
    return window_id().with("search-visible");
}

bool in_expert_mode(const App& app) {
    return config::ui_mode(app.config().ui.mode) == UiMode::Expert;
}

// The search with its room above and below, while Ctrl+F asked for it or
// the query holds more than white space.
void sidebar_search(ui::Ui& ui, App& app) {
    const bool asked = ui.ctx().memory().get<bool>(search_visible_id()).value_or(false);
    if (!asked && text::trim(app.panels().settings_query).empty())
        return;
    ui.add_space(4);
    settings_search::show(app, ui);
    ui.add_space(8);
}

// The loop index serves as category and as row number for the kit. Expert rows are left out in
// Starter mode and otherwise drawn at the opacity in.reveal, the others at full opacity. A click
// is just recorded; show changes the page once the window is drawn.
void category_rows(ui::Ui& ui, const SettingsWindowInputs& in, SettingsWindowOutput& out) {
    for (std::size_t i = 0; i < CATEGORY_COUNT; ++i) {
        const auto category = static_cast<SettingsCategory>(i);
        const bool expert_only = is_expert_only(category);
        if (expert_only && !in.expert)
            continue;
        ui.with_opacity(expert_only ? in.reveal : 1.0f, [&](ui::Ui& row) {
            if (ui5::settings_nav_row(row, i, category == in.category))
                out.chosen = category;
        });
    }
}

ui::TextLayout note_text(bool expert) {
    ui::TextFormat format;
    format.size = note_text_size;
    format.color = theme::active()[10];
    ui::TextLayout layout = ui::TextLayout::single(
        std::string(expert ? i18n::tr("Live controls, Remote Control and the switcher are on the left of the "
                                      "main window. Help is in the top bar.")
                           : i18n::tr("Break, Name cards, Camera & sound and Shortcuts are in Expert mode.")),
        format);
    layout.wrap_width = note_wrap;
    return layout;
}

const ui::FontId switch_font{"inter-semibold", 13};

float note_height(const ui::TextLayout& text, bool expert) {
    float h = note_text_at.y + ui::Painter::text_size(text).y + note_bottom_pad;
    if (!expert)
        h += switch_gap + ui::Painter::text_size(i18n::tr("Switch"), switch_font).y;
    return h;
}

// The note at the foot of the sidebar; in Starter mode the whole box is the
// button that switches to Expert.
void mode_note(ui::Ui& ui, const ui::Rect& box, const ui::TextLayout& text, App& app, bool expert) {
    const theme::Theme& look = theme::active();
    const ui::Painter painter = ui.painter();
    painter.line_segment({box.min.x, box.min.y + 0.5f}, {box.max.x, box.min.y + 0.5f},
                         ui::Stroke{1, look[5]});
    painter.text(box.min + note_text_at, ui::Align2::left_top(), text);
    // In Expert mode the note ends here: no "Switch" line, and the box does not react to the
    // pointer or take the focus.
    if (expert)
        return;
    const float switch_top = box.min.y + note_text_at.y + ui::Painter::text_size(text).y + switch_gap;
    painter.text({box.min.x + note_text_at.x, switch_top}, ui::Align2::left_top(), i18n::tr("Switch"),
                 switch_font, look[13]);
    const ui::Response r = ui.interact(box, window_id().with("nav-switch-expert"), ui::Sense::click_only());
    if (r.hovered)
        ui.ctx().set_cursor(ui::Cursor::Hand);
    if (r.has_focus)
        ui5::focus_ring(painter, box, 10);
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled,
                                       std::string(i18n::tr("Switch to Expert")));
    });
    // The rest of this frame is still drawn for Starter mode, because show read the mode before
    // the window was drawn.
    if (r.clicked)
        app.set_ui_mode(true);
}

void sidebar(ui::Ui& ui, const ui::Rect& column, App& app, const SettingsWindowInputs& in,
             SettingsWindowOutput& out) {
    const theme::Theme& look = theme::active();
    ui.painter().line_segment({column.max.x - 0.5f, column.min.y}, {column.max.x - 0.5f, column.max.y},
                              ui::Stroke{1, look[5]});
    // The inset leaves 256 - 2 * 8 = 240 across, which is note_width, so the note and the rows
    // share both edges.
    const ui::Rect content{column.min + sidebar_inset, column.max - sidebar_inset};
    const ui::TextLayout text = note_text(in.expert);
    // Placed from the bottom up and measured before the list, which gets the height that remains.
    // A longer translation makes the note taller and the list shorter.
    const ui::Rect note{{content.min.x, content.max.y - note_height(text, in.expert)},
                        {content.min.x + note_width, content.max.y}};

    // The search and the rows scroll when a long list of results leaves
    // them no room above the note.
    const ui::Rect list{content.min, {content.max.x, note.min.y - row_gap}};
    // The area is made 3 points larger on each side and the frame inside takes the same 3 off
    // again. The rows stay where list puts them, while a focus ring has room before the scroll
    // area's clip would cut it.
    ui.child_at(list.expand(ring_room), ui::Layout::top_down(), [&](ui::Ui& room) {
        ui::ScrollOptions scroll;
        scroll.max_height = list.height() + 2 * ring_room;
        // Rows that appear (a switch to Expert, new results) show at once.
        scroll.auto_shrink = false;
        room.scroll_area(window_id().with("sidebar"), scroll, [&](ui::Ui& area) {
            ui::FrameStyle inset;
            inset.margins(ring_room);
            inset.max_content_width = list.width();
            area.frame(inset, [&](ui::Ui& rows) {
                rows.style_mut().item_spacing_y = row_gap;
                sidebar_search(rows, app);
                category_rows(rows, in, out);
            });
        });
    });
    mode_note(ui, note, text, app, in.expert);
}

// Draws the current page in its own scroll area, then carries out a pending request to scroll to a
// section.
void body(ui::Ui& ui, const ui::Rect& room, App& app, SettingsCategory category) {
    ui.child_at(room, ui::Layout::top_down(), [&](ui::Ui& column) {
        ui::ScrollOptions scroll;
        scroll.max_height = room.height();
        scroll.auto_shrink = false;
        // Each category keeps its own place while the program runs.
        const ui::Id scroll_id = window_id().with("body", static_cast<std::int64_t>(index_of(category)));
        float content_top = 0;
        column.scroll_area(scroll_id, scroll, [&](ui::Ui& area) {
            // Taken inside the area, where the content begins; the target's distance from here is
            // its place within the content.
            content_top = area.max_rect().min.y;
            ui::FrameStyle frame;
            frame.margin_left = 28;
            frame.margin_right = 28;
            frame.margin_top = 24;
            frame.margin_bottom = 28;
            // The 56 is the left and right margin together, 28 each. In the full-size window the
            // room is 1080 - 256 = 824 wide and the page gets 768.
            frame.max_content_width = room.width() - 56;
            area.frame(frame, [&](ui::Ui& page) { page_body_host(page, app, category); });
        });
        // The section the hint names, a little below the top from the next
        // frame on (the area keeps the offset within its content).
        ui::Memory& memory = column.ctx().memory();
        if (const std::optional<float> target = memory.get<float>(settings::scroll_target_id())) {
            // Removed at once so that it scrolls a single time; left in place, it would pull the
            // page back in each frame. A target at 900 with the content's top at 300 gives an
            // offset of 900 - 300 - 12 = 588, and one less than 12 below the top gives 0.
            memory.remove(settings::scroll_target_id());
            memory.insert(scroll_id.with("offset"), ui::Vec2{0, std::max(0.0f, *target - content_top - 12)});
            // The new offset shows from the next frame, which might otherwise wait for the user's
            // next input.
            column.ctx().request_repaint();
        }
    });
}

void footer(ui::Ui& ui, const ui::Rect& strip, App& app, bool& close) {
    const theme::Theme& look = theme::active();
    const ui::Painter painter = ui.painter();
    painter.line_segment({strip.min.x, strip.min.y + 0.5f}, {strip.max.x, strip.min.y + 0.5f},
                         ui::Stroke{1, look[5]});
    const float cy = strip.center().y;
    // Green whether or not the last save worked: only the words change.
    icons::paint_icon(ui, ui::Rect::from_center_size({strip.min.x + 24, cy}, {16, 16}), "saved", 16,
                      look[26]);

    const std::optional<std::string>& error = app.save_error();
    const std::string status = error ? i18n::tr_fill("Not saved — {}", *error)
                                     : std::string(i18n::tr("Changes are saved as you go"));
    // A long cause is cut before the button rather than drawn under it.
    const ui::Rect status_room{{strip.min.x + status_left, strip.min.y},
                               {strip.max.x - done_room - 8, strip.max.y}};
    // In the full-size window the words may run from 40 to 1080 - 140 - 8 = 932, counted from the
    // strip's left edge.
    painter.with_clip_rect(status_room)
        .text({status_room.min.x, cy}, ui::Align2::left_center(), status, ui::FontId{"proportional", 13},
              look[error ? 29 : 10]);

    const ui::Rect done{{strip.max.x - done_room, strip.min.y}, {strip.max.x - done_right, strip.max.y}};
    // The flag is only ever raised here, not cleared, because the header has already been drawn
    // with the same one.
    ui.child_at(done, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& row) {
        if (ui5::button(row, i18n::tr("Done"), ui5::ButtonKind::Primary, 34).clicked)
            close = true;
    });
}

} // namespace

// General takes the pages without a category of their own, and also a value outside the enum. The
// pages are listed rather than left to a default, so a compiler that checks switches can point out
// a new one.
SettingsCategory category_of(SettingsPage page) {
    switch (page) {
    case SettingsPage::Scene:
        return SettingsCategory::Scene;
    case SettingsPage::Break:
        return SettingsCategory::Break;
    case SettingsPage::LowerThird:
        return SettingsCategory::NameCards;
    case SettingsPage::Shortcuts:
        return SettingsCategory::Shortcuts;
    case SettingsPage::Setup:
        return SettingsCategory::CameraSound;
    case SettingsPage::QuickStart:
    case SettingsPage::Presets:
    case SettingsPage::RemoteControl:
    case SettingsPage::Help:
        break;
    }
    return SettingsCategory::General;
}

// A value outside the table gives Help, which category_of places in General.
SettingsPage first_page_of(SettingsCategory category) {
    const std::size_t i = index_of(category);
    return i < categories.size() ? categories[i].first_page : SettingsPage::Help;
}

// A value outside the table counts as open to both modes.
bool is_expert_only(SettingsCategory category) {
    const std::size_t i = index_of(category);
    return i < categories.size() && categories[i].expert_only;
}

// Takes the sidebar's own titles, so the tips in the search name a page just as its row does.
std::string_view category_name(SettingsCategory category) {
    return ui5::settings_nav_title(index_of(category));
}

// Gives the untranslated key, or an empty view for a value outside the table.
std::string_view page_name(SettingsPage page) {
    const auto i = static_cast<std::size_t>(page);
    return i < page_names.size() ? page_names[i] : std::string_view{};
}

ui::Id window_id() {
    return ui::Id::root("settings");
}

// Draws one frame from its inputs and returns what was asked for. The body uses in.category even
// when a row was clicked in this frame, so sidebar and page agree until show applies the choice.
SettingsWindowOutput settings_window(ui::Ui& ui, App& app, const SettingsWindowInputs& in) {
    SettingsWindowOutput out;
    // Before any field of the window can take it.
    if (ui.ctx().input().consume_key(ui::Key::F, ui::Modifiers{.ctrl = true})) {
        ui.ctx().memory().insert(search_visible_id(), true);
        ui.ctx().request_focus(settings_search::field_id());
    }

    // Without this, gaps would open between header, middle and footer, and their heights would no
    // longer add up to the window's.
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;
    // Its full size where the main window has room, else the room less a
    // margin: the sidebar and the page scroll, nothing lies outside.
    const ui::Rect screen = ui::available_rect(ui.ctx());
    // A main window of 1000 by 600 gives 976 by 576, and one of 1920 by 1080 the full 1080 by 760.
    // Below 744 by 504 the least size takes over and the margin shrinks.
    const ui::Vec2 size{std::clamp(screen.width() - 2 * screen_margin, least_size.x, window_size.x),
                        std::clamp(screen.height() - 2 * screen_margin, least_size.y, window_size.y)};
    ui2_widgets::HeaderSettings header = ui2_widgets::settings_header();
    header.width = size.x;
    ui2_widgets::window_header(ui, theme::active(), header, out.close);
    // At full height this is 760 - 44 - 63 = 653. The header draws itself, so header_height has to
    // match the height it takes up.
    const ui::Rect middle = ui.allocate_space({size.x, size.y - header_height - footer_height});
    const ui::Rect column{middle.min, {middle.min.x + sidebar_width, middle.max.y}};
    sidebar(ui, column, app, in, out);
    body(ui, {{column.max.x, middle.min.y}, middle.max}, app, in.category);
    footer(ui, ui.allocate_space({size.x, footer_height}), app, out.close);
    return out;
}

void show(App& app, ui::Ctx& ctx) {
    PanelState& panels = app.panels();
    // A closed window also drops the request for a page, so it cannot carry over to the next time
    // the window opens.
    if (!panels.settings_open) {
        forget_asked_page(app);
        return;
    }
    const bool expert = in_expert_mode(app);
    SettingsCategory category = category_of(panels.settings_page);
    // A button that sent the user here named this page: it is shown in
    // Starter mode too, or the button would lead nowhere.
    const bool asked_for = page_was_asked_for(app, panels.settings_page);
    // Once the current page is not the one asked for, the request is dropped, and the exception
    // for Starter mode ends with it.
    if (!asked_for)
        forget_asked_page(app);
    if (!expert && is_expert_only(category) && !asked_for) {
        // The page changes, so the toast shows once.
        panels.settings_page = SettingsPage::Scene;
        category = SettingsCategory::Scene;
        app.toast(std::string(i18n::tr("That page is in Expert mode. Showing Scene instead.")));
    }

    const theme::Theme& look = theme::active();
    ui2_widgets::modal_backdrop(ctx, window_id(), look);
    SettingsWindowInputs in;
    in.expert = expert;
    in.category = category;
    in.reveal = header::mode_reveal_progress(app, ctx);
    SettingsWindowOutput out;
    ui2_widgets::ShellPlacement placement;
    placement.id = window_id();
    ui2_widgets::window_shell(ctx, placement, ui2_widgets::modal_window_style(), [&](ui::Ui& window) {
        // This assignment replaces the whole output, so the Escape test has to follow it; a close
        // set earlier would be lost.
        out = settings_window(window, app, in);
        // Whatever stands above the window takes the press first; a
        // capture has already taken its own.
        if (!app.pending_confirm() && !app.rebind_target() && ui::take_escape(window, window_id())) {
            out.close = true;
            // The same press hides an empty search.
            if (text::trim(panels.settings_query).empty())
                ctx.memory().remove(search_visible_id());
        }
    });

    // Applied after the drawing, so the new page appears in the next frame. The hint goes because
    // it named a section for the page being left.
    if (out.chosen) {
        panels.settings_page = first_page_of(*out.chosen);
        panels.settings_hint.reset();
    }
    // Reached from the header, the Done button and Escape alike. Edits need no saving here, and
    // the page stays remembered for the next opening.
    if (out.close)
        panels.settings_open = false;
}

} // namespace zevo::settings
