// The Scene sets window drawn: its body, its rows and buttons, and its host.
#include "zevo-app/scenes/sets_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace zevo::sets_ui {

namespace {

// The row sizes below are worked out for this width: 640 less two body margins of 20 leaves 600,
// and a row of 570 with its two margins of 14 takes 598 of that. Changing one of these numbers
// means checking the others.
constexpr float window_width = 640;
constexpr float screen_margin = 80;
// On a short screen the window stops shrinking here: a screen of 768 points gives 768 - 80 = 688,
// while one of 360 would give 280 and gets 320 instead.
constexpr float smallest_height = 320;
// The header's 44 points and the footer's 76 the list's scroll area leaves.
constexpr float header_and_footer = 120;
constexpr float body_margin = 20;
constexpr float button_height = 34;

// A set's row: its frame's margins, the row inside it, the two parts.
constexpr float row_margin_x = 14;
constexpr float row_margin_y = 8;
constexpr float row_radius = 8;
constexpr float row_width = 570;
constexpr float row_min_height = 40;
// Six icon squares of 32 and the five gaps of 2 that set_menu puts between them: 192 + 10 = 202.
// Another button or a wider gap there changes this number too.
constexpr float menu_width = 202;
constexpr float part_gap = 8;
// The room the six buttons leave: 360 points.
constexpr float left_width = row_width - menu_width - part_gap;
constexpr float row_gap = 8;
constexpr float name_info_gap = 2;

constexpr float icon_square = 32;
constexpr float icon_size = 16;
constexpr float icon_radius = 8;

// Theme roles the window paints with.
constexpr std::size_t row_fill = 2;
constexpr std::size_t hover_fill = 3;
constexpr std::size_t line_colour = 5;
constexpr std::size_t text_colour = 8;
constexpr std::size_t secondary_colour = 9;
constexpr std::size_t count_colour = 10;
constexpr std::size_t disabled_colour = 11;
constexpr std::size_t in_use_colour = 13;
constexpr std::size_t in_use_fill = 15;
constexpr std::size_t in_use_border = 16;
constexpr std::size_t error_colour = 23;
constexpr std::size_t ok_colour = 26;

const ui::FontId button_font{"inter-semibold", 14};
const ui::FontId question_font{"proportional", 13};

// Made where it is used: an id remembers its path (for the accessibility
// tree) only when it is made while paths are kept.
ui::Id window_id() {
    return ui::Id::root("sets");
}

// A frame that carries no theme is painted in the active one, so the drawing functions can run on
// a frame whose host set none.
const theme::Theme& theme_of(const SetsWindowFrame& frame) {
    return frame.theme ? *frame.theme : theme::active();
}

// One row of text cut with "…" at `width`.
ui::TextLayout one_row(std::string text, std::string family, float size, ui::Color32 colour, float width) {
    ui::TextFormat format;
    format.family = std::move(family);
    format.size = size;
    format.color = colour;
    ui::TextLayout layout = ui::TextLayout::single(std::move(text), format);
    // The text is cut against this width; a negative room counts as 0.
    layout.wrap_width = std::max(0.0f, width);
    layout.max_rows = 1;
    return layout;
}

// The label in the buttons' font plus 28 for both sides together. It is needed before any button
// is drawn, because set_frame places the name first, so it has to keep agreeing with the width
// ui5::button takes.
float button_width(std::string_view label) {
    return ui::Painter::text_size(label, button_font).x + 28;
}

// With nothing pending no name matches, not even an empty one.
bool is(const std::optional<std::string>& pending, const std::string& name) {
    return pending && *pending == name;
}

// The rename in progress is tied to a set by its name, not by its position, so it stays with the
// set when the list is reordered.
bool renaming(const PanelState& state, const std::string& name) {
    return state.sets_renaming && state.sets_renaming->set == name;
}

// How far from the right edge the right part of a row reaches: the six
// buttons, or the wider confirmation and rename buttons.
float right_part_width(const SetsWindowFrame& frame, std::size_t index) {
    // The cases are tried in the same order as in set_frame, delete before rename, so the width
    // worked out here is that of the part drawn there. The labels are measured after translation,
    // so the result follows the language.
    const std::string& name = frame.names[index];
    if (is(frame.state->sets_delete_pending, name))
        return button_width(i18n::tr("Delete")) + button_width(i18n::tr("Keep it")) +
               ui::Painter::text_size(i18n::tr("Delete this set and its scenes?"), question_font).x +
               2 * part_gap;
    if (renaming(*frame.state, name))
        return button_width(i18n::tr("Rename")) + button_width(i18n::tr("Cancel")) + part_gap;
    return menu_width;
}

// Gives "3 scenes", or "In use · 3 scenes" for the set in use. Names and counts are read with the
// same index, so both lists must have the same length and order.
std::string info_line(const SetsWindowFrame& frame, std::size_t index) {
    const std::string count = ui::count_noun(frame.counts[index], "scene", "scenes");
    if (frame.names[index] != frame.active)
        return count;
    return fmt::format("{} · {}", i18n::tr("In use"), count);
}

// The name of the set: a click on one not in use switches to it.
void set_name(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index, const ui::TextLayout& layout) {
    const std::string& name = frame.names[index];
    const bool in_use = name == frame.active;
    // The area that reacts is the size of the cut text, not of the row: a click in the empty room
    // beside a short name does nothing. The set in use senses hovering only, so it cannot ask to
    // be switched to.
    const ui::Response r = ui.allocate_exact(ui::Painter::text_size(layout),
                                             in_use ? ui::Sense::hover() : ui::Sense::click_only());
    ui.painter().text(r.rect.min, ui::Align2::left_top(), layout);
    // Announced with the whole name even where the painted text ends in "…", and as a button only
    // where a click does something.
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(in_use ? ui::WidgetRole::Label : ui::WidgetRole::Button, r.enabled,
                                       name);
    });
    if (in_use)
        return;
    if (r.hovered)
        ui.ctx().set_cursor(ui::Cursor::Hand);
    if (r.has_focus)
        ui5::focus_ring(ui.painter(), r.rect, 2);
    // The action holds its own copy of the name, so it stays valid after the list it came from
    // changes.
    if (r.clicked)
        frame.action = action::Switch{name};
}

