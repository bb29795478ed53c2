/*
 * Draws the row of scenes, collects what the user asked for in it and carries that out on the App.
 * In a frame, strip_panel first brings the thumbnail list to the length of the scene list and
 * renews the active scene's picture, then copies what is to be shown into StripValues. Drawing
 * fills StripRequests, and apply_requests acts on them only when the row is finished, so the
 * scenes do not change under it. Thumbnails are kept by scene index, which is why reordering and
 * removing scenes must treat both lists alike. Texture ids no longer wanted wait in a list until a
 * texture service is at hand.
 */
#include "zevo-app/scenes/strip.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/scenes/presets_ui.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/texture.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/presets.hpp"
#include "zevo-core/config/scene_sets.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/resize.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zevo::strip {

namespace {

using namespace std::chrono_literals;

constexpr float panel_margin = 16;
constexpr float chevron_size = 32;
constexpr float chevron_gap = 12;
constexpr float chevron_icon = 20;
constexpr float tip_width = 250;
constexpr float tip_drop = 22;
constexpr float pill_row_height = 36;
constexpr float name_row_height = 25;
constexpr float title_bar_height = 48;
constexpr float rail_width = 92;
// The shortest time between two thumbnail uploads; the scene itself may change far more often than
// its small picture needs to.
constexpr auto refresh_every = 900ms;

// Thumbnails the list no longer holds wait here for a texture service.
void drop_thumbnail(PanelState& panels, const std::optional<std::uint64_t>& entry) {
    if (entry)
        panels.thumbnails_to_release.push_back(*entry);
}

// Without a service the ids stay in the list for a later call. Clearing it regardless would lose
// the only record of textures still to be released.
void release_dropped(PanelState& panels, ui::TextureService* textures) {
    if (textures == nullptr)
        return;
    for (const std::uint64_t id : panels.thumbnails_to_release)
        textures->release(ui::TextureId{id});
    panels.thumbnails_to_release.clear();
}

// Empty both for an entry without a picture and for an id the service no longer knows, so callers
// can treat the two alike: the entry needs a new texture.
std::optional<std::string> texture_name(const ui::TextureService& textures, std::optional<std::uint64_t> id) {
    if (!id)
        return std::nullopt;
    const std::optional<ui::TextureInfo> info = textures.info(ui::TextureId{*id});
    if (!info)
        return std::nullopt;
    return info->name;
}

// "scene-thumb-{active}", unless a reorder left that name with another
// entry, whose picture an upload under it would overwrite.
std::string fresh_thumbnail_name(const PanelState& panels, const ui::TextureService& textures,
                                 std::size_t active) {
    std::vector<std::string> taken;
    for (const std::optional<std::uint64_t>& entry : panels.scene_thumbnails)
        if (std::optional<std::string> name = texture_name(textures, entry))
            taken.push_back(std::move(*name));
    const auto free = [&](const std::string& name) { return std::ranges::find(taken, name) == taken.end(); };
    std::string name = fmt::format("scene-thumb-{}", active);
    // The names are counted up from 0 until one is free. With "scene-thumb-1" held by entry 0
    // after a reorder, scene 1 tries 1, then 0, and takes it if no entry has it. The loop ends
    // because only finitely many names are taken.
    for (std::size_t n = 0; !free(name); ++n)
        name = fmt::format("scene-thumb-{}", n);
    return name;
}

// Checks that the pixels really cover the stated size at four bytes each, so that scaling does not
// read past them: 2 by 2 needs at least 16 bytes. The sides are widened before multiplying.
bool usable(const RgbaImage* picture) {
    return picture != nullptr && picture->width > 0 && picture->height > 0 &&
           picture->pixels.size() >= std::size_t{picture->width} * std::size_t{picture->height} * 4;
}

// One item moved from `from` to `to` in a list.
template <class T> void move_entry(std::vector<T>& list, std::size_t from, std::size_t to) {
    // `to` is the position after the removal, so the item ends up exactly there: moving 1 to 2 in
    // A B C D gives A C B D. Both positions must be inside the list; drop checks that.
    T moved = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

// Where the active index goes when scene `from` moves to `to`.
std::size_t follow_active(std::size_t active, std::size_t from, std::size_t to) {
    // The active scene stays the same scene, only its index shifts. With scene 1 active, moving 0
    // to 2 closes the gap before it and makes it 0, and moving 3 to 1 pushes it up to 2. A move
    // entirely on one side of it changes nothing.
    if (active == from)
        return to;
    if (from < active && active <= to)
        return active - 1;
    if (to <= active && active < from)
        return active + 1;
    return active;
}

void drop(App& app, const StripRequests& requests) {
    if (!requests.released)
        return;
    PanelState& panels = app.panels();
    // The drag ends with the release, also when it was let go outside any target; otherwise the
    // scene would stay picked up.
    const std::optional<std::size_t> dragged = std::exchange(panels.dragged_scene, std::nullopt);
    if (!dragged || !requests.drop_target)
        return;
    const std::size_t from = *dragged;
    const std::size_t target = *requests.drop_target;
    // The target counts gaps in the list as it was with the dragged scene still in it. Dragging
    // scene 1 to gap 3 gives place 2, since its own removal shifts the rest down. Gaps 1 and 2, on
    // either side of it, both give 1 and so no move.
    const std::size_t to = from < target ? target - 1 : target;
    const std::size_t count = app.config().profiles.size();
    if (to == from || to >= count || from >= count)
        return;
    // Recorded before the list is touched and after the checks, so a drop that moves nothing
    // leaves no step to undo.
    app.push_undo("reorder-scenes");
    AppConfig& config = app.config_mut();
    move_entry(config.profiles, from, to);
    config.active_profile = follow_active(static_cast<std::size_t>(config.active_profile), from, to);
    // The pictures go through the same move as the scenes, or they would show up under other
    // names. This relies on both lists being equally long, which fit_thumbnails sees to at the
    // start of apply_requests.
    move_entry(panels.scene_thumbnails, from, to);
    app.reregister_hotkeys();
    app.save_config();
    app.set_status(fmt::format("Moved “{}” to {}.", config.profiles[to].name, to + 1));
}

// Callers use this before opening a settings page. A scene that is already active is not switched
// to again.
void switch_first(App& app, std::size_t index, std::string_view reason) {
    if (index != app.config().active_profile)
        app.switch_scene(index, reason);
}

void move_to_set(App& app, const MoveToSetRequest& request) {
    // Kept even when the move is refused: undoing it restores the same state.
    app.push_undo("move-scene-to-set");
    const Result<std::string> moved =
        SceneSets::move_scene(app.config_mut(), request.index, request.set_name);
    if (!moved) {
        app.toast(moved.error());
        return;
    }
    // One scene has left the list, so the entries after it no longer match their indices. All are
    // dropped, and the list is brought to length again by the next fit_thumbnails.
    clear_thumbnails(app);
    app.reregister_hotkeys();
    app.publish_scene();
    app.toast(i18n::fill(i18n::tr("Moved “{}” to {}."), {*moved, request.set_name}));
}

void export_scene(App& app, std::size_t index) {
    const std::optional<Preset> preset = presets::scene_to_preset(app.config(), index);
    if (!preset) {
        app.set_status("No scene to export.");
        return;
    }
    // When the export returns false, the status line is left alone here.
    if (presets_ui::export_to_picked_file(app, *preset, "Scene"))
        app.set_status(fmt::format("Exported “{}” with its sources and name cards.", preset->name));
}

void remove_shortcut(App& app, std::size_t index) {
    // The index was taken from the row as drawn, and a move to another set earlier in the same
    // pass may have shortened the list since.
    if (index >= app.config().profiles.size())
        return;
    app.push_undo("shortcut");
    Profile& scene = app.config_mut().profiles[index];
    scene.hotkey.reset();
    app.save_config();
    app.reregister_hotkeys();
    app.set_status(fmt::format("Shortcut removed from “{}”.", scene.name));
}

void tab_colour(App& app, const TabColourRequest& request) {
    if (request.index >= app.config().profiles.size())
        return;
    // Also when the colour is the one it has: a choice is a step to undo.
    app.push_undo("tab-colour");
    app.config_mut().profiles[request.index].tab_color = request.colour;
    app.save_config();
}

void transition_kind(App& app, const TransitionRequest& request) {
    const AppConfig& config = app.config();
    // Choosing the kind the scene already has does nothing and leaves no undo step, unlike the tab
    // colour.
    if (request.index >= config.profiles.size() ||
        config.profiles[request.index].transition.kind == request.kind)
        return;
    app.push_undo("transition");
    app.config_mut().profiles[request.index].transition.kind = request.kind;
    // The picture does not change: no transition is played. Publishing saves.
    if (request.index == app.config().active_profile)
        app.publish_scene();
    else
        app.save_config();
}

ui::TextLayout wrapped(std::string_view text, const char* family, float size, ui::Color32 colour,
                       float width) {
    ui::TextFormat format;
    format.family = family;
    format.size = size;
    format.color = colour;
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    layout.wrap_width = width;
    return layout;
}

// A wrapped text taking its own room.
void text_block(ui::Ui& ui, const ui::TextLayout& layout) {
    const ui::Rect room = ui.allocate_space(ui::Painter::text_size(layout));
    ui.painter().text(room.min, ui::Align2::left_top(), layout);
}

} // namespace

float strip_height(bool compact, ui::Vec2 area) {
    return strip_height(compact, area, rail_width);
}

float strip_height(bool compact, ui::Vec2 area, float rail) {
    if (compact)
        return compact_height;
    // The strip gets the height a 16:9 picture leaves below the title bar. For an area of 1372 by
    // 900 and a rail of 92, the picture is 1280 by 720 and 900 - 48 - 720 = 132 remains, which is
    // then held between the two limits.
    const float picture = std::round((area.x - rail) * 9.0f / 16.0f);
    return std::clamp(area.y - title_bar_height - picture, least_expanded_height, most_expanded_height);
}

StripValues strip_values(const App& app, float height) {
    const AppConfig& config = app.config();
    const PanelState& panels = app.panels();
    StripValues values;
    values.scenes.reserve(config.profiles.size());
    for (std::size_t i = 0; i < config.profiles.size(); ++i) {
        const Profile& scene = config.profiles[i];
        SceneItem item{.name = scene.name,
                       .tab_colour = scene.tab_color,
                       .own_key = scene.hotkey.has_value(),
                       .transition = scene.transition.kind};
        if (scene.dual)
            for (const Slot& slot : scene.dual->slots)
                item.boxes.push_back(slot.rect);
        // The thumbnail list may be shorter than the scene list, for example just after it was
        // cleared; such a scene simply has no picture.
        if (i < panels.scene_thumbnails.size() && panels.scene_thumbnails[i])
            item.thumbnail = ui::TextureId{*panels.scene_thumbnails[i]};
        values.scenes.push_back(std::move(item));
    }
    values.active = static_cast<std::size_t>(config.active_profile);
    values.live = app.live();
    values.compact = config.ui.strip_compact;
    // At a height of 132 the thumbnails are 92 tall, and strip_row adds 25 for the name, making a
    // row of 117. The compact row takes its fixed height instead.
    values.thumb_height = height - 40;
    values.thumb_width = thumbnail_width(values.thumb_height);
    const std::string active_set = SceneSets::active_name(config);
    for (std::string& name : SceneSets::ordered_names(config))
        if (name != active_set)
            values.other_sets.push_back(std::move(name));
    // The drag outlives the frame, so it is lent to the row here and written back by strip_panel
    // after drawing.
    values.dragged = panels.dragged_scene;
    return values;
}

void strip_row(StripValues& values, StripRequests& requests, ui::Ui& ui) {
    ui.style_mut().item_spacing_x = item_gap;
    ui.style_mut().item_spacing_y = 0;
    const float row_height = values.compact ? pill_row_height : values.thumb_height + name_row_height;
    // Half the spare height goes above the row to centre it; a row taller than the room starts at
    // the top.
    ui.add_space(std::max(0.0f, (ui.available_size().y - row_height) / 2));
    scene_cards(values, requests, ui);
}

ui::Response strip_chevron(const theme::Theme& look, bool compact, const ui::Rect& region, ui::Ui& ui) {
    const float cy = region.center().y;
    const ui::Rect square{{region.max.x - chevron_size, cy - chevron_size / 2},
                          {region.max.x, cy + chevron_size / 2}};
    // The button is placed at the region's right edge without taking layout room. strip_panel
    // keeps the row out of its way.
    const ui::Response r = ui.interact(square, ui::Id::root("strip-chevron"), ui::Sense::click_only());
    const std::string title(compact ? i18n::tr("Show thumbnails") : i18n::tr("Hide thumbnails"));
    const std::string description(compact ? i18n::tr("Expand the scenes to live thumbnails")
                                          : i18n::tr("Collapse the scenes to compact name pills"));
    const ui::Painter painter = ui.painter();
    if (r.hovered) {
        painter.rect_filled(square, 8, look[3]);
        const ui::Color32 title_colour = look[8];
        const ui::Color32 text_colour = look[9];
        // The tip hangs from the right edge and opens leftwards, so it does not run out of the
        // region there. Its top is 22 below the middle, 6 below the square's lower edge.
        ui::on_hover_ui_at(r, r.id.with("tip"), {region.max.x - tip_width, cy + tip_drop}, [&](ui::Ui& tip) {
            tip.frame(ui5::tip_look(tip.style()), [&](ui::Ui& inside) {
                inside.style_mut().item_spacing_y = 3;
                const float width = tip_width - 20;
                text_block(inside, wrapped(title, "inter-semibold", 13.5f, title_colour, width));
                text_block(inside, wrapped(description, "proportional", 13, text_colour, width));
                // Takes no height but the full width, so the tip is equally wide however short its
                // texts are.
                inside.allocate_space({width, 0});
            });
        });
    }
    icons::paint_icon(ui, square, compact ? "chevdown" : "chevup", chevron_icon,
                      r.hovered ? look[8] : look[10]);
    if (r.has_focus)
        painter.rect_stroke(square.expand(2), 10, ui::Stroke{2, look[22]});
    // Announced as a check box that is checked while the strip is compact, so its state can be
    // told without seeing the icon.
    r.widget_info([&] {
        ui::WidgetInfo info = ui::WidgetInfo::labeled(ui::WidgetRole::CheckBox, r.enabled, title);
        info.checked = compact;
        return info;
    });
    return r;
}

void toggle_compact(App& app, float height) {
    PanelState& panels = app.panels();
    UiPrefs& prefs = app.config_mut().ui;
    // The target is chosen from the mode being left, so the preference may only be flipped
    // afterwards. Collapsing remembers the present height, and expanding returns to it, though
    // never below the least expanded height.
    float target = compact_height;
    if (prefs.strip_compact)
        target = std::max(panels.strip_expanded_height, least_expanded_height);
    else
        panels.strip_expanded_height = height;
    panels.strip_height_request = target;
    prefs.strip_compact = !prefs.strip_compact;
    app.save_config();
    // Long enough ago that the window fitting runs on its next pass.
    panels.window_resized_at = app.now() - 1s;
}

void apply_requests(App& app, const StripRequests& requests) {
    // Done first because the reorder below moves thumbnail entries by scene index. No texture
    // service is passed, so surplus ids only queue up for release.
    fit_thumbnails(app, nullptr);
    drop(app, requests);
    if (requests.switch_to)
        app.switch_scene(*requests.switch_to, "strip click");
    if (requests.open_settings) {
        switch_first(app, *requests.open_settings, "strip scene settings");
        app.panels().settings_page = SettingsPage::Scene;
        app.panels().settings_open = true;
    }
    if (requests.duplicate) {
        scene_dialogs::duplicate_scene(app, *requests.duplicate);
        // The copy's entry, empty until it has been shown.
        app.panels().scene_thumbnails.resize(app.config().profiles.size());
    }
    // Only asks; the scene stays until the question is answered.
    if (requests.delete_scene)
        app.request_confirm(ConfirmKind::DeleteScene, *requests.delete_scene);
    // The present name is copied into the edit text, so renaming starts from it. An index past the
    // list opens nothing.
    if (requests.rename && *requests.rename < app.config().profiles.size()) {
        app.panels().rename_scene_index = *requests.rename;
        app.panels().rename_scene_text = app.config().profiles[*requests.rename].name;
    }
    if (requests.move_to_set)
        move_to_set(app, *requests.move_to_set);
    if (requests.export_scene)
        export_scene(app, *requests.export_scene);
    if (requests.save_as_preset) {
        switch_first(app, *requests.save_as_preset, "strip save as preset");
        // The form opens with the default name, as its own button opens it.
        app.panels().preset_name_text = presets::default_preset_name();
        app.panels().preset_save_open = true;
        app.panels().settings_page = SettingsPage::Presets;
        // The form is in this card, further down the page: shown to be
        // there and scrolled to.
        app.panels().settings_hint = std::string(i18n::key("Saved setups"));
        app.panels().settings_open = true;
    }
    if (requests.set_shortcut)
        app.begin_rebind(RebindTarget{RebindKind::Scene, *requests.set_shortcut});
    if (requests.remove_shortcut)
        remove_shortcut(app, *requests.remove_shortcut);
    if (requests.pending_tab_colour)
        tab_colour(app, *requests.pending_tab_colour);
    if (requests.pending_transition)
        transition_kind(app, *requests.pending_transition);
    if (requests.new_scene) {
        app.panels().new_scene_open = true;
        app.panels().new_scene_copy = false;
        app.panels().new_scene_look = 0;
    }
}

void fit_thumbnails(App& app, ui::TextureService* textures) {
    PanelState& panels = app.panels();
    const std::size_t count = app.config().profiles.size();
    // Surplus entries are taken from the end, which is right only for scenes removed there. For
    // one removed further up, forget_thumbnail has to take out its entry first.
    while (panels.scene_thumbnails.size() > count) {
        drop_thumbnail(panels, panels.scene_thumbnails.back());
        panels.scene_thumbnails.pop_back();
    }
    panels.scene_thumbnails.resize(count);
    release_dropped(panels, textures);
}

void refresh_thumbnail(App& app, ui::TextureService* textures, const RgbaImage* picture,
                       std::uint64_t sequence) {
    PanelState& panels = app.panels();
    const App::Clock::time_point now = app.now();
    // The first picture passes at once, since no time has been noted yet; after that the calls in
    // between return here cheaply.
    if (panels.thumbnails_refreshed_at && now - *panels.thumbnails_refreshed_at < refresh_every)
        return;
    // No picture yet: look again next frame.
    if (!usable(picture))
        return;
    const auto active = static_cast<std::size_t>(app.config().active_profile);
    // A still scene: its thumbnail shows this very picture already.
    if (textures != nullptr && sequence != 0 && sequence == panels.thumbnail_sequence &&
        active == panels.thumbnail_scene && active < panels.scene_thumbnails.size() &&
        texture_name(*textures, panels.scene_thumbnails[active]))
        return;
    panels.thumbnails_refreshed_at = now;
    const RgbaImage small = overlay::resize_linear(*picture, thumbnail_pixels_wide, thumbnail_pixels_high);
    if (textures == nullptr || active >= panels.scene_thumbnails.size())
        return;
    // Remembered with the scene index, since the same picture has to be uploaded again when
    // another scene becomes the active one.
    panels.thumbnail_sequence = sequence;
    panels.thumbnail_scene = active;
    // A name still waiting for release must not be taken over.
    release_dropped(panels, textures);
    std::optional<std::uint64_t>& entry = panels.scene_thumbnails[active];
    // An entry that still has its texture uploads under the same name again, and only one without
    // looks for a free name.
    const std::string name =
        texture_name(*textures, entry).value_or(fresh_thumbnail_name(panels, *textures, active));
    entry = textures->upload(name, small, ui::TextureFilter::Linear).value;
}

void forget_thumbnail(App& app, std::size_t index) {
    PanelState& panels = app.panels();
    if (index >= panels.scene_thumbnails.size())
        return;
    // Erases exactly this scene's entry so the later ones move down with their scenes. If scene 0
    // of three went without it, fit_thumbnails would drop entry 2 and leave the other pictures one
    // place off.
    drop_thumbnail(panels, panels.scene_thumbnails[index]);
    panels.scene_thumbnails.erase(panels.scene_thumbnails.begin() + static_cast<std::ptrdiff_t>(index));
}

void clear_thumbnails(App& app) {
    app.panels().clear_thumbnails();
}

void strip_panel(const theme::Theme& look, App& app, float height, ui::Ui& ui) {
    const ui::Rect region = ui.max_rect();
    // Half a point above the lower edge, so the line of width 1 lies inside the region. It reaches
    // 16 past both sides, across the panel's margins.
    ui.painter().line_segment({region.min.x - panel_margin, region.max.y - 0.5f},
                              {region.max.x + panel_margin, region.max.y - 0.5f}, ui::Stroke{1, look[5]});

    ui::TextureService* textures = ui.ctx().textures();
    fit_thumbnails(app, textures);
    {
        // The slot hands out its newest picture without copying it; the
        // scaling happens on the UI thread's own reference.
        const Latest<RgbaImage>::Stamped picture = app.publisher().preview()->read_stamped();
        refresh_thumbnail(app, textures, picture.value.get(), picture.sequence);
    }

    // Gathered after the refresh, so a thumbnail uploaded just now is already shown in this frame.
    StripValues values = strip_values(app, height);
    StripRequests requests;
    // The row ends 44 before the right edge, the chevron's 32 and a gap of 12, so scrolled scenes
    // do not slide under the button.
    const ui::Rect row_room{region.min, {region.max.x - chevron_size - chevron_gap, region.max.y}};
    ui.child_at(row_room, ui::Layout::top_down(), [&](ui::Ui& room) {
        ui::ScrollOptions scroll;
        scroll.horizontal = true;
        scroll.vertical = false;
        scroll.auto_shrink = false;
        room.scroll_area(room.id().with("strip-row"), scroll,
                         [&](ui::Ui& row) { strip_row(values, requests, row); });
    });
    // Has to come before apply_requests: a drag begun in this frame must be stored, and drop reads
    // the dragged scene from the panels, not from the values.
    app.panels().dragged_scene = values.dragged;

    if (strip_chevron(look, values.compact, region, ui).clicked)
        toggle_compact(app, height);
    apply_requests(app, requests);
}

} // namespace zevo::strip
