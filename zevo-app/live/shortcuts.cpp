/*
 * Turns the key presses of one window's frame into actions, in two stages. handle_window_keys
 * takes a snapshot of the app and the window, decide consumes the presses that count and lists
 * them as decisions, and carry_out performs these in order. decide sees only the input and the
 * snapshot, so an action carried out first does not change which other keys of that frame count.
 * The order of the checks in decide matters: each early return shuts off all the keys below it.
 */
#include "zevo-app/live/shortcuts.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/live/help_menu.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/window.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"

#include <array>

namespace zevo::shortcuts {

namespace {

using ui::Key;

// Ctrl exactly as given; Shift and Alt held at least where given.
bool take(ui::InputState& input, Key key, ui::Modifiers mods = {}) {
    // The last argument asks for the loose match; the single keys in decide pass true for the
    // exact one.
    return input.consume_key(key, mods, false);
}

struct SingleKey {
    Key key;
    WindowKey action;
    bool expert_only;
};

// Rows are tried in this order, which is also the order of their decisions. The size must match
// the rows: a missing row would be filled with zeros and stand for CloseCategory, the first
// WindowKey.
constexpr std::array<SingleKey, 10> single_keys = {{
    {Key::F, WindowKey::Freeze, false},
    {Key::B, WindowKey::Blank, false},
    {Key::R, WindowKey::Record, false},
    {Key::A, WindowKey::OpenCapture, false},
    {Key::O, WindowKey::ToggleOutlines, false},
    {Key::X, WindowKey::FlipOutput, false},
    {Key::M, WindowKey::Mute, true},
    {Key::N, WindowKey::NameCard, true},
    {Key::C, WindowKey::Countdown, true},
    {Key::G, WindowKey::ToggleGrid, true},
}};

void carry_out(App& app, ui::Ctx& main, const KeyDecision& d) {
    // Fetched for whichever key was pressed, so the publisher must have its shared state before
    // any decision is carried out.
    PublisherShared& shared = *app.publisher().shared();
    CanvasEditing& editing = app.editing();
    switch (d.key) {
    case WindowKey::CloseCategory:
        app.panels().palette_category = element_palette::palette_closed;
        return;
    case WindowKey::ClearSelection:
        // Both kinds of selection go together, because either one left over would keep
        // has_selection true and take the next Escape as well.
        editing.selected = {};
        editing.multi_selection.clear();
        return;
    case WindowKey::ToggleSettings:
        app.panels().settings_open = !app.panels().settings_open;
        return;
    case WindowKey::OpenGuide:
        header::open_start_guide(app);
        return;
    case WindowKey::OpenSwitcher:
        app.config_mut().switcher_open = true;
        app.save_config();
        main.window().set_minimized(true);
        return;
    case WindowKey::SwitchScene:
        app.switch_scene(d.scene);
        return;
    case WindowKey::Freeze:
        flip(shared.frozen);
        return;
    case WindowKey::Blank:
        app.toggle_blank();
        return;
    case WindowKey::Record:
        app.toggle_recording();
        return;
    case WindowKey::OpenCapture:
        app.panels().palette_category = 0;
        return;
    case WindowKey::ToggleOutlines:
        editing.show_outlines = !editing.show_outlines;
        return;
    case WindowKey::FlipOutput: {
        // Worked out once, so that the settings and the publisher are given the same value.
        const bool flipped = !app.config().flip_output;
        app.config_mut().flip_output = flipped;
        app.publisher().set_mirror(flipped);
        app.save_config();
        return;
    }
    case WindowKey::Mute:
        app.toggle_mic_mute();
        return;
    case WindowKey::NameCard:
        app.fire_scene_lower_third();
        return;
    case WindowKey::Countdown:
        if (shared.countdown_running.load())
            app.stop_countdown();
        else
            app.start_countdown();
        return;
    case WindowKey::ToggleGrid:
        editing.show_grid = !editing.show_grid;
        return;
    }
}

} // namespace

// One frame can yield several decisions: F1 and F together give OpenGuide, then Freeze. Escape
// does one thing at a time, so with a category open and something selected the first press closes
// the category and the next clears the selection.
std::vector<KeyDecision> decide(ui::InputState& input, const KeyView& view) {
    std::vector<KeyDecision> out;
    // A confirmation waits for its answer: nothing here, Escape included.
    if (view.confirm_pending)
        return out;
    // Only a press nobody above took; one thing per press.
    if (!view.escape_taken && (view.category_open || view.has_selection) &&
        input.consume_key(Key::Escape, {}, false, false))
        out.push_back({view.category_open ? WindowKey::CloseCategory : WindowKey::ClearSelection});
    // Escape was handled above whatever has the focus; from here on a focused widget, such as a
    // text field, keeps its keys.
    if (view.other_focus)
        return out;

    if (take(input, Key::Comma, {.ctrl = true}))
        out.push_back({WindowKey::ToggleSettings});
    if (take(input, Key::F1))
        out.push_back({WindowKey::OpenGuide});
    // The mode is tested before the key is taken, so outside expert mode the press is left
    // unconsumed.
    if (view.expert && take(input, Key::P, {.ctrl = true, .shift = true}))
        out.push_back({WindowKey::OpenSwitcher});

    if (input.modifiers().any())
        return out;
    // The single keys want no modifier on the press itself either: a Shift
    // let go before the frame ended still made Shift+F.
    const auto plain = [&input](Key key) { return input.consume_key(key, {}, true); };
    // Needs Num1 to Num9 to be consecutive in Key. With three scenes the digits 1 to 3 are
    // consumed and 4 to 9 left alone; a tenth scene has no key.
    for (std::size_t i = 0; i < 9; ++i) {
        const Key digit = static_cast<Key>(static_cast<int>(Key::Num1) + static_cast<int>(i));
        if (i < view.scene_count && plain(digit))
            out.push_back({WindowKey::SwitchScene, i});
    }
    for (const SingleKey& k : single_keys)
        if ((view.expert || !k.expert_only) && plain(k.key))
            out.push_back({k.action});
    return out;
}

void handle_window_keys(App& app, ui::Ctx& ctx) {
    handle_window_keys(app, ctx, ctx);
}

void handle_window_keys(App& app, ui::Ctx& ctx, ui::Ctx& main) {
    const CanvasEditing& editing = app.editing();
    // Focus on the stage canvas does not count as other focus, so the single keys work while it is
    // active. Either kind of selection is enough for has_selection.
    const KeyView view{
        .confirm_pending = app.pending_confirm().has_value(),
        .escape_taken = ui::escape_taker(ctx).has_value(),
        .category_open = app.panels().palette_category != element_palette::palette_closed,
        .has_selection = !editing.selected.is_none() || !editing.multi_selection.empty(),
        .other_focus = ctx.focused().has_value() && !editing.canvas_active,
        .expert = config::ui_mode(app.config().ui.mode) == UiMode::Expert,
        .scene_count = app.config().profiles.size(),
    };
    // The presses come from the window that received them, while `main` goes along for the one
    // action that minimises the main window.
    for (const KeyDecision& d : decide(ctx.input(), view))
        carry_out(app, main, d);
}

} // namespace zevo::shortcuts
