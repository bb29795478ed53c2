#include "zevo-app/settings/capture_chord.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/hotkeys.hpp"
#include "zevo-app/ui/input.hpp"

#include <utility>
#include <vector>

namespace zevo::shortcuts {

namespace {

bool fresh_press(const ui::InputEvent& e) {
    return e.kind == ui::InputEvent::Kind::Key && e.pressed && !e.consumed;
}

} // namespace

ChordPoll capture_chord(std::span<const ui::InputEvent> events) {
    for (const ui::InputEvent& e : events)
        if (fresh_press(e) && e.key == ui::Key::Escape)
            return ChordPoll{.kind = ChordPoll::Kind::Cancel, .key = e.key, .modifiers = e.modifiers};
    for (const ui::InputEvent& e : events) {
        if (!fresh_press(e))
            continue;
        if (const std::optional<Hotkey> chord = hotkeys::vk_from_key(e.key, e.modifiers))
            return ChordPoll{
                .kind = ChordPoll::Kind::Chord, .chord = *chord, .key = e.key, .modifiers = e.modifiers};
    }
    return {};
}

ChordPoll take_chord(const App& app, ui::InputState& input) {
    if (!app.rebind_target())
        return {};
    const ChordPoll poll = capture_chord(input.events());
    // Every press goes to the capture, the ignored ones too: a bare F would
    // freeze the picture, Tab move the focus and Enter click what has it.
    std::vector<std::pair<ui::Key, ui::Modifiers>> presses;
    for (const ui::InputEvent& e : input.events())
        if (fresh_press(e))
            presses.emplace_back(e.key, e.modifiers);
    for (const auto& [key, modifiers] : presses)
        input.consume_key(key, modifiers);
    return poll;
}

} // namespace zevo::shortcuts
