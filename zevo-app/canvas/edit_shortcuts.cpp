#include "zevo-app/canvas/edit_shortcuts.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/edit_commands.hpp"
#include "zevo-app/ui/ctx.hpp"

namespace zevo::canvas {

namespace {

// Takes the chord's press with exactly these modifiers (Ctrl always), so
// that no widget drawn later in the frame acts on it too.
bool take(ui::Ctx& ctx, ui::Key key, bool shift = false) {
    return ctx.input().consume_key(key, ui::Modifiers{.ctrl = true, .shift = shift});
}

} // namespace

void handle_edit_shortcuts(App& app, ui::Ctx& ctx) {
    if (take(ctx, ui::Key::Z))
        app.undo();
    else if (take(ctx, ui::Key::Y) || take(ctx, ui::Key::Z, true))
        app.redo();

    const CanvasEditing& editing = app.editing();
    // A text field, or another widget that takes the keys, is being used.
    if (ctx.text_input_active() && !editing.canvas_active)
        return;
    const bool selected = !editing.selected.is_none();
    const bool clipboard = editing.element_clipboard && !editing.element_clipboard->empty();
    if (selected && take(ctx, ui::Key::C))
        copy_selected(app);
    else if (selected && take(ctx, ui::Key::X))
        cut_selected(app);
    else if (clipboard && take(ctx, ui::Key::V))
        paste(app);
}

} // namespace zevo::canvas
