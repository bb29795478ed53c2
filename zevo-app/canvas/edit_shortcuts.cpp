// The editor's keyboard shortcuts: undo and redo everywhere, and the element
// clipboard's keys while no text field has the keys or the canvas has them.
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/ui/context_scope.hpp"

#include <imgui.h>

#include <cfloat>

namespace zevo {

namespace {

struct Chord {
    ImGuiKey key;
    bool shift = false;
};

// Whether the chord was pressed in this frame with exactly these modifiers
// (Ctrl always); a match takes the press, so that no widget drawn later in
// the frame acts on it too.
bool take(Chord chord) {
    ImGuiIO& io = ImGui::GetIO();
    if (!io.KeyCtrl || io.KeyAlt || io.KeySuper || io.KeyShift != chord.shift)
        return false;
    const int index = ImGui::GetKeyIndex(chord.key);
    if (index < 0 || index >= IM_ARRAYSIZE(io.KeysDown) || !ImGui::IsKeyPressed(index, false))
        return false;
    // Held, but no longer "just pressed" in this frame.
    io.KeysDownDuration[index] = FLT_MIN;
    return true;
}

// A text field, or another widget that takes the keys, is being used.
bool widget_has_keys() {
    return ImGui::GetIO().WantTextInput || ImGui::IsAnyItemActive();
}

} // namespace

void App::handle_edit_shortcuts(ImGuiContext* context) {
    if (context == nullptr)
        return;
    ImGuiContextScope current(context);
    State& s = *state_;
    if (take({ImGuiKey_Z}))
        undo();
    else if (take({ImGuiKey_Y}) || take({ImGuiKey_Z, true}))
        redo();

    if (widget_has_keys() && !s.editing.canvas_active)
        return;
    const bool selected = !s.editing.selected.is_none();
    const bool clipboard = s.editing.element_clipboard && !s.editing.element_clipboard->empty();
    if (selected && take({ImGuiKey_C}))
        canvas::copy_selected(*this);
    else if (selected && take({ImGuiKey_X}))
        canvas::delete_selected(*this);
    else if (clipboard && take({ImGuiKey_V}))
        canvas::paste(*this);
}

void App::set_status(std::string text) {
    state_->status = std::move(text);
}

CanvasEditing& App::editing() {
    return state_->editing;
}
const CanvasEditing& App::editing() const {
    return state_->editing;
}

} // namespace zevo
