/*
 * Draws the layer rows and a footer from copies taken at the start of the frame, and acts on
 * clicks only after the last widget is drawn. show makes the copies, layer_row and footer draw
 * from them and note what happened in Results, and act turns those notes into scene edits,
 * publishes and selection changes. Edits made halfway through would change the layers and the
 * selection while rows are still being drawn from them. group_choice, members_of and items_of
 * translate between stage items and stored group members. add_from_source stands outside this path
 * and edits the scene directly.
 */
#include "zevo-app/canvas/layers_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/layer_commands.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace zevo::layers_panel {

namespace {

// Kind and number must both agree: layers are compared by id and boxes by slot position, so layer
// 3 and box 3 are different members.
bool same_member(const CanvasItem& item, const GroupMember& member) {
    if (const auto* layer = std::get_if<LayerMember>(&member))
        return item.kind == CanvasKind::Layer && item.index == layer->id;
    return item.kind == CanvasKind::Box && item.index == std::get<SlotMember>(member).index;
}

// The other kinds of item have no form as a group member, and members_of would drop them.
bool groupable(const CanvasItem& item) {
    return item.kind == CanvasKind::Layer || item.kind == CanvasKind::Box;
}

} // namespace

GroupChoice group_choice(std::span<const CanvasItem> selection, std::span<const Group> groups) {
    // The size test also covers the empty selection, for which all_of alone would answer true. A
    // single item of another kind rules out grouping for the whole selection.
    if (selection.size() < 2 || !std::ranges::all_of(selection, groupable))
        return {};
    for (const Group& group : groups) {
        // Equal sizes and every selected item found among the members make the two the same set in
        // whatever order, provided the selection holds no item twice. Members {layer 4, box 1}
        // match the selection {box 1, layer 4} but not {layer 4, layer 7}.
        const bool exact = group.members.size() == selection.size() &&
                           std::ranges::all_of(selection, [&](const CanvasItem& item) {
                               return std::ranges::any_of(group.members, [&](const GroupMember& member) {
                                   return same_member(item, member);
                               });
                           });
        if (exact)
            return {GroupAction::Ungroup, group.id};
    }
    // The 0 is a filler: the footer reads group_id only for Ungroup.
    return {GroupAction::Group, 0};
}

std::optional<std::uint64_t> add_from_source(App& app, std::uint64_t source_id) {
    AppConfig& settings = app.config_mut();
    const NamedSource* source = SourceLibrary::find(settings.sources.sources, source_id);
    if (source == nullptr)
        return std::nullopt;
    Profile& scene = settings.active_profile_mut();
    Layer layer = Layer::make_of_kind(NewLayerKind::Source, scene.next_layer_id());
    // std::get throws if the layer holds another alternative, so the kind asked of make_of_kind
    // and the type named here have to change together.
    std::get<SourceLayer>(layer.kind).source_id = source_id;
    layer.name = source->name;
    // Read before the push_back below moves the layer away.
    const std::uint64_t id = layer.id;
    scene.layers.push_back(std::move(layer));
    app.publish_scene();
    return id;
}

// Two existing groups give "Group 3". After one of three groups is dissolved the next name is
// "Group 3" again, so names can repeat and code must tell groups apart by id.
std::string new_group_name(std::size_t existing) {
    return fmt::format("Group {}", existing + 1);
}

// Items that are neither layers nor boxes are left out without notice, so the result can be
// shorter than the selection. The footer offers Group only when group_choice has ruled such items
// out.
std::vector<GroupMember> members_of(std::span<const CanvasItem> selection) {
    std::vector<GroupMember> members;
    for (const CanvasItem& item : selection)
        if (item.kind == CanvasKind::Layer)
            members.emplace_back(LayerMember{item.index});
        else if (item.kind == CanvasKind::Box)
            members.emplace_back(SlotMember{item.index});
    return members;
}

