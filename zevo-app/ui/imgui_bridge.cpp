/*
 * Puts the program's rectangles, ids and strings in front of Dear ImGui, and supplies the hashes
 * that ids are built from. A frame goes through feed, which writes input into the context's IO,
 * then new_frame, then areas opened by begin_area and closed by end_area around their items. Calls
 * without a context argument work on the current one, which feed and new_frame leave set. Typing
 * bypasses the IO: editor_key and editor_type act directly on the active editor's state, found by
 * the id that editor_id derives from the field's id and that text_edit arrives at too.
 */
#include "zevo-app/ui/imgui_bridge.hpp"

#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/id.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace zevo::ui {

namespace detail {

std::uint32_t hash_text(std::string_view text, std::uint32_t seed) {
    // With a length the toolkit hashes exactly these bytes; an empty text
    // leaves the seed's hash of nothing.
    if (text.empty())
        return ImHashData("", 0, seed);
    // ImHashStr reads a length of 0 as "zero-terminated", which a string_view need not be; that is
    // why an empty text has to leave before this call.
    return ImHashStr(text.data(), text.size(), seed);
}

std::uint32_t hash_bytes(const void* data, std::size_t size, std::uint32_t seed) {
    return ImHashData(data, size, seed);
}

} // namespace detail

namespace bridge {

namespace {

ImRect im(const Rect& r) {
    return ImRect(r.min.x, r.min.y, r.max.x, r.max.y);
}

// Draw lists travel as plain pointers, as window_draw_list returns them; the cast checks nothing,
// so any other pointer passed here is undefined behaviour.
ImDrawList* list(void* draw_list) {
    return static_cast<ImDrawList*>(draw_list);
}

} // namespace

// With every slot at -1 the toolkit finds no key of its own for editing or navigation, so a key
// cannot act twice, once in the toolkit and once through editor_key. GetIO answers for the current
// context, hence the switch and the return to the previous one.
void setup_keys(ImGuiContext* context) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    for (int& slot : io.KeyMap)
        slot = -1;
    io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
    ImGui::SetCurrentContext(previous);
}

// Folds the events into one state for the frame: the last position wins, and so does the last
// state of each button. The toolkit detects clicks by comparing this state with the previous
// frame's, so a press and its release count as a click only when they come in separate feeds.
void feed(ImGuiContext* context, const std::vector<InputEvent>& events, Modifiers held, Vec2 screen,
          double delta_time, Vec2 framebuffer_scale) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    io.DisplayFramebufferScale = ImVec2(framebuffer_scale.x, framebuffer_scale.y);
    // NewFrame asserts a positive time step, so a zero or negative one becomes a microsecond.
    io.DeltaTime = static_cast<float>(delta_time > 0.0 ? delta_time : 1e-6);
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::PointerMove:
            io.MousePos = ImVec2(e.pos.x, e.pos.y);
            break;
        case InputEvent::Kind::PointerGone:
            // The toolkit's mark for "no mouse": IsMousePosValid rejects it, so pointer() reports
            // the position as not known and the hover tests below fail.
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            break;
        case InputEvent::Kind::PointerButton:
            io.MousePos = ImVec2(e.pos.x, e.pos.y);
            // The button's number is used as the index, so the enumeration has to follow the
            // toolkit's order: left, right, middle.
            io.MouseDown[static_cast<int>(e.button)] = e.pressed;
            break;
        case InputEvent::Kind::Key:
        case InputEvent::Kind::Text:
            // Our fields type them into the editor in order.
            break;
        case InputEvent::Kind::Wheel:
            // Our scroll areas take the wheel; the toolkit's windows do not scroll.
            break;
        }
    }
    // A Shift-click extends the editor's selection.
    io.KeyCtrl = held.ctrl;
    io.KeyShift = held.shift;
    io.KeyAlt = held.alt;
    io.KeySuper = held.super;
}

void new_frame(ImGuiContext* context) {
    ImGui::SetCurrentContext(context);
    ImGui::NewFrame();
}