// One framed row: the left part, and the right part from the right edge.
void set_frame(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index) {
    const theme::Theme& theme = theme_of(frame);
    const std::string& name = frame.names[index];
    const bool in_use = name == frame.active;
    ui::FrameStyle style;
    style.fill = theme[in_use ? in_use_fill : row_fill];
    style.stroke = ui::Stroke{1, theme[in_use ? in_use_border : line_colour]};
    style.radius = row_radius;
    style.margins(row_margin_x, row_margin_y);
    // The row's ids come from the set's name instead of its index, so they move along with the set
    // when the list is reordered. Two sets of the same name would share their ids.
    ui.push_id(name, [&](ui::Ui& scope) {
        scope.frame(style, [&](ui::Ui& inside) {
            // The room is taken once and both parts are then laid over it, one from the left and
            // one from the right edge, so the row's height does not depend on which right part is
            // shown.
            const ui::Rect row = inside.allocate_space({row_width, row_min_height});
            // The confirmation may need more room than the six buttons; the
            // name then gives way.
            ui::Rect left = row;
            // With the six buttons this is 570 - 202 - 8 = 360. A confirmation 400 wide leaves the
            // name 162; one wider than 562 leaves it 0 instead of a negative width. Narrow rename
            // buttons do not widen it past 360.
            left.max.x = left.min.x +
                         std::clamp(row_width - right_part_width(frame, index) - part_gap, 0.0f, left_width);
            // The left part is drawn first, so in the rename row a click on "Cancel" replaces an
            // Enter from the field in the same frame.
            inside.child_at(left, ui::Layout::top_down(), [&](ui::Ui& part) { set_row(part, frame, index); });
            inside.child_at(row, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& part) {
                if (is(frame.state->sets_delete_pending, name))
                    delete_set_confirm(part, frame, index);
                else if (renaming(*frame.state, name))
                    rename_buttons(part, frame);
                else
                    set_menu(part, frame, index);
            });
        });
    });
}

} // namespace

void sets_window(ui::Ui& ui, SetsWindowFrame& frame) {
    const theme::Theme& theme = theme_of(frame);
    // The toolkit's own gaps are switched off because the heights are counted out: a gap between
    // header, list and footer would come on top of what header_and_footer allows for.
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;
    ui2_widgets::HeaderSettings header = ui2_widgets::scene_sets_header();
    header.width = frame.width;
    ui2_widgets::window_header(ui, theme, header, frame.close);

    ui::ScrollOptions scroll;
    scroll.max_width = frame.width;
    // Only the list gives way when the window is low: a window of 688 leaves it 568 and the
    // smallest of 320 leaves it 200, while header and footer keep their size.
    scroll.max_height = std::max(0.0f, frame.height - header_and_footer);
    ui.scroll_area(window_id().with("sets-body"), scroll, [&](ui::Ui& area) {
        ui::FrameStyle margins;
        margins.margins(body_margin);
        margins.max_content_width = std::max(0.0f, frame.width - 2 * body_margin);
        area.frame(margins, [&](ui::Ui& body) { sets_list(body, frame); });
    });

    ui2_widgets::window_rule(ui, theme, frame.width);
    ui::FrameStyle footer;
    footer.margin_left = footer.margin_right = body_margin;
    footer.margin_top = footer.margin_bottom = 16;
    footer.max_content_width = std::max(0.0f, frame.width - 2 * body_margin);
    ui.frame(footer, [&](ui::Ui& inside) { import_rows(inside, frame); });
}

