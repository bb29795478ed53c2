/*
 * Builds a settings page anew in each frame from a list of elements and passes each one to the
 * panel that draws its content. page_body gathers the inputs, asks page_elements for the list and
 * calls element on every entry; the entry's kind decides the frame around it, and hosted_body
 * picks the content by its body value. Shortcut edits set one shared flag, which is acted on after
 * the last element. Scroll targets, and what has already been scrolled to, are kept in UI memory
 * under ids made from the window's id, so they outlast the frame.
 */
#include "zevo-app/settings/settings_pages.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/canvas/border_card.hpp"
#include "zevo-app/canvas/layers_panel.hpp"
#include "zevo-app/canvas/sources_host.hpp"
#include "zevo-app/canvas/sources_panel.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/scenes/lower_thirds_tab.hpp"
#include "zevo-app/scenes/presets_ui.hpp"
#include "zevo-app/scenes/tabs.hpp"
#include "zevo-app/settings/backups_card.hpp"
#include "zevo-app/settings/guide_support_card.hpp"
#include "zevo-app/settings/halo_panel.hpp"
#include "zevo-app/settings/scene_props.hpp"
#include "zevo-app/settings/settings_pages/break.hpp"
#include "zevo-app/settings/settings_pages/camera_sound.hpp"
#include "zevo-app/settings/settings_pages/general.hpp"
#include "zevo-app/settings/settings_pages/keys.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/sections.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/version.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo::settings {