// The clipboard handlers belong to the context's IO, so the context is switched for the call. The
// copy supplies the terminating zero that a string_view may lack.
void set_clipboard(ImGuiContext* context, std::string_view text) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    const std::string owned(text);
    ImGui::SetClipboardText(owned.c_str());
    ImGui::SetCurrentContext(previous);
}

// Any active item counts, so a button being held answers true just as an editor does.
bool text_input_active(ImGuiContext* context) {
    return context->IO.WantTextInput || context->ActiveId != 0;
}

// `pos` means something only when `known` is true. `pressed`, `released` and `click_count` hold
// for the one frame of the change: a double click gives a count of 2 in the frame of its second
// press and 0 in the next.
PointerState pointer() {
    const ImGuiIO& io = ImGui::GetIO();
    PointerState p;
    p.known = ImGui::IsMousePosValid(&io.MousePos);
    p.pos = {io.MousePos.x, io.MousePos.y};
    for (int b = 0; b < 3; ++b) {
        p.down[b] = io.MouseDown[b];
        p.pressed[b] = io.MouseClicked[b];
        p.released[b] = io.MouseReleased[b];
        p.click_count[b] = io.MouseClickedCount[b];
    }
    return p;
}

double time(const ImGuiContext* context) {
    return context->Time;
}

float delta_time(const ImGuiContext* context) {
    return context->IO.DeltaTime;
}

int frame_count() {
    return ImGui::GetFrameCount();
}

bool item_add(const Rect& rect, std::uint32_t id) {
    // The toolkit lets go of an active item that was not kept alive in the
    // last frame; its own ids are kept alive as they are made, ours here.
    ImGui::KeepAliveID(id);
    // False means that the item is clipped away and its drawing can be skipped; keeping the id
    // alive beforehand lets a held item survive being scrolled out of sight.
    return ImGui::ItemAdd(im(rect), id);
}

// Hover for one item: its window must be the one under the pointer, and no other item may hold the
// press, so dragging one item does not light up those it passes. The right and bottom edges are
// excluded: of two rectangles spanning 0 to 10 and 10 to 20, a pointer at 10 is in the second
// alone.
bool pointer_over(const Rect& rect, std::uint32_t id) {
    const ImGuiContext& g = *GImGui;
    if (g.HoveredWindow != g.CurrentWindow)
        return false;
    if (g.ActiveId != 0 && g.ActiveId != id)
        return false;
    const ImVec2 at = g.IO.MousePos;
    return ImGui::IsMousePosValid(&at) && at.x >= rect.min.x && at.x < rect.max.x && at.y >= rect.min.y &&
           at.y < rect.max.y;
}

// The test of pointer_over without the active item, so it stays true while something else holds
// the press.
bool pointer_in(const Rect& rect) {
    const ImGuiContext& g = *GImGui;
    const ImVec2 at = g.IO.MousePos;
    return g.HoveredWindow == g.CurrentWindow && ImGui::IsMousePosValid(&at) && at.x >= rect.min.x &&
           at.x < rect.max.x && at.y >= rect.min.y && at.y < rect.max.y;
}

// Reports hover and hold for the three buttons. The item becomes active at the press and not at
// the release; the toolkit's own "pressed" result is dropped, so a caller learns of clicks from
// these states or from pointer(). With `beneath`, the item also gives up its hover when a
// different item had it in the previous frame.
ButtonState button_behavior(const Rect& rect, std::uint32_t id, bool beneath) {
    ButtonState state;
    ImGuiButtonFlags flags = ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                             ImGuiButtonFlags_MouseButtonMiddle | ImGuiButtonFlags_PressedOnClick |
                             ImGuiButtonFlags_NoNavFocus;
    if (beneath)
        flags |= ImGuiButtonFlags_AllowItemOverlap;
    ImGui::ButtonBehavior(im(rect), id, &state.hovered, &state.held, flags);
    // Later items may take the hover from it; while it holds the press
    // they stay unhovered.
    if (beneath && GImGui->HoveredId == id)
        GImGui->HoveredIdAllowOverlap = true;
    return state;
}