// The reverse of members_of, with exactly one item for each member. Nothing is checked against the
// scene here, so a member whose layer is gone still yields an item.
std::vector<CanvasItem> items_of(std::span<const GroupMember> members) {
    std::vector<CanvasItem> items;
    items.reserve(members.size());
    for (const GroupMember& member : members)
        if (const auto* layer = std::get_if<LayerMember>(&member))
            items.push_back({CanvasKind::Layer, layer->id});
        else
            items.push_back({CanvasKind::Box, std::get<SlotMember>(member).index});
    return items;
}

namespace {

// Leaves 8 points above and below the tile and the buttons, which are 32 high and centred in the
// row.
constexpr float row_height = 48;

// The panel's own colours, premultiplied, light and dark.
struct Colours {
    // Premultiplied means that no red, green or blue value exceeds its alpha, as in {45, 37, 122,
    // 128}. A straight colour has to be scaled by alpha / 255 before it goes in here. The two
    // palettes below fill these fields by position, so reordering them reassigns the colours.
    ui::Color32 selected_fill, selected_line, hover_fill, icon_tint, name, muted;
};
constexpr Colours light_colours{{9, 8, 26, 28},     {45, 37, 122, 128}, {236, 238, 242, 255},
                                {77, 84, 100, 255}, {17, 20, 27, 255},  {95, 102, 118, 255}};
constexpr Colours dark_colours{{19, 17, 41, 41},     {68, 59, 140, 140},   {28, 32, 41, 255},
                               {167, 173, 187, 255}, {237, 239, 244, 255}, {139, 146, 163, 255}};

// Read again for each row, so a change of theme shows the next time the panel is drawn.
const Colours& colours() {
    return theme::IS_LIGHT.load() != 0 ? light_colours : dark_colours;
}

// Labels by the add-layer order, which puts Web before Source.
constexpr std::array<std::string_view, 9> kind_labels = {
    i18n::key("Image"),       i18n::key("Video"),     i18n::key("Text"),
    i18n::key("Clock"),       i18n::key("Countdown"), i18n::key("Elapsed time"),
    i18n::key("Temperature"), i18n::key("Web page"),  i18n::key("Another source")};

struct KindLook {
    // Indexes kind_labels, so it must stay below that array's 9 entries.
    std::size_t index = 0; // in the add-layer order
    std::string_view icon;
};

// The numbers are positions in kind_labels, not the variant's own index: a WebLayer gives 7, and
// entry 7 is "Web page". An alternative added to LayerKind needs an overload here, and a label if
// its number is new.
KindLook kind_look(const LayerKind& kind) {
    struct Visit {
        KindLook operator()(const ImageLayer&) const { return {0, "image"}; }
        KindLook operator()(const VideoLayer&) const { return {1, "video"}; }
        KindLook operator()(const TextLayer&) const { return {2, "text"}; }
        KindLook operator()(const ClockLayer&) const { return {3, "clock"}; }
        KindLook operator()(const CountdownLayer&) const { return {4, "countdown"}; }
        KindLook operator()(const ElapsedLayer&) const { return {5, "elapsed"}; }
        KindLook operator()(const TemperatureLayer&) const { return {6, "temperature"}; }
        KindLook operator()(const WebLayer&) const { return {7, "web"}; }
        KindLook operator()(const SourceLayer&) const { return {8, "slides"}; }
    };
    return std::visit(Visit{}, kind);
}

// One row as the frame began: later changes in the frame do not move it.
struct Entry {
    // An owned copy, so the row's text does not depend on the scene's string.
    std::string name;
    std::uint64_t id = 0;
    bool enabled = true;
    KindLook kind;
};

// Toggle is a click with Ctrl or Shift held, which adds the layer to the selection or takes it
// out. Plain selects that layer alone and closes the settings.
enum class RowClick { None, Plain, Toggle };

// What the user did in this frame, acted on once everything is drawn.
struct Results {
    // The layer whose box was clicked, not the state wanted: flip_visibility inverts whatever the
    // scene holds by then. Like the other fields it has room for one action, so a later one in the
    // same frame replaces it.
    std::optional<std::uint64_t> visibility;
    std::optional<LayerCommand> command;
    RowClick click = RowClick::None;
    // Meaningful only while click is not None.
    std::uint64_t clicked_id = 0;
    // Optional as well as a vector, so that clicking a group without members still differs from
    // clicking no group.
    std::optional<std::vector<CanvasItem>> group_selected;
    bool make_group = false;
    std::optional<std::uint64_t> ungroup;
};

// The selection lives in two places, the single selected item and the multi-selection, and a layer
// found in either is drawn as selected.
bool is_selected(const CanvasEditing& editing, std::uint64_t id) {
    const CanvasItem item{CanvasKind::Layer, id};
    return editing.selected.same(item) ||
           std::ranges::any_of(editing.multi_selection, [&](const CanvasItem& m) { return m.same(item); });
}

struct Span {
    float left = 0;
    float right = 0;
};

// The Ui gives the row its height and vertical place, while the horizontal positions are measured
// from span, which may be wider than the Ui's own room. i and n are the row's place and the row
// count, used to switch off moves at the ends. The click area's id is built from the layer's id
// and not from i, so its state stays with the layer when rows change places.
void layer_row(ui::Ui& ui, const Span& span, const Entry& entry, std::size_t i, std::size_t n, bool selected,
               Results& results) {
    const Colours& c = colours();
    const ui::Rect band = ui.allocate_space({ui.available_size().x, row_height});
    const float Y = band.center().y;
    const float L = span.left;
    // The right edge of the chevron, from which the buttons are measured too. With span.right at
    // 400, T is 386, the buttons run from 226 to 360 and the chevron from 362 to 386.
    const float T = span.right - 14;
    const ui::Rect row{{L + 6, band.min.y}, {span.right - 6, band.max.y}};

    // Beneath the box and buttons laid over it, which take their own clicks.
    ui::Response r = ui.ctx().interact(row, ui.clip_rect(), ui.id().with("lrow", entry.id),
                                       ui::Sense::click_only(), ui.is_enabled(), true);
    const ui::Painter painter = ui.painter();
    // Painted before the rest of the row so that it lies behind it. Selection wins over hover, so
    // a selected row looks the same under the pointer.
    if (selected)
        painter.rect(row, 9, c.selected_fill, ui::Stroke{1, c.selected_line});
    else if (r.contains_pointer)
        painter.rect_filled(row, 9, c.hover_fill);

    const std::string_view tip = i18n::tr("Show or hide this layer without deleting it");
    ui.child_at({{L + 14, Y - 10}, {L + 34, Y + 10}}, ui::Layout::left_to_right(), [&](ui::Ui& cell) {
        // A scratch copy for the check box. Its new value is not read back; box.changed alone
        // leads to the flip in act.
        bool shown = entry.enabled;
        const ui::Response box = ui5::check_box(cell, shown, fmt::format("{} {}", tip, entry.name));
        ui::on_hover_text(box, tip);
        if (box.changed)
            results.visibility = entry.id;
    });

    const ui::Rect tile{{L + 44, Y - 16}, {L + 76, Y + 16}};
    painter.rect_filled(tile, 8, c.hover_fill);
    icons::paint_icon(ui, tile, entry.kind.icon, 18, c.icon_tint);

    const std::string_view kind = i18n::tr(kind_labels[entry.kind.index]);
    // The measured rectangle of the name places the kind after it: with L at 0 and a name 80 wide,
    // the name ends at 166 and the kind starts at 172.
    const ui::Rect name = painter.text({L + 86, Y}, ui::Align2::left_center(), entry.name,
                                       ui::FontId{"inter-medium", 14}, c.name);
    painter.text({name.max.x + 6, Y}, ui::Align2::left_center(), fmt::format("({})", kind),
                 ui::FontId{"inter-medium", 13}, c.muted);

    ui.child_at({{T - 160, Y - 16}, {T - 26, Y + 16}}, ui::Layout::left_to_right(), [&](ui::Ui& buttons) {
        // Four buttons of 32 with three gaps of 2 take 134 points, exactly the width of this
        // child. A fifth button or a wider gap needs a wider rectangle above.
        buttons.style_mut().item_spacing_x = 2;
        // Each button carries its finished command, so the loop below needs no case per button.
        // The list runs from back to front, so the first row cannot move up and the last cannot
        // move down: of three rows, row 0 loses "Move up" and row 2 loses "Move down".
        const struct {
            std::string_view icon;
            std::string_view tip;
            bool enabled;
            LayerCommand command;
        } commands[] = {
            {"arrowup", i18n::tr("Move up"), i > 0, layer_command::MoveUp{entry.id}},
            {"arrowdown", i18n::tr("Move down"), i + 1 < n, layer_command::MoveDown{entry.id}},
            {"copy", i18n::tr("Duplicate"), true, layer_command::Duplicate{entry.id}},
            {"trash", i18n::tr("Delete"), true, layer_command::Delete{entry.id}},
        };
        for (const auto& command : commands)
            if (ui5::icon_button(buttons, command.icon, command.tip, 32, 16, command.enabled).clicked)
                results.command = command.command;
    });

    icons::paint_icon(ui, {{T - 24, Y - 12}, {T, Y + 12}}, "chevright", 16, c.muted);

    // Only noted here. Selecting at once would change the highlight of rows drawn later in the
    // same frame.
    if (r.clicked) {
        const ui::Modifiers held = ui.ctx().input().modifiers();
        results.click = held.ctrl || held.shift ? RowClick::Toggle : RowClick::Plain;
        results.clicked_id = entry.id;
    }
    if (r.has_focus)
        ui5::focus_ring(painter, row, 10);
    ui::on_hover_text(r, i18n::tr("Edit in the picture — closes Settings and opens this element's panel"));
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(
            ui::WidgetRole::Button, r.enabled, selected,
            fmt::format("{} ({}) — {}", entry.name, kind, i18n::tr("Edit in the picture")));
    });
}