void sets_list(ui::Ui& ui, SetsWindowFrame& frame) {
    const theme::Theme& theme = theme_of(frame);
    ui5::apply_compact_style(ui);
    // Set after the compact style, so these values hold whatever spacing that style brings. The
    // vertical gaps of the list are all explicit add_space calls.
    ui.style_mut().item_spacing_x = 8;
    ui.style_mut().item_spacing_y = 0;

    ui5::rich_text_label(ui, ui5::bold(i18n::tr("One set of scenes for each job"), 18), theme[text_colour]);
    ui.add_space(6);
    ui::text_block(ui,
                   i18n::tr("A set is a whole collection of scenes with the sources and name cards they use. "
                            "Switch sets from the title bar, for example Work, Personal, or one for each "
                            "client. Everything is saved with your profile."),
                   "proportional", 14, theme[secondary_colour]);
    ui.add_space(16);
    // The rows only write to frame.action and the window state, never to the names, so the list
    // cannot change while it is being walked.
    for (std::size_t i = 0; i < frame.names.size(); ++i) {
        set_frame(ui, frame, i);
        ui.add_space(row_gap);
    }

    ui.add_space(8);
    ui5::rich_text_label(ui, ui5::semibold(i18n::tr("New set"), 13), theme[secondary_colour]);
    ui.add_space(6);
    ui.horizontal([&](ui::Ui& row) {
        row.with_layout(ui::Layout::left_to_right(ui::Align::Center),
                        [&](ui::Ui& inner) { new_set_row(inner, frame); });
    });
    ui.add_space(4);
    // The switch edits the window state in place and asks for no action; its value is kept there
    // until a set is created.
    ui5::toggle(ui, frame.state->sets_copy_current, i18n::tr("Start from a copy of the set in use"));

    // A message with an empty text counts as none, so no gap is added for it either.
    if (frame.message && !frame.message->text.empty()) {
        ui.add_space(10);
        ui::text_block(ui, frame.message->text, "proportional", 13.5f,
                       theme[frame.message->ok ? ok_colour : error_colour]);
    }
}

void set_row(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index) {
    const theme::Theme& theme = theme_of(frame);
    PanelState& state = *frame.state;
    const std::string& name = frame.names[index];
    // The rectangle set_frame worked out, which is narrower while the row asks about deleting;
    // name and info line are both cut to it.
    const ui::Rect room = ui.available_rect();

    if (renaming(state, name)) {
        ui.child_at(room, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& part) {
            // The field edits the text in the window state directly, since the frame is gathered
            // anew each time and would lose it. Its id does not depend on the row, which works
            // because one set at most is being renamed.
            const ui2_widgets::HintedFieldOutput field = ui2_widgets::detail::hinted_text_field(
                part, window_id().with("set-rename"), state.sets_renaming->text,
                ui2_widgets::field_setup::set_rename(room.width()));
            // Typing goes into the field as long as it shows; never in the
            // frame the edit ended, or a press on "Cancel" would lose to it.
            if (!field.response.has_focus && !field.ended)
                part.ctx().request_focus(field.response.id);
            if (field.end == ui2_widgets::TextFieldEnd::Enter)
                frame.action = action::CommitRename{};
        });
        return;
    }

    const bool in_use = name == frame.active;
    const ui::TextLayout title = one_row(name, "inter-semibold", 14.5f, theme[text_colour], room.width());
    const ui::TextLayout info = one_row(info_line(frame, index), "proportional", 13,
                                        theme[in_use ? in_use_colour : count_colour], room.width());
    // Both lines are measured first so that they can be centred as one block. In a room 40 high,
    // lines of 18 and 16 with the gap of 2 make 36 and start 2 below the top; a block taller than
    // the room starts at its top.
    const float height = ui::Painter::text_size(title).y + name_info_gap + ui::Painter::text_size(info).y;
    ui::Rect block = room;
    block.min.y = std::max(room.min.y, room.center().y - height / 2);
    ui.child_at(block, ui::Layout::top_down(), [&](ui::Ui& column) {
        set_name(column, frame, index, title);
        column.add_space(name_info_gap);
        const ui::Response r = column.allocate_exact(ui::Painter::text_size(info), ui::Sense::hover());
        column.painter().text(r.rect.min, ui::Align2::left_top(), info);
        const std::string text = info.text();
        r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, r.enabled, text); });
    });
}

