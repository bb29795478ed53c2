#include "zevo-app/canvas/edit_shortcuts.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/ui/imgui_context_scope.hpp"

#include <imgui.h>

#include <cfloat>

namespace zevo::canvas {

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

void handle_edit_shortcuts(App& app, ImGuiContext* context) {
    if (context == nullptr)
        return;
    ImGuiContextScope current(context);
    if (take({ImGuiKey_Z}))
        app.undo();
    else if (take({ImGuiKey_Y}) || take({ImGuiKey_Z, true}))
        app.redo();

    const CanvasEditing& editing = app.editing();
    if (widget_has_keys() && !editing.canvas_active)
        return;
    const bool selected = !editing.selected.is_none();
    const bool clipboard = editing.element_clipboard && !editing.element_clipboard->empty();
    if (selected && take({ImGuiKey_C}))
        copy_selected(app);
    else if (selected && take({ImGuiKey_X}))
        delete_selected(app);
    else if (clipboard && take({ImGuiKey_V}))
        paste(app);
}

} // namespace zevo::canvas