std::uint32_t active_id() {
    return GImGui->ActiveId;
}

// The timer belongs to whichever item is hovered, so the value concerns the last item only when
// last_item_hover_timed() is true.
float last_item_hover_time() {
    return GImGui->HoveredIdTimer;
}

bool last_item_hover_timed() {
    const ImGuiContext& g = *GImGui;
    // Items without an id report 0, as does "nothing hovered"; the first test keeps the two zeros
    // from matching.
    return g.HoveredId != 0 && g.HoveredId == ImGui::GetItemID();
}

bool focus_shown() {
    return !GImGui->NavDisableHighlight;
}

std::uint32_t last_item_id() {
    return ImGui::GetItemID();
}

// The toolkit resets its cursor at the start of a frame and items set it as they are made, so this
// has to be asked after the item concerned. Shapes without a counterpart here become Default.
Cursor item_cursor() {
    switch (ImGui::GetMouseCursor()) {
    case ImGuiMouseCursor_TextInput:
        return Cursor::Text;
    case ImGuiMouseCursor_Hand:
        return Cursor::Hand;
    case ImGuiMouseCursor_ResizeEW:
        return Cursor::ResizeHorizontal;
    case ImGuiMouseCursor_ResizeNS:
        return Cursor::ResizeVertical;
    case ImGuiMouseCursor_ResizeNESW:
        return Cursor::ResizeNeSw;
    case ImGuiMouseCursor_ResizeNWSE:
        return Cursor::ResizeNwSe;
    default:
        return Cursor::Default;
    }
}

// The toolkit keeps windows that are no longer shown, so finding one is not enough. Active is
// cleared when a frame starts and set by Begin, so during a frame a window counts once it has been
// begun.
bool window_active(std::string_view name) {
    const std::string owned(name);
    const ImGuiWindow* window = ImGui::FindWindowByName(owned.c_str());
    return window != nullptr && window->Active;
}

void focus_item(std::uint32_t id) {
    ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
    // Must follow SetFocusID, which can itself switch the highlight off.
    GImGui->NavDisableHighlight = false;
}

namespace {

// Called by the editor when the text outgrows its buffer. Resizing may move the string's storage,
// so the editor is given the new address; without it, it would go on writing to the old one.
int resize_string(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

} // namespace

// Runs one editor over `text` in place and reports what happened to it. Pushing the field's id
// makes "##text" hash to editor_id(setup.id), which is how the editor functions below find this
// editor. Each conditional push has a pop under the same condition further down, in reverse order;
// a change to one needs the same change to the other.
TextEditResult text_edit(const TextEditSetup& setup, std::string& text) {
    TextEditResult result;
    ImGuiContext& g = *GImGui;
    ImGui::SetCursorScreenPos(ImVec2(setup.rect.min.x, setup.rect.min.y));
    ImGui::PushOverrideID(setup.id);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(setup.padding.x, setup.padding.y));
    if (setup.frameless) {
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    }
    // The editor draws with the family's master for that size.
    ImFont* font = setup.font_family.empty()
                       ? nullptr
                       : FontService::current().master(setup.font_family, setup.font_size).font;
    if (font != nullptr)
        ImGui::PushFont(font);

