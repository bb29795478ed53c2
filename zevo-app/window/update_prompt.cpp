#include "zevo-app/window/update_prompt.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/net/update.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/window.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/version.hpp"

#include <fmt/format.h>

#include <utility>
#include <variant>

namespace zevo::update_prompt {

namespace {

// An installer runs, or has run in this run and left its lines.
bool installer_busy(const update::UpdateState& state) {
    return state.installer_running() || !state.progress_lines().empty();
}

// The tile, 16 points, the texts column.
constexpr float content_width = 40 + 16 + 424;

ui::Id window_id() {
    return ui::Id::root("update-prompt");
}

// The dialog's contents: the header row, 8 points, the buttons; the
// answer of a button in this frame.
std::optional<dialogs::UpdateChoice> contents(ui::Ui& ui, const Prompt& prompt) {
    const theme::Theme& theme = theme::active();
    ui.style_mut().item_spacing_x = 8;
    ui.style_mut().item_spacing_y = 10;
    ui.horizontal([&](ui::Ui& row) {
        dialogs::update_header(row, prompt.mandatory, prompt.manifest.version, prompt.manifest.notes,
                               prompt.progress, theme);
    });
    ui.add_space(8);
    std::optional<dialogs::UpdateChoice> choice;
    dialogs::update_buttons(ui, prompt.busy, prompt.mandatory, choice);
    return choice;
}

} // namespace

std::optional<Prompt> prompt_to_show(App& app) {
    update::UpdateState& state = app.update_state();
    // One copy under the state's lock: the check thread may replace it.
    const update::UpdateStatus status = state.current();
    const auto* offer = std::get_if<update::Available>(&status);
    if (offer == nullptr)
        return std::nullopt;
    Prompt prompt;
    prompt.manifest = offer->manifest;
    prompt.mandatory = update_manifest::below_min_version(prompt.manifest, version_text);
    PanelState& panels = app.panels();
    if (!prompt.mandatory && panels.update_prompt_done)
        return std::nullopt;
    if (!panels.update_prompt_done && !panels.update_prompt_logged) {
        panels.update_prompt_logged = true;
        log::write("update", fmt::format("prompting for {} (mandatory: {})", prompt.manifest.version,
                                         prompt.mandatory));
    }
    prompt.progress = state.progress_lines();
    prompt.busy = !prompt.progress.empty() || state.installer_running();
    return prompt;
}

bool answer(App& app, const Prompt& prompt, dialogs::UpdateChoice choice) {
    PanelState& panels = app.panels();
    switch (choice) {
    case dialogs::UpdateChoice::Later:
        panels.update_prompt_done = true;
        return false;
    case dialogs::UpdateChoice::UpdateAndRestart:
        // Read afresh, not from the prompt: a second click in the frame of
        // the first, or before the installer's first line, starts nothing.
        if (installer_busy(app.update_state()) || !update::run_installer(app.update_state(), prompt.manifest))
            return false;
        if (!prompt.mandatory) {
            panels.update_prompt_done = true;
            app.toast(i18n::tr_fill("Downloading version {}…", prompt.manifest.version));
        }
        return false;
    case dialogs::UpdateChoice::Quit:
        return true;
    }
    return false;
}

std::optional<dialogs::UpdateChoice> escape_answer(const Prompt& prompt) {
    if (prompt.mandatory)
        return std::nullopt;
    return dialogs::UpdateChoice::Later;
}

void show(App& app, ui::Ctx& ctx) {
    const std::optional<Prompt> prompt = prompt_to_show(app);
    if (!prompt)
        return;
    const ui2_widgets::Surface surface = ui2_widgets::Surface::UpdateDialog;
    ui2_widgets::modal_backdrop(ctx, window_id(), theme::active(),
                                ui2_widgets::surface_traits(surface).layer);
    std::optional<dialogs::UpdateChoice> choice;
    bool escape = false;
    ui2_widgets::ShellPlacement placement = ui2_widgets::surface_placement(surface, window_id());
    // The button row runs right to left across the header's width.
    placement.default_width = content_width;
    ui2_widgets::window_shell(ctx, placement, ui2_widgets::surface_style(surface, ctx.style(), 0),
                              [&](ui::Ui& window) {
                                  choice = contents(window, *prompt);
                                  // Taken even when mandatory: nothing under it closes.
                                  escape = ui::take_escape(window, window_id());
                              });
    if (!choice && escape)
        choice = escape_answer(*prompt);
    if (choice && answer(app, *prompt, *choice))
        ctx.window().request_close();
}

} // namespace zevo::update_prompt