// Works from the copies made by show, so the group id noted for Ungroup belongs to the selection
// the user saw.
void footer(ui::Ui& ui, const std::vector<Group>& groups, std::span<const CanvasItem> selection,
            Results& results) {
    ui::FrameStyle frame;
    frame.margin_left = 10;
    frame.margin_right = 10;
    frame.margin_top = 4;
    frame.margin_bottom = 6;
    ui.frame(frame, [&](ui::Ui& inside) {
        // Claims the full width at no height, so the frame spans the room even when its contents
        // are narrower.
        inside.allocate_space({inside.available_size().x, 0});
        // The card packs its rows; the footer's lines breathe a little.
        inside.style_mut().item_spacing_y = 6;
        ui2_widgets::hint_label(inside,
                                i18n::tr("Things laid over the picture: your name, a logo, the time, a "
                                         "second camera inset. The last one in the list sits in front "
                                         "of the rest. Select a layer above to edit it."));
        if (!groups.empty()) {
            inside.with_layout(ui::Layout::left_to_right(ui::Align::Center).with_main_wrap(true),
                               [&](ui::Ui& row) {
                                   ui::label(row, i18n::tr("Groups:"));
                                   // Group names can repeat, so the position is pushed as an id to
                                   // keep buttons with the same text apart.
                                   for (std::size_t g = 0; g < groups.size(); ++g)
                                       row.push_id(g, [&](ui::Ui& one) {
                                           const ui::Response b = ui::button(one, groups[g].name);
                                           ui::on_hover_text(b, i18n::tr("Select this group"));
                                           if (b.clicked)
                                               results.group_selected = items_of(groups[g].members);
                                       });
                               });
        }
        // Once past the None case, all selected items can be grouped, so the count shown below is
        // also the number of members a new group would get.
        const GroupChoice choice = group_choice(selection, groups);
        if (choice.action == GroupAction::None)
            return;
        // One line high: centred in the whole room left, the row would sit
        // halfway down whatever the card may grow to (a scroll area's room is
        // unbounded) and take the card's height with it.
        inside.horizontal([&](ui::Ui& line) {
            line.with_layout(ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
                ui::label(row, fmt::format("{} {}", selection.size(), i18n::tr("selected")));
                if (choice.action == GroupAction::Ungroup) {
                    if (ui::button(row, i18n::tr("Ungroup")).clicked)
                        results.ungroup = choice.group_id;
                } else if (ui::button(row, i18n::tr("Group")).clicked) {
                    results.make_group = true;
                }
            });
        });
    });
}

