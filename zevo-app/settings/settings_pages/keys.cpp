/*
 * Holds the tables and rules behind the keyboard settings and draws their rows. A click on a key
 * starts or cancels a capture in App and leaves `changed` alone. Resets and the positional switch
 * write to the config at once and set `changed`, which the drawing functions never clear, so one
 * flag can run through them all. finish_keys_page takes that flag last, and saves and registers
 * the keys once however many edits were made. The live keys are matched by position: the row
 * table, the shipped keys and the defaults passed in share one order.
 */
#include "zevo-app/settings/settings_pages/keys.hpp"

#include "zevo-app/settings/settings_pages/metrics.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/hotkey_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/hotkey_bindings.hpp"

namespace zevo::settings_pages {

namespace {

namespace row = ui2_widgets::hotkey_row;

// Scenes at index 0 to 8 have a digit, 1 to 9; later ones can be reached by a key of their own.
constexpr std::size_t positional_scenes = 9;
constexpr float banner_space_after = 12;
constexpr float reset_space_before = 4;

// The five live-control keys, read and written through the row table.
Hotkey& live_key(AppConfig& config, const LiveKeyRow& r) {
    // The member pointer is applied to config.hotkeys and the result is a reference, so assigning
    // to it changes the setting itself.
    return config.hotkeys.*r.key;
}

// The target carries a position in config.profiles, not the scene itself, so it can outlast the
// list it was made for; target_label checks the range for that reason.
RebindTarget scene_target(std::size_t index) {
    return RebindTarget{RebindKind::Scene, index};
}

// A capture button's click: a second click on the running row cancels it,
// any other starts (or moves) the capture.
void capture_clicked(App& app, const RebindTarget& target) {
    if (captures(app.rebind_target(), target))
        app.cancel_rebind();
    else
        app.begin_rebind(target);
}

} // namespace

// ---- Row model -----------------------------------------------------------------

const std::array<LiveKeyRow, 5>& live_key_rows() {
    // Built once, on the first call. The texts are kept as keys and translated when drawn, so a
    // change of language needs no rebuild. A new row needs its own RebindKind, since captures and
    // target_label tell live keys apart by kind alone.
    static const std::array<LiveKeyRow, 5> rows = {
        LiveKeyRow{i18n::key("Freeze"), i18n::key("F in this window"), RebindKind::Freeze, &Hotkeys::freeze},
        LiveKeyRow{i18n::key("Blank"), i18n::key("B in this window"), RebindKind::Blank, &Hotkeys::blank},
        LiveKeyRow{i18n::key("Mute"), i18n::key("M in this window"), RebindKind::Mute, &Hotkeys::mute},
        LiveKeyRow{i18n::key("Countdown"), i18n::key("C in this window"), RebindKind::Countdown,
                   &Hotkeys::countdown},
        LiveKeyRow{i18n::key("Name card"), i18n::key("N in this window"), RebindKind::LowerThird,
                   &Hotkeys::lower_third},
    };
    return rows;
}

std::array<Hotkey, 5> shipped_live_keys() {
    // A default-built Hotkeys is the one source of the shipped keys, so a changed member default
    // reaches these resets without an edit here.
    const Hotkeys shipped{};
    std::array<Hotkey, 5> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = shipped.*live_key_rows()[i].key;
    return keys;
}

const std::vector<WindowKeyRow>& window_key_rows() {
    static const std::vector<WindowKeyRow> rows = {
        {i18n::key("Switch to scene 1 … 9"), i18n::key("In this window"), {"1", "…", "9"}},
        {i18n::key("Record"), i18n::key("In this window"), {"R"}},
        {i18n::key("Annotation on / off"), i18n::key("In this window"), {"A"}},
        {i18n::key("Show grid / outlines"), i18n::key("In this window, Expert"), {"G", "O"}},
        {i18n::key("Pop-out switcher"), i18n::key("Expert"), {"Ctrl", "Shift", "P"}},
        {i18n::key("Settings"), {}, {"Ctrl", ","}},
        {i18n::key("Guide"), {}, {"F1"}},
    };
    return rows;
}

std::optional<std::string> scene_row_detail(const AppConfig& config, std::size_t index) {
    // Shown while the positional keys are on, also when another key has
    // taken the digit and the binding list leaves this scene's out.
    if (!config.hotkeys.positional_profiles || index >= positional_scenes)
        return std::nullopt;
    // Index 0 gives "Also Ctrl+Alt+1" and index 8 gives "Also Ctrl+Alt+9"; index 9 has already
    // returned without a detail.
    return i18n::tr_fill("Also Ctrl+Alt+{}", std::to_string(index + 1));
}

bool scene_key_removable(const AppConfig& config, std::size_t index) {
    // The range test has to come first: an index past the end then answers false instead of
    // reading outside the list.
    return index < config.profiles.size() && config.profiles[index].hotkey.has_value();
}

std::vector<std::string> conflict_texts(const AppConfig& config) {
    std::vector<std::string> texts;
    // The pattern is translated before it is filled, because the lookup needs the text with its
    // braces. A translation has to suit the fill order: first action, second action, key. No
    // conflicts give an empty list and so no banner.
    for (const HotkeyConflict& c : config.hotkey_conflicts())
        texts.push_back(i18n::fill(i18n::tr("{} and {} both use {}"),
                                   {label(c.first), label(c.second), c.hotkey.label()}));
    return texts;
}

void reset_all_keys(AppConfig& config) {
    const std::array<Hotkey, 5> shipped = shipped_live_keys();
    for (std::size_t i = 0; i < shipped.size(); ++i)
        live_key(config, live_key_rows()[i]) = shipped[i];
    // shipped_live_keys covers just the five live keys, so the positional switch is set
    // separately. As the scenes lose their own keys below, the first nine keep a digit and a tenth
    // is left without a key.
    config.hotkeys.positional_profiles = true;
    for (Profile& scene : config.profiles)
        scene.hotkey.reset();
}

bool captures(const std::optional<RebindTarget>& running, const RebindTarget& target) {
    // Without a running capture nothing matches. Live keys are settled by kind, as their targets
    // all carry scene 0; scenes also need the same index, so a capture on scene 2 does not light
    // up the row of scene 3.
    if (!running || running->kind != target.kind)
        return false;
    return target.kind != RebindKind::Scene || running->scene == target.scene;
}

std::string target_label(const AppConfig& config, const RebindTarget& target) {
    // An index past the end of the list gives an empty name.
    if (target.kind == RebindKind::Scene)
        return target.scene < config.profiles.size() ? config.profiles[target.scene].name : std::string();
    for (const LiveKeyRow& r : live_key_rows())
        if (r.kind == target.kind)
            return std::string(i18n::tr(r.label));
    return {};
}

// ---- Drawing -------------------------------------------------------------------

void window_keys_page(ui::Ui& ui) {
    // Both parts of the row are fixed, so there is no click to handle and the result is dropped.
    for (const WindowKeyRow& r : window_key_rows())
        ui2_widgets::hotkey_capture(ui, i18n::tr(r.label), r.detail.empty() ? "" : i18n::tr(r.detail),
                                    row::Fixed{r.caps, false}, row::None{});
}

void live_keys_page(App& app, ui::Ui& ui, const std::array<Hotkey, 5>& defaults, bool& changed) {
    for (std::size_t i = 0; i < live_key_rows().size(); ++i) {
        const LiveKeyRow& r = live_key_rows()[i];
        // A copy of the key as it stands before the row is drawn. It is compared with defaults[i],
        // so `defaults` must be in the order of live_key_rows(), as shipped_live_keys returns it.
        const Hotkey current = app.config().hotkeys.*r.key;
        const RebindTarget target{r.kind, 0};
        const ui2_widgets::HotkeyRowResult result = ui2_widgets::hotkey_capture(
            ui, i18n::tr(r.label), i18n::tr(r.detail),
            row::Capture{ui2_widgets::key_names(current), captures(app.rebind_target(), target)},
            row::Reset{ui2_widgets::reset_enabled(current, defaults[i]),
                       std::string(i18n::tr("Reset to default"))});
        if (result.key_clicked)
            capture_clicked(app, target);
        // For these rows the trailing control is the reset button, and the default goes straight
        // into the config.
        if (result.trailing) {
            live_key(app.config_mut(), r) = defaults[i];
            changed = true;
        }
    }
}

void scene_keys_page(App& app, bool& changed, ui::Ui& ui) {
    // Read once, so the caps, the switch and the flipped value stored below all start from the
    // same state.
    const bool positional = app.config().hotkeys.positional_profiles;
    const ui2_widgets::HotkeyRowResult first = ui2_widgets::hotkey_capture(
        ui, i18n::tr("Switch to scene 1 … 9"),
        i18n::tr("Ctrl+Alt and the number. Turn off if you need those keys elsewhere."),
        row::Fixed{{"Ctrl", "Alt", "1", "…", "9"}, !positional}, row::Switch{positional});
    if (first.trailing) {
        // The scene rows below read the config again, so their "Also Ctrl+Alt" details follow this
        // flip within the same frame.
        app.config_mut().hotkeys.positional_profiles = !positional;
        changed = true;
    }
    // The size is asked for again in each round, because a click in a row may change the list.
    for (std::size_t i = 0; i < app.config().profiles.size(); ++i) {
        const AppConfig& config = app.config();
        const Profile& scene = config.profiles[i];
        const RebindTarget target = scene_target(i);
        const std::vector<std::string> caps =
            scene.hotkey ? ui2_widgets::key_names(*scene.hotkey) : std::vector<std::string>{};
        const std::optional<std::string> detail = scene_row_detail(config, i);
        // The name is copied: a click below may change the scene list.
        const std::string name = scene.name;
        const ui2_widgets::HotkeyRowResult result = ui2_widgets::hotkey_capture(
            ui, name, detail.value_or(std::string()),
            row::Capture{caps, captures(app.rebind_target(), target)},
            row::Reset{scene_key_removable(config, i), std::string(i18n::tr("Remove this scene's own key"))});
        if (result.key_clicked)
            capture_clicked(app, target);
        if (result.trailing) {
            // Clears the scene's own key and leaves the positional switch alone, so with it on,
            // the scene at index 2 still shows "Also Ctrl+Alt+3".
            app.config_mut().profiles[i].hotkey.reset();
            changed = true;
        }
    }
}

void hotkey_banners(App& app, ui::Ui& ui) {
    // Conflicts are worked out from the config in each frame, so a banner goes away once the keys
    // differ. The failures below come from App's stored list instead and stay until that is
    // replaced.
    for (const std::string& text : conflict_texts(app.config())) {
        ui5::notice_banner(ui, ui5::NoticeKind::Warning, "warning", std::nullopt, text, std::nullopt);
        ui.add_space(banner_space_after);
    }
    // A copy: the list is the App's and a later pass replaces it.
    const std::vector<hotkeys::Failure> failures = app.hotkey_failures();
    for (const hotkeys::Failure& failure : failures) {
        const std::string title = label(failure.action);
        ui5::notice_banner(ui, ui5::NoticeKind::Warning, "warning", title, failure.message, std::nullopt);
        ui.add_space(banner_space_after);
    }
}

void reset_all_button(App& app, ui::Ui& ui, bool& changed) {
    ui.add_space(reset_space_before);
    const ui::Response r =
        ui5::button(ui, i18n::tr("Reset all to defaults"), ui5::ButtonKind::Secondary, button_height);
    ui::on_hover_text(
        r, i18n::tr("Puts every global key back to how it shipped and removes the scenes' own keys"));
    if (!r.clicked)
        return;
    // Only the config changes here; saving and registering are left to finish_keys_page through
    // the flag.
    reset_all_keys(app.config_mut());
    changed = true;
}

// Call this after the rows and the reset button have been handled, with the flag they shared.
// Calling it earlier would leave later edits unsaved, and without the second call the keys already
// registered would not follow the config.
void finish_keys_page(App& app, bool changed) {
    if (!changed)
        return;
    app.save_config();
    app.reregister_hotkeys();
}

} // namespace zevo::settings_pages