void set_menu(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index) {
    const std::string& name = frame.names[index];
    // The count decides which buttons work. Deleting needs more than one set, so the last one
    // always stays.
    const std::size_t count = frame.names.size();
    ui.style_mut().item_spacing_x = 2;
    // Right to left: the first drawn is the rightmost.
    if (row_icon_button(ui, "trash", i18n::tr("Delete this set…"), count > 1))
        frame.action = action::AskDelete{name};
    if (row_icon_button(ui, "exportic", i18n::tr("Export this set to a file"), true))
        frame.action = action::Export{name};
    if (row_icon_button(ui, "duplicate", i18n::tr("Duplicate this set"), true))
        frame.action = action::Duplicate{name};
    if (row_icon_button(ui, "pencil", i18n::tr("Rename this set"), true))
        frame.action = action::StartRename{name};
    // Positions are those of this frame's list. With three sets the row at index 2 cannot go down,
    // as 2 + 1 is not below 3.
    if (row_icon_button(ui, "chevdown", i18n::tr("Move down the list"), index + 1 < count))
        frame.action = action::Move{index, index + 1};
    // The first row's button is disabled and reports no click, so index - 1 is never worked out
    // for index 0.
    if (row_icon_button(ui, "chevup", i18n::tr("Move up the list"), index > 0))
        frame.action = action::Move{index, index - 1};
}

bool row_icon_button(ui::Ui& ui, std::string_view icon, std::string_view hover_text, bool enabled) {
    ui::Response r =
        ui.allocate_exact({icon_square, icon_square}, enabled ? ui::Sense::click_only() : ui::Sense::hover());
    // Hovering is left as it is, but nothing that could count as use of a disabled button gets
    // through, including keyboard focus and its ring.
    if (!enabled)
        r.clicked = r.pressed = r.has_focus = r.gained_focus = false;
    const theme::Theme& theme = theme::active();
    if (enabled && r.hovered) {
        ui.painter().rect_filled(r.rect, icon_radius, theme[hover_fill]);
        ui.ctx().set_cursor(ui::Cursor::Hand);
    }
    icons::paint_icon(ui, r.rect, icon, icon_size, theme[enabled ? secondary_colour : disabled_colour]);
    if (r.has_focus)
        ui5::focus_ring(ui.painter(), r.rect, icon_radius + 2);
    // The icon has no text, so the hover text is announced as the button's name, also while it is
    // disabled and shows no tip.
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, enabled && r.enabled, std::string(hover_text));
    });
    // The toolkit shows no tip over a disabled control.
    if (enabled)
        ui5::tip(r, hover_text, std::nullopt, {});
    return enabled && r.clicked;
}

// Neither action names a set: the set and the text typed so far are both in state.sets_renaming.
// "Rename" asks for the same thing as Enter in the field.
void rename_buttons(ui::Ui& ui, SetsWindowFrame& frame) {
    ui.style_mut().item_spacing_x = part_gap;
    if (ui5::button(ui, i18n::tr("Rename"), ui5::ButtonKind::Primary, button_height).clicked)
        frame.action = action::CommitRename{};
    if (ui5::button(ui, i18n::tr("Cancel"), ui5::ButtonKind::Secondary, button_height).clicked)
        frame.action = action::CancelRename{};
}

void delete_set_confirm(ui::Ui& ui, SetsWindowFrame& frame, std::size_t index) {
    // The same gap right_part_width counts twice, once between the buttons and once before the
    // question; the two must stay equal or the question reaches into the name.
    ui.style_mut().item_spacing_x = part_gap;
    if (ui5::button(ui, i18n::tr("Delete"), ui5::ButtonKind::Danger, button_height).clicked)
        frame.action = action::Delete{frame.names[index]};
    if (ui5::button(ui, i18n::tr("Keep it"), ui5::ButtonKind::Secondary, button_height).clicked)
        frame.action = action::CancelDelete{};
    ui::rich_label(ui, i18n::tr("Delete this set and its scenes?"), question_font,
                   theme_of(frame)[error_colour]);
}