namespace {

// Used by page_body as the cap of the control column on pages that ask for wide labels.
constexpr float label_width_limit = 400;
constexpr float banner_space_after = 16;
constexpr float popup_width = 248;
constexpr float popup_gap = 6;

// The config's stored mode goes through config::ui_mode before it is compared, so callers need not
// interpret the stored value themselves.
bool expert_mode(const App& app) {
    return config::ui_mode(app.config().ui.mode) == UiMode::Expert;
}

// An element without a guide section has an empty anchor; the widgets expect nullopt for that, not
// an empty string.
std::optional<std::string_view> guide_of(const PageElement& element) {
    if (element.guide.empty())
        return std::nullopt;
    return element.guide;
}

// The hosted body of a section or card; the pages still to be wired in
// draw nothing. The Shortcuts page's edits set `keys_changed`.
void hosted_body(App& app, ui::Ui& ui, ElementBody body, bool& keys_changed) {
    switch (body) {
    case ElementBody::ShortcutScenes:
        settings_pages::scene_keys_page(app, keys_changed, ui);
        return;
    case ElementBody::ShortcutLive:
        settings_pages::live_keys_page(app, ui, settings_pages::shipped_live_keys(), keys_changed);
        return;
    case ElementBody::ShortcutTools:
        settings_pages::window_keys_page(ui);
        return;
    case ElementBody::ShortcutBanners:
        settings_pages::hotkey_banners(app, ui);
        return;
    case ElementBody::StreamDeck:
        settings_pages::stream_deck_page(app, ui);
        return;
    case ElementBody::ShortcutReset:
        settings_pages::reset_all_button(app, ui, keys_changed);
        return;
    case ElementBody::SceneSource:
        scene_props::scene_editor(app, ui);
        return;
    case ElementBody::SourceLibrary:
        canvas::show_sources_panel(app, ui);
        return;
    case ElementBody::Layers:
        layers_panel::show(app, ui);
        return;
    case ElementBody::Halo:
        halo_panel::show(app, ui);
        return;
    case ElementBody::Transition:
        tabs::transition_tab(app, ui);
        return;
    case ElementBody::Border:
        border_card::show(app, ui);
        return;
    case ElementBody::NameCards:
        lower_thirds_tab::show(app, ui);
        return;
    case ElementBody::SavedSetups:
        presets_ui::presets_panel(app, ui);
        return;
    case ElementBody::MissingFiles:
        presets_ui::missing_files_list(app, ui);
        return;
    case ElementBody::Backups:
        settings_pages::backups_card(ui, app);
        return;
    case ElementBody::Guide:
        settings_pages::guide_support_card(ui, app, version_text);
        return;
    // These three share one function, which is given the body value to tell them apart.
    case ElementBody::BreakScreen:
    case ElementBody::BreakMore:
    case ElementBody::Blank:
        settings_pages::break_body(app, ui, body);
        return;
    case ElementBody::CameraBackend: {
        // Gathered again because this function is not handed the page's inputs. The category is
        // fixed to the one this body belongs to, since it decides whether the backend's state is
        // looked up.
        const PageInputs in = page_inputs(app, SettingsCategory::CameraSound);
        settings_pages::camera_backend_page(in.backend_registered, in.backend_stale, app, ui);
        return;
    }
    case ElementBody::Camera:
        settings_pages::camera_name_page(app, ui);
        return;
    case ElementBody::Recording:
        settings_pages::recording_audio_page(app, ui);
        return;
    case ElementBody::BackgroundRemoval:
        settings_pages::background_removal_card(app, ui);
        return;
    case ElementBody::WebPages:
        settings_pages::web_pages_card(app, settings_pages::running_web_pages(app),
                                       settings_pages::distinct_web_pages(app.config().profiles), ui);
        return;
    case ElementBody::Interface:
        settings_pages::interface_page(app.config().ui.suggested, app, ui);
        return;
    case ElementBody::Comfort:
        settings_pages::appearance_page(app, ui);
        return;
    case ElementBody::RecordingsStartup:
        settings_pages::recordings_startup_page(app, ui);
        return;
    case ElementBody::Updates:
        settings_pages::updates_card(version_text, app, ui);
        return;
    case ElementBody::Setup:
        settings_pages::setup_guide_page(app, ui);
        return;
    // Bodies without a case draw nothing here. Install is one: its text and button come from
    // banner instead.
    default:
        return;
    }
}

// The summary under a card's title, worked out from the active scene.
std::string card_summary(App& app, const PageElement& element) {
    // A fixed summary wins over a computed one, even for a body that has a case below.
    if (!element.fixed_summary.empty())
        return std::string(i18n::tr(element.fixed_summary));
    const AppConfig& config = app.config();
    const Profile& scene = config.active_profile_ref();
    switch (element.body) {
    case ElementBody::Halo:
        return halo_summary(scene.halo);
    case ElementBody::Transition:
        return transition_summary(scene.transition);
    case ElementBody::Border:
        return on_off_summary(scene.border.enabled);
    case ElementBody::BreakMore:
        return break_more_summary(scene.countdown);
    case ElementBody::Blank:
        return blank_summary(scene.blank, scene.mute_with_blank);
    // From here on the values do not come from the scene: this card reads the config itself, the
    // web pages come from the running publisher and the last one is the program's version.
    case ElementBody::BackgroundRemoval:
        return bg_removal_summary(config.stable_background_removal, config.background_threshold);
    case ElementBody::WebPages: {
        // Kept in a local so that the null test and the count look at the same runtime. Without
        // one, the summary is that of 0 pages.
        const SharedScene runtime = app.publisher().scene_runtime();
        return web_pages_summary(runtime ? runtime->workers.webs.size() : 0);
    }
    case ElementBody::Updates:
        return version_summary(version_text);
    default:
        return {};
    }
}

// The scene value a card's header switch edits; null for a card without.
bool* header_switch_of(AppConfig& config, ElementBody body) {
    // Goes through active_profile_mut, which can add a scene to a document that has none, so call
    // it to store a flip and not to read the state.
    switch (body) {
    case ElementBody::Halo:
        return &config.active_profile_mut().halo.enabled;
    case ElementBody::Border:
        return &config.active_profile_mut().border.enabled;
    default:
        return nullptr;
    }
}

// Must name the same bodies as header_switch_of. card also treats whatever passes here and is not
// Halo as Border, so a third body needs a change in all three places, or its switch would show the
// border's state.
bool has_header_switch(ElementBody body) {
    return body == ElementBody::Halo || body == ElementBody::Border;
}

void card(App& app, ui::Ui& ui, const PageElement& element, bool& keys_changed) {
    const std::string summary = card_summary(app, element);
    // Drawing changes nothing: the switch edits a copy, and only a flip
    // reaches the scene (a document without scenes gains "Default" then).
    std::optional<bool> on;
    if (has_header_switch(element.body)) {
        const Profile& scene = app.config().active_profile_ref();
        on = element.body == ElementBody::Halo ? scene.halo.enabled : scene.border.enabled;
    }
    ui2_widgets::SidebarCard look;
    look.id = element.card_id;
    look.icon = element.icon;
    look.title = i18n::tr(element.title);
    look.subtitle = summary;
    // The widget flips the value through this pointer, into the local `on`; null means a card
    // without a switch. `on` therefore has to live until sidebar_card returns.
    look.header_switch = on ? &*on : nullptr;
    look.guide_anchor = guide_of(element);
    const bool flipped = ui2_widgets::sidebar_card(
        ui, look, [&](ui::Ui& body) { hosted_body(app, body, element.body, keys_changed); });
    // Testing `on` as well keeps the dereference below valid for cards that have no switch.
    if (!flipped || !on)
        return;
    // Fetched only now because the body drawn in between can write to the config too, as
    // halo_panel does with the whole halo. Storing just this one field leaves such an edit from
    // the same frame in place.
    if (bool* value = header_switch_of(app.config_mut(), element.body))
        *value = *on;
    // Publishing saves: one write for the flip.
    app.publish_scene();
}

void banner(App& app, ui::Ui& ui, const PageElement& element) {
    // Any body other than Install is treated as the reinstall banner.
    const bool install = element.body == ElementBody::Install;
    const std::string_view text =
        install ? i18n::tr("Install it to appear in Zoom, Teams and the rest, through v4l2loopback. No "
                           "administrator rights are needed.")
                : i18n::tr("It keeps working, on the old code.");
    const std::string_view button = install ? i18n::tr("Install") : i18n::tr("Reinstall");
    const bool clicked =
        ui5::notice_banner(ui, ui5::NoticeKind::Warning, element.icon, i18n::tr(element.title), text, button);
    // Added before the click is looked at, so the elements below stay where they are in the frame
    // of the click.
    ui.add_space(banner_space_after);
    if (!clicked)
        return;
    // Installing is requested directly, while replacing an existing backend asks the user to
    // confirm first.
    if (install)
        app.request_install();
    else
        app.request_confirm(ConfirmKind::ReinstallBackend);
}

// The popup under "Add layer…": its right edge on the button's, 6 points
// below it. A chosen source becomes a layer, and the first addition asks
// for the coach tip until the user has dismissed it.
void add_layer_popup(App& app, ui::Ui& ui, const ui::Response& button) {
    // The popup's margin lies on both sides of its content, so it is taken off twice: with a
    // margin of 6 the content gets 248 - 12 = 236 points.
    const float margin = ui.style().menu_margin;
    // For a button whose right edge is at x 600 and bottom at y 200, the popup starts at (352,
    // 206).
    const ui::Vec2 at{button.rect.max.x - popup_width, button.rect.max.y + popup_gap};
    std::optional<std::uint64_t> chosen;
    ui::popup_at(ui, add_layer_popup_id(), button, at, std::max(0.0f, popup_width - 2 * margin),
                 [&](ui::Ui& menu) { chosen = sources_panel::library_picker(app, menu); });
    if (!chosen)
        return;
    // Closed before the layer is added, so the popup goes away even when the addition fails.
    ui::close_popup(ui.ctx());
    // Without a new layer there is nothing for the coach tip to point at.
    if (!layers_panel::add_from_source(app, *chosen))
        return;
    if (!app.config().ui.coach_after_add_done)
        app.panels().just_added = true;
}

void layer_section(App& app, ui::Ui& ui, const PageElement& element, bool& keys_changed) {
    const std::string_view label = i18n::tr("Add layer…");
    ui2_widgets::AddLayerButton add{.label = label};
    ui2_widgets::layer_order_section(
        ui, i18n::tr(element.title), guide_of(element), ui2_widgets::add_layer_slot_width(label), add,
        [&](ui::Ui& body) { hosted_body(app, body, element.body, keys_changed); });
    // layer_order_section stores the button's response in `add` when it draws the button. The
    // popup is placed by that response, so with no button drawn there is no popup either.
    if (add.drawn)
        add_layer_popup(app, ui, *add.drawn);
}

// Covers only the three lists of key rows; the page's banners, its reset button and the Stream
// Deck section keep the usual card margin.
bool shortcut_rows(ElementBody body) {
    return body == ElementBody::ShortcutScenes || body == ElementBody::ShortcutLive ||
           body == ElementBody::ShortcutTools;
}

void element(App& app, ui::Ui& ui, const PageElement& element, bool& keys_changed) {
    // There is no default, so a new kind draws nothing until it gets a case here.
    switch (element.kind) {
    case ElementKind::Section:
        // Shortcut rows pad themselves and part from each other where they
        // stand: their cards take no margin, so the first row has no line.
        if (shortcut_rows(element.body))
            ui2_widgets::NEXT_CARD_MARGIN = ui2_widgets::CardMargin{};
        // The margin is set ahead of this call because the section draws its card while the call
        // runs.
        ui2_widgets::section(ui, i18n::tr(element.title), guide_of(element),
                             [&](ui::Ui& body) { hosted_body(app, body, element.body, keys_changed); });
        return;
    case ElementKind::LayerSection:
        layer_section(app, ui, element, keys_changed);
        return;
    case ElementKind::Card:
        card(app, ui, element, keys_changed);
        return;
    // No frame and no title: the body draws straight onto the page.
    case ElementKind::Bare:
        hosted_body(app, ui, element.body, keys_changed);
        return;
    case ElementKind::Heading:
        ui2_widgets::section_header(ui, i18n::tr(element.title), std::nullopt, 0);
        return;
    case ElementKind::Banner:
        banner(app, ui, element);
        return;
    case ElementKind::PreviewStrip:
        break_preview_strip(ui, app.config().active_profile_ref());
        return;
    }
}

// A binding that clashes is told by the banners under the rows: a new
// clash scrolls them into view, wherever the row the user bound was.
void scroll_to_new_conflicts(App& app, ui::Ui& ui, float top) {
    // Joins the clashes into one text, a line each. Comparing the text instead of a count also
    // notices when one clash is replaced by another.
    std::string texts;
    for (const std::string& text : settings_pages::conflict_texts(app.config()))
        texts.append(text).append("\n");
    ui::Memory& memory = ui.ctx().memory();
    const ui::Id seen = window_id().with("conflicts-seen");
    // Empty when the page has never stored a text, which differs from a stored empty text. A page
    // first opened with a clash only stores it; one that stored "" and now finds a clash scrolls
    // to the banners.
    const std::optional<std::string> before = memory.get<std::string>(seen);
    if (before == texts)
        return;
    // Clashes the page first opened with are where the user left them.
    if (before && !texts.empty())
        memory.insert(scroll_target_id(), top);
    // Stored whether or not the page scrolled, so the same set of clashes is not acted on again in
    // the next frame.
    memory.insert(seen, texts);
}

} // namespace

