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

ImDrawList* list(void* draw_list) {
    return static_cast<ImDrawList*>(draw_list);
}

} // namespace

void setup_keys(ImGuiContext* context) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    const auto slot = [](Key key) { return static_cast<int>(key); };
    io.KeyMap[ImGuiKey_Tab] = -1;
    io.KeyMap[ImGuiKey_Escape] = -1;
    io.KeyMap[ImGuiKey_LeftArrow] = slot(Key::Left);
    io.KeyMap[ImGuiKey_RightArrow] = slot(Key::Right);
    io.KeyMap[ImGuiKey_UpArrow] = slot(Key::Up);
    io.KeyMap[ImGuiKey_DownArrow] = slot(Key::Down);
    io.KeyMap[ImGuiKey_PageUp] = slot(Key::PageUp);
    io.KeyMap[ImGuiKey_PageDown] = slot(Key::PageDown);
    io.KeyMap[ImGuiKey_Home] = slot(Key::Home);
    io.KeyMap[ImGuiKey_End] = slot(Key::End);
    io.KeyMap[ImGuiKey_Insert] = slot(Key::Insert);
    io.KeyMap[ImGuiKey_Delete] = slot(Key::Delete);
    io.KeyMap[ImGuiKey_Backspace] = slot(Key::Backspace);
    io.KeyMap[ImGuiKey_Space] = slot(Key::Space);
    io.KeyMap[ImGuiKey_Enter] = slot(Key::Enter);
    io.KeyMap[ImGuiKey_KeyPadEnter] = slot(Key::KeypadEnter);
    io.KeyMap[ImGuiKey_A] = slot(Key::A);
    io.KeyMap[ImGuiKey_C] = slot(Key::C);
    io.KeyMap[ImGuiKey_V] = slot(Key::V);
    io.KeyMap[ImGuiKey_X] = slot(Key::X);
    io.KeyMap[ImGuiKey_Y] = slot(Key::Y);
    io.KeyMap[ImGuiKey_Z] = slot(Key::Z);
    io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
    ImGui::SetCurrentContext(previous);
}

void feed(ImGuiContext* context, const std::vector<InputEvent>& events, Modifiers held, Vec2 screen,
          double delta_time, Vec2 framebuffer_scale) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    io.DisplayFramebufferScale = ImVec2(framebuffer_scale.x, framebuffer_scale.y);
    io.DeltaTime = static_cast<float>(delta_time > 0.0 ? delta_time : 1e-6);
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::PointerMove:
            io.MousePos = ImVec2(e.pos.x, e.pos.y);
            break;
        case InputEvent::Kind::PointerGone:
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            break;
        case InputEvent::Kind::PointerButton:
            io.MousePos = ImVec2(e.pos.x, e.pos.y);
            io.MouseDown[static_cast<int>(e.button)] = e.pressed;
            break;
        case InputEvent::Kind::Key:
            if (e.key != Key::Unknown)
                io.KeysDown[static_cast<int>(e.key)] = e.pressed;
            break;
        case InputEvent::Kind::Text:
            io.AddInputCharactersUTF8(e.text.c_str());
            break;
        case InputEvent::Kind::Wheel:
            // Our scroll areas take the wheel; the toolkit's windows do not scroll.
            break;
        }
    }
    io.KeyCtrl = held.ctrl;
    io.KeyShift = held.shift;
    io.KeyAlt = held.alt;
    io.KeySuper = held.super;
}

void new_frame(ImGuiContext* context) {
    ImGui::SetCurrentContext(context);
    ImGui::NewFrame();
}

void set_clipboard(ImGuiContext* context, std::string_view text) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    const std::string owned(text);
    ImGui::SetClipboardText(owned.c_str());
    ImGui::SetCurrentContext(previous);
}

void hide_key(ImGuiContext* context, Key key) {
    ImGuiIO& io = context->IO;
    const int slot = static_cast<int>(key);
    if (slot > 0 && slot < IM_ARRAYSIZE(io.KeysDownDuration) && io.KeysDownDuration[slot] == 0.0f)
        io.KeysDownDuration[slot] = FLT_MIN;
}

