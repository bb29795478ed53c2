// The left column of the Keys page: a card of shortcut rows, one of each
// kind (fixed keys, dimmed keys, the Freeze capture with its Reset, the
// scene-keys switch), and the capture's readout. A click on Freeze's keys
// arms the capture; the next chord binds it ("Bound to Ctrl+Alt+K."),
// Escape or a second click cancels it.
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/hotkey_row.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"

#include <string>

namespace zevo::ui2_widgets::gallery {

namespace {

constexpr Hotkey shipped_freeze{.ctrl = true, .alt = true, .vk = 0x46};

struct KeysState {
    ChordDecision decide = nullptr;
    Hotkey freeze = shipped_freeze;
    bool armed = false;
    bool positional = true;
    std::string readout = "Click the Freeze keys, then press a combination.";
};

KeysState& keys_state() {
    static KeysState s;
    return s;
}

// The capture takes the frame's first say over the keys, before any row.
void capture_step(ui::Ui& ui, KeysState& s) {
    if (!s.armed || s.decide == nullptr)
        return;
    ui::InputState& input = ui.ctx().input();
    const ChordPoll poll = s.decide(input.events());
    if (poll.kind == ChordPoll::Kind::Nothing)
        return;
    input.consume_key(poll.key, poll.modifiers);
    s.armed = false;
    if (poll.kind == ChordPoll::Kind::Cancel) {
        s.readout = "Rebinding cancelled.";
        return;
    }
    s.freeze = poll.chord;
    s.readout = "Bound to " + poll.chord.label() + ".";
    report_change("Freeze: " + poll.chord.label());
}

} // namespace

void set_chord_decision(ChordDecision decide) {
    keys_state().decide = decide;
}

void keys_page_rows(ui::Ui& ui) {
    KeysState& s = keys_state();
    capture_step(ui, s);
    // The rows carry their own padding: the card adds none.
    NEXT_CARD_MARGIN = CardMargin{};
    card(ui, [&](ui::Ui& body) {
        hotkey_capture(body, i18n::tr("Guide"), "", hotkey_row::Fixed{{"F1"}, false}, hotkey_row::None{});
        hotkey_capture(body, i18n::tr("Show grid / outlines"), i18n::tr("In this window, Expert"),
                       hotkey_row::Fixed{{"G", "O"}, true}, hotkey_row::None{});
        const HotkeyRowResult freeze =
            hotkey_capture(body, i18n::tr("Freeze"), i18n::tr("F in this window"),
                           hotkey_row::Capture{key_names(s.freeze), s.armed},
                           hotkey_row::Reset{reset_enabled(s.freeze, shipped_freeze),
                                             std::string(i18n::tr("Reset to default"))});
        if (freeze.key_clicked) {
            s.armed = !s.armed;
            s.readout = s.armed ? "Press a combination including Ctrl, Alt or Shift — or Esc to cancel."
                                : "Rebinding cancelled.";
        }
        if (freeze.trailing) {
            s.freeze = shipped_freeze;
            report_change("Freeze: reset");
        }
        const HotkeyRowResult scenes =
            hotkey_capture(body, i18n::tr("Switch to scene 1 … 9"),
                           i18n::tr("Ctrl+Alt and the number. Turn off if you need those keys elsewhere."),
                           hotkey_row::Fixed{{"Ctrl", "Alt", "1", "…", "9"}, !s.positional},
                           hotkey_row::Switch{s.positional});
        if (scenes.trailing) {
            s.positional = !s.positional;
            report_change(std::string("Scene keys: ") + (s.positional ? "on" : "off"));
        }
    });
    ui.add_space(8);
    ui::label(ui, s.readout);
}

} // namespace zevo::ui2_widgets::gallery