// Searches by id, since the position a row was drawn at is not recorded. An unknown id flips
// nothing, yet the scene is still published.
void flip_visibility(App& app, std::uint64_t id) {
    Profile& scene = app.config_mut().active_profile_mut();
    if (const auto found = std::ranges::find(scene.layers, id, &Layer::id); found != scene.layers.end())
        found->enabled = !found->enabled;
    app.publish_scene();
}

void make_group(App& app, std::span<const CanvasItem> selection) {
    // Recorded before the scene is touched, so the undo step holds the state without the new
    // group.
    app.push_undo("group");
    Profile& scene = app.config_mut().active_profile_mut();
    Group group;
    group.id = scene.next_group_id();
    // Counted before the push_back below, so the new group is not included in its own number.
    group.name = new_group_name(scene.groups.size());
    group.members = members_of(selection);
    scene.groups.push_back(std::move(group));
    app.publish_scene();
}

// The steps run in a fixed order, with a row click last so that its selection stands over one made
// by a group button. Each step fetches the active scene again instead of keeping a reference
// across a publish. selection must be a copy and not a view of the editing state, because the
// first step may replace that state before make_group reads it.
void act(App& app, Results results, std::span<const CanvasItem> selection) {
    CanvasEditing& editing = app.editing();
    if (results.group_selected)
        canvas::select_items(editing, std::move(*results.group_selected));
    if (results.make_group)
        make_group(app, selection);
    if (results.ungroup) {
        app.config_mut().active_profile_mut().ungroup(*results.ungroup);
        app.publish_scene();
    }
    if (results.visibility)
        flip_visibility(app, *results.visibility);
    if (results.command)
        apply_layer_command(app, *results.command);
    if (results.click == RowClick::Toggle) {
        canvas::toggle_selected(editing, {CanvasKind::Layer, results.clicked_id});
    } else if (results.click == RowClick::Plain) {
        // Both parts are set together, because is_selected looks at both: a multi-selection left
        // behind would keep other rows highlighted.
        editing.selected = {CanvasKind::Layer, results.clicked_id};
        editing.multi_selection.clear();
        app.panels().settings_open = false;
    }
}

} // namespace