bool text_input_active(ImGuiContext* context) {
    return context->IO.WantTextInput || context->ActiveId != 0;
}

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
    return ImGui::ItemAdd(im(rect), id);
}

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

bool pointer_in(const Rect& rect) {
    const ImGuiContext& g = *GImGui;
    const ImVec2 at = g.IO.MousePos;
    return g.HoveredWindow == g.CurrentWindow && ImGui::IsMousePosValid(&at) && at.x >= rect.min.x &&
           at.x < rect.max.x && at.y >= rect.min.y && at.y < rect.max.y;
}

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

float last_item_hover_time() {
    return GImGui->HoveredIdTimer;
}

bool last_item_hover_timed() {
    const ImGuiContext& g = *GImGui;
    return g.HoveredId != 0 && g.HoveredId == ImGui::GetItemID();
}

bool focus_shown() {
    return !GImGui->NavDisableHighlight;
}

std::uint32_t last_item_id() {
    return ImGui::GetItemID();
}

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

bool window_active(std::string_view name) {
    const std::string owned(name);
    const ImGuiWindow* window = ImGui::FindWindowByName(owned.c_str());
    return window != nullptr && window->Active;
}

void focus_item(std::uint32_t id) {
    ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
    GImGui->NavDisableHighlight = false;
}

namespace {

int resize_string(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

} // namespace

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
    if (setup.focus_now && g.ActiveId == 0)
        ImGui::SetKeyboardFocusHere();
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize;
    if (setup.password)
        flags |= ImGuiInputTextFlags_Password;
    if (setup.rows > 1)
        flags |= ImGuiInputTextFlags_Multiline;
    const ImVec2 size(setup.rect.width(), setup.rect.height());
    if (setup.clip)
        ImGui::PushClipRect(ImVec2(setup.clip->min.x, setup.clip->min.y), ImVec2(setup.clip->max.x, setup.clip->max.y),
                            true);
    result.changed =
        ImGui::InputTextEx("##text", setup.hint.empty() ? nullptr : setup.hint.c_str(), text.data(),
                           static_cast<int>(text.capacity()) + 1, size, flags, resize_string, &text);
    if (setup.clip)
        ImGui::PopClipRect();
    result.item = ImGui::GetItemID();
    result.activated = ImGui::IsItemActivated();
    result.deactivated = ImGui::IsItemDeactivated();
    result.active = g.ActiveId == result.item;
    if (result.active)
        if (const ImGuiInputTextState* state = ImGui::GetInputTextState(result.item)) {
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

void end_text_edit(std::uint32_t item) {
    if (GImGui->ActiveId == item)
        ImGui::ClearActiveID();
}

void begin_area(std::string_view name, const Rect& rect, bool interactive, const Rect& clip) {
    // A size of 0 would ask the toolkit to fit the window to its contents,
    // which hides it for its first frame.
    ImGui::SetNextWindowPos(ImVec2(rect.min.x, rect.min.y));
    ImGui::SetNextWindowSize(ImVec2(std::max(rect.width(), 1.0f), std::max(rect.height(), 1.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove;
    if (!interactive)
        flags |= ImGuiWindowFlags_NoInputs;
    const std::string title(name);
    ImGui::Begin(title.c_str(), nullptr, flags);
    ImGui::PopStyleVar(3);
    // The window's own rectangle is last frame's; what it paints is not cut
    // to it (nor are its items, which the toolkit culls by this rectangle).
    ImGui::PushClipRect(ImVec2(clip.min.x, clip.min.y), ImVec2(clip.max.x, clip.max.y), false);
}

namespace {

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
    window->Size = window->SizeFull = ImVec2(std::max(0.0f, hit.width()), std::max(0.0f, hit.height()));
    window->OuterRectClipped = im(hit);
    window->OuterRectClipped.ClipWith(ImRect(ImVec2(0, 0), GImGui->IO.DisplaySize));
}

void raise_windows(ImGuiContext* context, const std::vector<std::string>& names) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    for (const std::string& name : names)
        if (ImGuiWindow* window = ImGui::FindWindowByName(name.c_str()))
            ImGui::BringWindowToDisplayFront(window);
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