    if (!setup.enabled)
        ImGui::BeginDisabled();
    // Our focus came to the field: its editor takes the keys in this very
    // frame, as the toolkit's own keyboard activation would (its text
    // selected), so that nothing typed meanwhile is lost. Only another
    // editor is made to let go, never a held press.
    const ImGuiID item = ImGui::GetID("##text");
    // InputTextState keeps the id of the editor last used, so an active id equal to it is an
    // editor, while an active button or drag matches neither case and keeps its press.
    if (setup.focus_now && g.ActiveId != item && (g.ActiveId == 0 || g.ActiveId == g.InputTextState.ID)) {
        if (g.ActiveId != 0)
            ImGui::ClearActiveID();
        g.NavActivateInputId = item;
    }
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize;
    if (setup.password)
        flags |= ImGuiInputTextFlags_Password;
    if (setup.rows > 1)
        flags |= ImGuiInputTextFlags_Multiline;
    const ImVec2 size(setup.rect.width(), setup.rect.height());
    if (setup.clip)
        ImGui::PushClipRect(ImVec2(setup.clip->min.x, setup.clip->min.y),
                            ImVec2(setup.clip->max.x, setup.clip->max.y), true);
    // The buffer size is the string's capacity plus its terminating zero, so typing within the
    // capacity needs no reallocation; beyond it resize_string grows the string passed as user
    // data.
    result.changed =
        ImGui::InputTextEx("##text", setup.hint.empty() ? nullptr : setup.hint.c_str(), text.data(),
                           static_cast<int>(text.capacity()) + 1, size, flags, resize_string, &text);
    if (setup.clip)
        ImGui::PopClipRect();
    // These queries describe the last item made, so they have to come before anything else adds
    // one.
    result.item = ImGui::GetItemID();
    result.activated = ImGui::IsItemActivated();
    result.deactivated = ImGui::IsItemDeactivated();
    result.active = g.ActiveId == result.item;
    if (result.active)
        if (const ImGuiInputTextState* state = ImGui::GetInputTextState(result.item)) {
            // The engine's selection has two ends and the cursor sits at one of them; the anchor
            // is the other. With ends 2 and 5, a cursor at 5 gives anchor 2 and a cursor at 2
            // gives anchor 5; without a selection both are the cursor. Positions count the
            // editor's wide characters, not UTF-8 bytes.
            const int cursor = state->Stb.cursor;
            const int anchor = state->Stb.select_start == state->Stb.select_end ? cursor
                               : state->Stb.select_start == cursor              ? state->Stb.select_end
                                                                                : state->Stb.select_start;
            result.cursor = std::pair(cursor, anchor);
        }
    if (!setup.enabled)
        ImGui::EndDisabled();
    if (font != nullptr)
        ImGui::PopFont();
    if (setup.frameless) {
        ImGui::PopStyleColor();
        ImGui::PopStyleVar();
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
    return result;
}

// Takes the editor's id, as in TextEditResult::item, not the field's. The comparison keeps it from
// cancelling a press that has since gone to another item.
void end_text_edit(std::uint32_t item) {
    if (GImGui->ActiveId == item)
        ImGui::ClearActiveID();
}

// Lets a field lying over another item have the press that item took. `id` is the field's; the
// active item is released unless it is this field's editor or the one last edited. Call it before
// text_edit, which can take the press only once no other item holds it.
void yield_press_to_field(std::uint32_t id) {
    ImGuiContext& g = *GImGui;
    const ImGuiID editor = editor_id(id);
    if (g.ActiveId != 0 && g.ActiveId != editor && g.ActiveId != g.InputTextState.ID) {
        // The editor that had the keys until the item beneath took the
        // press goes on with its edit; the press only moves its cursor.
        const bool was_editing = g.ActiveIdPreviousFrame == editor && g.InputTextState.ID == editor;
        ImGui::ClearActiveID();
        if (was_editing)
            ImGui::SetActiveID(editor, g.CurrentWindow);
    }
    // A hover held by another item would likewise keep the editor from being hovered, and so from
    // being clicked.
    if (g.HoveredId != 0 && g.HoveredId != editor) {
        g.HoveredId = 0;
        g.HoveredIdAllowOverlap = false;
    }
}

namespace {

// The editor's keys as its text engine numbers them, and the bit that
// makes a move extend the selection.
constexpr int engine_key_base = 0x200000;
// Both values lie above 0xFFFF, so no char16_t passed on by editor_type can be mistaken for a key.
constexpr int engine_shift = 0x400000;

// The state of an editor that is being edited, or null. Both checks count: the active item may be
// no editor, and the toolkit's single text state may still belong to the editor used before.
ImGuiInputTextState* editing_state(std::uint32_t editor) {
    ImGuiContext& g = *GImGui;
    if (g.ActiveId != editor)
        return nullptr;
    ImGuiInputTextState* state = ImGui::GetInputTextState(editor);
    // Our editors grow their text as it is typed (`text_edit` resizes the
    // string), so the engine must not stop at the size the text had when
    // the frame began.
    if (state != nullptr)
        state->Flags |= ImGuiInputTextFlags_CallbackResize;
    return state;
}

std::string utf8_of(const ImWchar* begin, const ImWchar* end) {
    // A character up to 0xFFFF takes at most three bytes in UTF-8, and the converter adds a zero.
    // Two euro signs reserve 7 bytes and fill 6, to which the string is then cut.
    std::string out(static_cast<std::size_t>(end - begin) * 3 + 1, '\0');
    const int n = ImTextStrToUtf8(out.data(), static_cast<int>(out.size()), begin, end);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Two insertions in a row, the second right after the first, become one
// step of the undo history.
void join_last_insertions(ImStb::StbUndoState& undo) {
    if (undo.undo_point < 2)
        return;
    ImStb::StbUndoRecord& first = undo.undo_rec[undo.undo_point - 2];
    const ImStb::StbUndoRecord& second = undo.undo_rec[undo.undo_point - 1];
    // Records say how to undo: an insertion has nothing to put back (insert_length 0, no stored
    // characters) and delete_length characters to remove.
    const auto inserted = [](const ImStb::StbUndoRecord& r) {
        return r.insert_length == 0 && r.char_storage < 0;
    };
    // The second must start where the first ended: one character at 3 followed by one at 4 passes,
    // since 3 + 1 = 4, and the merged record removes two characters from 3.
    if (!inserted(first) || !inserted(second) || first.where + first.delete_length != second.where)
        return;
    first.delete_length += second.delete_length;
    --undo.undo_point;
}

} // namespace

// Must equal what GetID("##text") yields inside text_edit, so the label and the seed have to
// change in both places together. The 0 means that the label is zero-terminated.
std::uint32_t editor_id(std::uint32_t id) {
    return ImHashStr("##text", 0, id);
}

bool editing(std::uint32_t editor) {
    return editing_state(editor) != nullptr;
}

// Does nothing unless that editor is active. The key changes the editor's own copy of the text;
// the caller's string follows when text_edit runs. WordLeft with `select` becomes 0x20000C with
// the shift bit, 0x60000C.
void editor_key(std::uint32_t editor, EditorKey key, bool select) {
    ImGuiInputTextState* state = editing_state(editor);
    if (state == nullptr)
        return;
    int code = engine_key_base;
    switch (key) {
    case EditorKey::Left:
        code += 0x0;
        break;
    case EditorKey::Right:
        code += 0x1;
        break;
    case EditorKey::Up:
        code += 0x2;
        break;
    case EditorKey::Down:
        code += 0x3;
        break;
    case EditorKey::LineStart:
        code += 0x4;
        break;
    case EditorKey::LineEnd:
        code += 0x5;
        break;
    case EditorKey::TextStart:
        code += 0x6;
        break;
    case EditorKey::TextEnd:
        code += 0x7;
        break;
    case EditorKey::Delete:
        code += 0x8;
        break;
    case EditorKey::Backspace:
        code += 0x9;
        break;
    case EditorKey::Undo:
        code += 0xA;
        break;
    case EditorKey::Redo:
        code += 0xB;
        break;
    case EditorKey::WordLeft:
        code += 0xC;
        break;
    case EditorKey::WordRight:
        code += 0xD;
        break;
    case EditorKey::PageUp:
        code += 0xE;
        break;
    case EditorKey::PageDown:
        code += 0xF;
        break;
    }
    state->OnKeyPressed(select ? code | engine_shift : code);
}

// Types one character; `join` merges it with the insertion before it, so that a run of characters
// is undone in one step.
void editor_type(std::uint32_t editor, char16_t c, bool join) {
    ImGuiInputTextState* state = editing_state(editor);
    if (state == nullptr)
        return;
    const int before = state->Stb.undostate.undo_point;
    state->OnKeyPressed(static_cast<int>(c));
    // Only a character that added exactly one record is joined. Typing over a selection adds two,
    // the deletion and the insertion, and a refused character adds none; joining then could merge
    // records that do not belong to this character.
    if (join && state->Stb.undostate.undo_point == before + 1)
        join_last_insertions(state->Stb.undostate);
}

void editor_select_all(std::uint32_t editor) {
    if (ImGuiInputTextState* state = editing_state(editor)) {
        state->SelectAll();
        // Asks the editor to scroll to the cursor when it next draws.
        state->CursorFollow = true;
    }
}

bool editor_has_selection(std::uint32_t editor) {
    const ImGuiInputTextState* state = editing_state(editor);
    return state != nullptr && state->HasSelection();
}

std::string editor_selection(std::uint32_t editor) {
    const ImGuiInputTextState* state = editing_state(editor);
    if (state == nullptr)
        return {};
    // The start lies after the end when the selection was made backwards, so the two are put in
    // order before the characters between them are copied.
    const int from = std::min(state->Stb.select_start, state->Stb.select_end);
    const int to = std::max(state->Stb.select_start, state->Stb.select_end);
    return utf8_of(state->TextW.Data + from, state->TextW.Data + to);
}

// Reads the editor's live copy, which includes keys handed over since text_edit last wrote the
// caller's string.
std::string editor_text(std::uint32_t editor) {
    const ImGuiInputTextState* state = editing_state(editor);
    if (state == nullptr)
        return {};
    return utf8_of(state->TextW.Data, state->TextW.Data + state->CurLenW);
}

std::string clipboard() {
    const char* text = ImGui::GetClipboardText();
    return text != nullptr ? std::string(text) : std::string();
}

// Opens a bare window exactly at `rect`; end_area must close it. Focus does not raise it, so the
// stacking is left to raise_windows. A window that is not interactive lets the pointer through to
// what lies below.
void begin_area(std::string_view name, const Rect& rect, bool interactive, const Rect& clip) {
    // A size of 0 would ask the toolkit to fit the window to its contents,
    // which hides it for its first frame.
    ImGui::SetNextWindowPos(ImVec2(rect.min.x, rect.min.y));
    ImGui::SetNextWindowSize(ImVec2(std::max(rect.width(), 1.0f), std::max(rect.height(), 1.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // The style's usual minimum would enlarge smaller areas.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove;
    if (!interactive)
        flags |= ImGuiWindowFlags_NoInputs;
    const std::string title(name);
    ImGui::Begin(title.c_str(), nullptr, flags);
    // Begin has read the three window variables by now; popping them here keeps them from reaching
    // windows opened inside the area.
    ImGui::PopStyleVar(3);
    // The window's own rectangle is last frame's; what it paints is not cut
    // to it (nor are its items, which the toolkit culls by this rectangle).
    ImGui::PushClipRect(ImVec2(clip.min.x, clip.min.y), ImVec2(clip.max.x, clip.max.y), false);
}

namespace {

// Shifts what the window has painted so far, with its clip rectangles, so that nothing is cut at
// its old place. The clip stack, the header and the window's own clip move as well, because later
// drawing goes on from them. Children paint into lists of their own, hence the recursion; inactive
// ones have no output in this frame.
void move_window_output(ImGuiWindow* window, ImVec2 d) {
    const auto move = [d](ImVec4& r) {
        r.x += d.x;
        r.y += d.y;
        r.z += d.x;
        r.w += d.y;
    };
    ImDrawList* list = window->DrawList;
    for (ImDrawVert& v : list->VtxBuffer) {
        v.pos.x += d.x;
        v.pos.y += d.y;
    }
    for (ImDrawCmd& cmd : list->CmdBuffer)
        move(cmd.ClipRect);
    for (ImVec4& r : list->_ClipRectStack)
        move(r);
    move(list->_CmdHeader.ClipRect);
    window->ClipRect.Translate(d);
    for (ImGuiWindow* child : window->DC.ChildWindows)
        if (child->Active) {
            child->Pos.x += d.x;
            child->Pos.y += d.y;
            child->OuterRectClipped.Translate(d);
            move_window_output(child, d);
        }
}

} // namespace

// `offset` is a distance, not a position. It acts on the current window, so it belongs between
// begin_area and end_area.
void move_area_output(Vec2 offset) {
    if (offset.x != 0.0f || offset.y != 0.0f)
        move_window_output(ImGui::GetCurrentWindow(), ImVec2(offset.x, offset.y));
}

void end_area(const Rect& hit) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::PopClipRect();
    ImGui::End();
    // Where the pointer finds the window when the next frame starts: the
    // rectangle its contents took in this one.
    window->Pos = ImVec2(hit.min.x, hit.min.y);
    // An inverted rectangle gives size 0 and not a negative one. A `hit` from (-10, 20) to (90,
    // 60) gives a size of 100 by 40, while the clipped rectangle starts at x = 0, the edge of the
    // screen.
    window->Size = window->SizeFull = ImVec2(std::max(0.0f, hit.width()), std::max(0.0f, hit.height()));
    window->OuterRectClipped = im(hit);
    window->OuterRectClipped.ClipWith(ImRect(ImVec2(0, 0), GImGui->IO.DisplaySize));
}

// Each name is raised above those before it, so the list runs from back to front; names without a
// window are skipped. Open tooltips and popups of the toolkit then go above them all.
void raise_windows(ImGuiContext* context, const std::vector<std::string>& names) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    for (const std::string& name : names)
        if (ImGuiWindow* window = ImGui::FindWindowByName(name.c_str()))
            ImGui::BringWindowToDisplayFront(window);
    // Raising a window reorders the very list being walked, so the windows are collected first;
    // they keep their order among themselves. Child windows are left out, as they are drawn with
    // their parent.
    ImVector<ImGuiWindow*> own;
    for (ImGuiWindow* window : GImGui->Windows)
        if (window->Active && (window->Flags & (ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_Popup)) != 0 &&
            (window->Flags & ImGuiWindowFlags_ChildWindow) == 0)
            own.push_back(window);
    for (ImGuiWindow* window : own)
        ImGui::BringWindowToDisplayFront(window);
    ImGui::SetCurrentContext(previous);
}

void* window_draw_list() {
    return ImGui::GetWindowDrawList();
}

// With `intersect` the clip can only narrow the present one, otherwise it replaces it. It limits
// painting on this list and not the window's clip used for items; each call needs its pop_clip.
void push_clip(void* draw_list, const Rect& rect, bool intersect) {
    list(draw_list)->PushClipRect(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), intersect);
}

void pop_clip(void* draw_list) {
    list(draw_list)->PopClipRect();
}

struct Splitter::Impl {
    ImDrawListSplitter splitter;
};

Splitter::Splitter() : impl_(std::make_unique<Impl>()) {}
Splitter::~Splitter() {
    impl_->splitter.ClearFreeMemory();
}

// For painting something beneath what was drawn earlier, such as a background whose size is known
// only after its contents. Drawing starts in the upper channel, 1; to_lower turns to channel 0,
// and merge puts 0 before 1 in the list. All three calls need the same draw list, and a split must
// be merged before the next.
void Splitter::split(void* draw_list) {
    impl_->splitter.Split(list(draw_list), 2);
    impl_->splitter.SetCurrentChannel(list(draw_list), 1);
}

void Splitter::to_lower(void* draw_list) {
    impl_->splitter.SetCurrentChannel(list(draw_list), 0);
}

void Splitter::merge(void* draw_list) {
    impl_->splitter.Merge(list(draw_list));
}

} // namespace bridge

} // namespace zevo::ui