// The order is copy, draw, act. The scene reference is used only for the copies, so nothing drawn
// later depends on the layer list staying put.
void show(App& app, ui::Ui& ui) {
    const Profile& scene = app.config().active_profile_ref();
    std::vector<Entry> entries;
    entries.reserve(scene.layers.size());
    for (const Layer& layer : scene.layers)
        entries.push_back({layer.name, layer.id, layer.enabled, kind_look(layer.kind)});
    // Real copies, not references: act changes the groups and the multi-selection while the
    // selection is still in use.
    const std::vector<Group> groups = scene.groups;
    const std::vector<CanvasItem> selection = app.editing().multi_selection;

    const ui::Rect own = ui.available_rect();
    const ui::Rect edges = ui2_widgets::ROW_SPAN.value_or(own);
    const Span span{edges.min.x, edges.max.x};

    Results results;
    if (entries.empty()) {
        ui.add_space(6);
        ui2_widgets::hint_label(ui, i18n::tr("No layers yet."));
        ui.add_space(6);
    }
    // The selection is read live here, but rows only record clicks, so they are all judged by the
    // same state.
    for (std::size_t i = 0; i < entries.size(); ++i)
        layer_row(ui, span, entries[i], i, entries.size(), is_selected(app.editing(), entries[i].id),
                  results);
    // Drawn without layers too, since the scene may still have groups and boxes can be selected.
    footer(ui, groups, selection, results);
    act(app, std::move(results), selection);
}

} // namespace zevo::layers_panel
