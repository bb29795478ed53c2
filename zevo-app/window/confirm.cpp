/*
 * Draws the pending confirmation as a modal dialog and carries out its answer within one pass.
 * confirmation_dialog copies the pending question, builds its texts, draws header and buttons into
 * a shell above a backdrop, and gathers Escape, Enter and clicks into a ConfirmInput. answer_of
 * reduces that to one choice, and carry_out clears the question before it runs the action for its
 * kind. A marker in the toolkit's memory tells the dialog's first pass from later ones, which
 * decides how stray keyboard focus is treated.
 */
#include "zevo-app/window/confirm.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace zevo::window {

namespace {

using dialogs::ConfirmChoice;

// The header's tile, gap and texts column in dialogs.cpp add up to this: 40 + 16 + 384 = 440.
// Changing one of them means changing this too.
constexpr float content_width = 440;
constexpr float header_gap = 8;

// The element the DeleteElement dialog is about: the current item.
CanvasItem selected_item(const App& app) {
    // Read at each call, not stored with the question, so the title, the offer to hide and the
    // hiding itself follow whatever is selected in that pass.
    return app.editing().selected;
}

// Hiding is offered for what can be shown and hidden: the border and a
// layer that still exists.
std::optional<bool> visibility(const App& app, CanvasItem item) {
    // Empty is not the same as false here: empty means that hiding does not apply, false that the
    // item is hidden already. The callers below tell the two apart.
    if (item.kind != CanvasKind::Layer && item.kind != CanvasKind::Border)
        return std::nullopt;
    return app.item_visibility(static_cast<int>(item.kind), item.index);
}

void stop_publishing(App& app) {
    app.stop_live();
}

void reinstall_backend(App& app) {
    // Success means only that the installer started; its outcome is left to the watch switched on
    // next.
    const Result<void> started = app.run_elevated("--install");
    if (started)
        app.watch_install(true);
    else
        app.set_status(fmt::format("{}: {}", i18n::tr("Could not start the installer"), started.error()));
}

// The scene goes with its thumbnail; the scene on air stays on air unless
// it is the one deleted, when the scene now at its place (or the new last
// one) takes over.
void delete_scene(App& app, std::size_t index) {
    AppConfig& config = app.config_mut();
    // The last remaining scene is kept and an index past the end is ignored, both before the undo
    // entry is made, so a refused call changes nothing. The size() - 1 further down relies on
    // this: at least one scene is left after the erase.
    if (config.profiles.size() < 2 || index >= config.profiles.size())
        return;
    app.push_undo("delete-scene");
    // A copy, since the erase destroys the profile and the status message at the end still needs
    // its name.
    const std::string name = config.profiles[index].name;
    config.profiles.erase(config.profiles.begin() + static_cast<std::ptrdiff_t>(index));

    PanelState& panels = app.panels();
    // Thumbnails share the scenes' indices, but the list may be shorter. The entry is erased even
    // when it holds no texture, or the later thumbnails would sit beside the wrong scenes. The
    // texture itself is only queued for release here.
    if (index < panels.scene_thumbnails.size()) {
        if (const auto texture = panels.scene_thumbnails[index])
            panels.thumbnails_to_release.push_back(*texture);
        panels.scene_thumbnails.erase(panels.scene_thumbnails.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Keeps active_profile on the same scene, or in range. With three scenes and 2 active,
    // deleting 0 gives 1, the same scene one place down; deleting 2 leaves two scenes, so 2
    // becomes 1. With 1 active, deleting 1 changes nothing and the next scene has moved into its
    // place.
    if (index < config.active_profile)
        --config.active_profile;
    else if (config.active_profile >= config.profiles.size())
        config.active_profile = config.profiles.size() - 1;

    // Selected items are a kind and an index, which could name a different element once another
    // scene takes over, so both selections are emptied.
    CanvasEditing& editing = app.editing();
    editing.selected = CanvasItem{};
    editing.multi_selection.clear();
    app.reregister_hotkeys();
    app.publish_scene(); // saves too
    app.set_status(i18n::tr_fill("Deleted “{}”.", name));
}

void confirm(App& app, ui::WindowLink& window, const PendingConfirm& pending) {
    switch (pending.kind) {
    case ConfirmKind::StopPublishing:
        stop_publishing(app);
        break;
    case ConfirmKind::ReinstallBackend:
        reinstall_backend(app);
        break;
    case ConfirmKind::DeleteScene:
        delete_scene(app, pending.scene);
        break;
    case ConfirmKind::DeleteElement:
        canvas::delete_item(app);
        break;
    case ConfirmKind::Quit:
        // Set before the close is requested, so that the quit already counts as confirmed when the
        // close is handled.
        app.set_quit_confirmed();
        window.request_close();
        break;
    }
}

void alternative(App& app, ui::WindowLink& window, const PendingConfirm& pending) {
    if (pending.kind == ConfirmKind::DeleteElement) {
        const CanvasItem item = selected_item(app);
        // Comparing the optional with true holds only for an item that can be hidden and is
        // visible now; an empty or false result leaves the scene as it is.
        if (visibility(app, item) == true)
            app.set_item_visibility(static_cast<int>(item.kind), item.index, false);
    } else if (pending.kind == ConfirmKind::Quit) {
        window.set_minimized(true);
    }
}

// The title as shown, with the name that fills it for the delete kinds.
struct Title {
    std::string_view text;
    // Owns its text, so it stays valid while the dialog is drawn. Absent means a title without a
    // placeholder, which is different from an empty name.
    std::optional<std::string> argument;
};

Title title_of(const App& app, const PendingConfirm& pending, const ConfirmTexts& texts) {
    if (pending.kind == ConfirmKind::DeleteScene) {
        const auto& scenes = app.config().profiles;
        // An index past the end yields an empty name instead of a read outside the list;
        // delete_scene ignores such an index as well.
        return {texts.title, pending.scene < scenes.size() ? scenes[pending.scene].name : std::string()};
    }
    if (pending.kind == ConfirmKind::DeleteElement) {
        const CanvasItem item = selected_item(app);
        // With nothing selected there is no name to fill in, so a title without “{}” takes the
        // place of the kind's own.
        if (item.is_none())
            return {i18n::key("Delete this element?"), std::nullopt};
        return {texts.title, canvas::item_label(app.config(), item)};
    }
    return {texts.title, std::nullopt};
}

// Key of the memory entry that exists while the dialog is open; its absence marks a first pass.
ui::Id shown_id() {
    return confirm_dialog_id().with(std::string_view("shown"));
}

// The Escape of this pass, when the dialog is its taker, or when nobody
// is (the dialog's first pass, before it could ask for the next press).
bool take_escape(ui::Ui& body) {
    if (ui::take_escape(body, confirm_dialog_id()))
        return true;
    return !ui::escape_taker(body.ctx()) && body.ctx().input().consume_key(ui::Key::Escape, {}, false, false);
}

// The keyboard stays with the dialog: the focus an opener left beneath it
// goes, and a Tab that leaves the dialog's buttons comes back to them.
void keep_focus(ui::Ctx& ctx, const std::array<ui::Id, 3>& buttons, bool first_pass) {
    const std::optional<ui::Id> focused = ctx.focused();
    if (!focused || std::ranges::find(buttons, *focused) != buttons.end())
        return;
    // The first pass only drops the opener's focus and gives no button the focus. Later passes
    // send a stray focus to buttons[0], the confirm button.
    if (first_pass)
        ctx.clear_focus();
    else
        ctx.request_focus(buttons[0]);
}

} // namespace

// The two delete titles hold a “{}” that title_of supplies the name for; another title with a
// placeholder needs a branch there too.
ConfirmTexts kind_texts(ConfirmKind kind) {
    switch (kind) {
    case ConfirmKind::StopPublishing:
        return {
            i18n::key("Stop publishing?"),
            i18n::key("Other apps (Zoom, Teams, OBS…) will see a blank camera until you press Go live again. "
                      "Recording stops too."),
            i18n::key("Stop"), std::nullopt, true};
    case ConfirmKind::ReinstallBackend:
        return {i18n::key("Reinstall the camera backend?"),
                i18n::key("The installed backend is replaced with this build's, with no administrator "
                          "rights needed. Other apps keep working; a call in progress may need the camera "
                          "picked again."),
                i18n::key("Reinstall"), std::nullopt, false};
    case ConfirmKind::DeleteScene:
        return {i18n::key("Delete “{}”?"),
                i18n::key("The scene and its layers are removed from the list. Undo (Ctrl+Z) brings it back "
                          "during this session."),
                i18n::key("Delete"), std::nullopt, true};
    case ConfirmKind::DeleteElement:
        return {
            i18n::key("Delete “{}”?"),
            i18n::key("It is removed from this scene. Hiding keeps it in the scene, out of the picture, so "
                      "you can bring it back later."),
            i18n::key("Delete"), i18n::key("Hide instead"), true};
    case ConfirmKind::Quit:
        return {i18n::key("Quit Zevo Studio?"),
                i18n::key("You are live. Quitting stops the camera, any recording and any stream, takes the "
                          "virtual camera out of every app, and hands your webcam back."),
                i18n::key("Quit"), i18n::key("Minimise instead"), true};
    }
    return {};
}

std::optional<ConfirmChoice> answer_of(const ConfirmInput& input) {
    if (input.enter)
        return ConfirmChoice::Confirm;
    if (input.escape)
        return ConfirmChoice::Cancel;
    return input.button;
}

void carry_out(App& app, ui::WindowLink& window, const PendingConfirm& pending, ConfirmChoice choice) {
    // Cleared before acting, so a question raised by the action itself is not wiped afterwards.
    // `pending` must therefore not refer to the App's own copy; confirmation_dialog passes a local
    // one. Cancel needs nothing more than this line.
    app.clear_confirm();
    if (choice == ConfirmChoice::Confirm)
        confirm(app, window, pending);
    else if (choice == ConfirmChoice::Alternative)
        alternative(app, window, pending);
}

ui::Id confirm_dialog_id() {
    return ui::Id::root("confirm-dialog");
}

void confirmation_dialog(App& app, ui::Ctx& ctx) {
    const std::optional<PendingConfirm> pending = app.pending_confirm();
    if (!pending) {
        // Forgets the marker when the question went away without an answer here, so that the next
        // one starts with a first pass again.
        ctx.memory().remove(shown_id());
        return;
    }
    const bool first_pass = !ctx.memory().contains(shown_id());
    ctx.memory().insert(shown_id(), true);

    const ConfirmTexts texts = kind_texts(pending->kind);
    const Title title = title_of(app, *pending, texts);
    std::optional<std::string_view> offered = texts.alternative;
    // Tests whether there is a visibility at all, not its value: a hidden layer keeps the third
    // button, an item that cannot be hidden loses it.
    if (pending->kind == ConfirmKind::DeleteElement && !visibility(app, selected_item(app)))
        offered.reset();

    namespace kit = ui2_widgets;
    const theme::Theme& theme = theme::active();
    const kit::Surface surface = kit::Surface::ConfirmDialog;
    // Over the whole window, panels included, and above every window of
    // the pass, whichever layer it lives in.
    kit::modal_backdrop(ctx, confirm_dialog_id(), theme, kit::surface_traits(surface).layer);
    kit::ShellPlacement placement = kit::surface_placement(surface, confirm_dialog_id());
    placement.default_width = content_width;

    ConfirmInput input;
    std::array<ui::Id, 3> buttons{};
    kit::window_shell(ctx, placement, kit::surface_style(surface, ctx.style(), 0), [&](ui::Ui& body) {
        body.style_mut().item_spacing_x = 8;
        body.style_mut().item_spacing_y = 10;
        const std::optional<std::string_view> argument =
            title.argument ? std::optional<std::string_view>(*title.argument) : std::nullopt;
        dialogs::confirm_header(body, title.text, texts.body, texts.danger, theme, argument);
        body.add_space(header_gap);
        dialogs::confirm_buttons(body, texts.confirm, offered, texts.danger, input.button);
        // The ids derive from the body's id, which is known only inside the shell. It must be the
        // same Ui that confirm_buttons drew in, or keep_focus would not recognise the buttons.
        buttons = dialogs::confirm_button_ids(body.id());
        input.escape = take_escape(body);
    });
    // A focused button took its Enter as its click; what is left confirms.
    input.enter = ctx.input().consume_key(ui::Key::Enter, {}, false, false);
    keep_focus(ctx, buttons, first_pass);

    if (const std::optional<ConfirmChoice> choice = answer_of(input)) {
        // Removed before the action runs, so a question that the action raises gets its own first
        // pass.
        ctx.memory().remove(shown_id());
        carry_out(app, ctx.window(), *pending, *choice);
    }
}

} // namespace zevo::window