ui::Id add_layer_popup_id() {
    return window_id().with("add-layer");
}

// Holds a float, the y of the cursor before the wanted element was drawn. A later write in the
// same frame replaces an earlier one, so the last element that asks decides.
ui::Id scroll_target_id() {
    return window_id().with("scroll-target");
}

PageInputs page_inputs(App& app, SettingsCategory category) {
    PageInputs in;
    in.expert = expert_mode(app);
    in.sources_open = app.sources_open();
    in.backend_registered = app.backend_installed();
    // The backend's state is asked for only on categories that use it and only when a backend is
    // installed; otherwise `backend_stale` keeps its initial value.
    if (reads_backend_state(category) && in.backend_registered)
        in.backend_stale = app.backend_state() == backend::BackendState::Stale;
    in.missing_files = !app.panels().missing_files.empty();
    in.setup_dismissed = app.config().setup_dismissed;
    return in;
}

void page_body(App& app, ui::Ui& ui, SettingsCategory category) {
    // The list is settled before anything is drawn, so an edit that adds or removes an element
    // shows from the next frame on.
    const std::vector<PageElement> elements = page_elements(category, page_inputs(app, category));
    // Optional because only some categories widen the cap. It is declared outside the `if` so that
    // the cap holds for all the elements and ends with this function.
    std::optional<ui5::MarkerScope<float>> labels;
    if (wide_labels(category))
        labels.emplace(ui2_widgets::CONTROL_COLUMN_CAP, label_width_limit);
    // Any edit of the Shortcuts page in this frame: one save, one new set
    // of registrations, at the page's end.
    bool keys_changed = false;
    // The section or card a search result or a button sent the user to is
    // scrolled to once for each new hint.
    const std::optional<std::string>& hint = app.panels().settings_hint;
    // One note per category, holding the last hint that its page scrolled to.
    const ui::Id scrolled_for = window_id().with("scrolled-for", static_cast<std::int64_t>(category));
    for (const PageElement& each : elements) {
        // Read before the element is drawn, so that scrolling brings its top edge into view and
        // not its end.
        const float top = ui.cursor().y;
        element(app, ui, each, keys_changed);
        // For the hint "Border" the first frame finds no note, stores the hint and sets the
        // target. Later frames find the two equal and leave the user free to scroll away, while a
        // different hint counts as new.
        if (hint && each.title == *hint && ui.ctx().memory().get<std::string>(scrolled_for) != *hint) {
            ui.ctx().memory().insert(scrolled_for, *hint);
            ui.ctx().memory().insert(scroll_target_id(), top);
        }
        if (each.body == ElementBody::ShortcutBanners)
            scroll_to_new_conflicts(app, ui, top);
    }
    // Without this, the same hint given again later would still match the old note and the page
    // would not scroll to it.
    if (!hint)
        ui.ctx().memory().remove(scrolled_for);
    settings_pages::finish_keys_page(app, keys_changed);
    // Runs for every category, after the loop, so whatever the requests change comes when all the
    // elements of this frame have been drawn.
    settings_pages::carry_out_break_requests(app, ui);
}

} // namespace zevo::settings