void new_set_row(ui::Ui& ui, SetsWindowFrame& frame) {
    PanelState& state = *frame.state;
    ui.style_mut().item_spacing_x = 10;
    const ui2_widgets::HintedFieldOutput field =
        ui2_widgets::detail::hinted_text_field(ui, window_id().with("set-new-name"), state.sets_new_name,
                                               ui2_widgets::field_setup::set_new_name(frame.width));
    // The request is used up at once. Left set, it would pull the focus back to this field in
    // every frame and no other field could be typed in.
    if (state.sets_focus_new_name) {
        ui.ctx().request_focus(field.response.id);
        state.sets_focus_new_name = false;
    }
    // A name of spaces only counts as blank. The button then looks secondary, and Enter is refused
    // the same way as the click.
    const bool named = !text::trim(state.sets_new_name).empty();
    const bool clicked =
        ui5::button(ui, i18n::tr("Create"), named ? ui5::ButtonKind::Primary : ui5::ButtonKind::Secondary,
                    button_height)
            .clicked;
    // A blank name makes nothing, though the button can be clicked.
    if (named && (clicked || field.end == ui2_widgets::TextFieldEnd::Enter))
        frame.action = action::Create{};
}

void import_rows(ui::Ui& ui, SetsWindowFrame& frame) {
    // Both groups of buttons share this one strip, so the footer grows by a single button's
    // height.
    const ui::Rect row = ui.allocate_space({std::max(0.0f, ui.available_size().x), button_height});
    ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& start) {
        start.style_mut().item_spacing_x = 10;
        const ui::Response import = ui5::icon_text_button(start, "folder", i18n::tr("Import a set…"),
                                                          ui5::ButtonKind::Secondary, button_height);
        ui::on_hover_text(
            import,
            i18n::tr("Add a set from a file as a new set. It brings its own sources and name cards."));
        if (import.clicked)
            frame.action = action::Import{};
        const ui::Response add = ui5::icon_text_button(start, "plus", i18n::tr("Add scenes from a file…"),
                                                       ui5::ButtonKind::Secondary, button_height);
        ui::on_hover_text(add, i18n::tr("Add one or more exported scenes to the set in use."));
        if (add.clicked)
            frame.action = action::AddScenes{};
    });
    ui.child_at(row, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
        if (ui5::button(end, i18n::tr("Done"), ui5::ButtonKind::Primary, button_height).clicked)
            frame.close = true;
    });
}

void show_sets_window(App& app, ui::Ctx& ctx) {
    PanelState& panels = app.panels();
    // Nothing is gathered or drawn while the window is closed, so the function can be called in
    // every frame.
    if (!panels.sets_window_open)
        return;
    const theme::Theme& theme = theme::active();
    const ui::Rect screen = ui::available_rect(ctx);
    ui2_widgets::modal_backdrop(ctx, window_id(), theme);

    // The frame holds copies of the names and counts but points at the live window state, so
    // typing reaches the App at once while everything else waits for carry_out.
    SetsWindowFrame frame = gather(app);
    frame.width = window_width;
    frame.height = std::max(screen.height() - screen_margin, smallest_height);
    frame.theme = &theme;
    // Escape is noted during drawing but handled after it, when the frame's action is known and
    // can be replaced.
    bool escape = false;
    const ui2_widgets::Surface surface = ui2_widgets::Surface::SceneSets;
    ui2_widgets::window_shell(ctx, ui2_widgets::surface_placement(surface, window_id()),
                              ui2_widgets::surface_style(surface, ctx.style(), 0), [&](ui::Ui& window) {
                                  sets_window(window, frame);
                                  // A confirmation of the shell is above and
                                  // takes the press first.
                                  escape = !app.pending_confirm() && ui::take_escape(window, window_id());
                              });

    // One thing per press, the innermost first.
    if (escape) {
        // Whatever a control asked for in the same frame is dropped, so Escape cannot also commit
        // a rename. With a rename and a delete both open, the first press ends the rename, the
        // second the delete and the third closes the window.
        frame.action.reset();
        if (panels.sets_renaming)
            frame.action = action::CancelRename{};
        else if (panels.sets_delete_pending)
            frame.action = action::CancelDelete{};
        else
            frame.close = true;
    }
    // Runs after the window is drawn, because an action may change the very sets the frame was
    // showing. It comes before closing, so an action asked for together with "Done" is still
    // carried out.
    if (frame.action)
        carry_out(app, *frame.action);
    if (frame.close)
        close_sets_window(app);
}

} // namespace zevo::sets_ui
