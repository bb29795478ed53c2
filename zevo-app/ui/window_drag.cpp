// Moving a window without a system title bar: an invisible area over a
// region that moves the native window with the pointer while it is dragged.
#include "zevo-app/ui/window_drag.hpp"

#include "zevo-app/ui/imgui_context_scope.hpp"
#include "zevo-app/ui/native_window.hpp"
#include "zevo-app/ui/region.hpp"

#include <imgui.h>

#include <algorithm>

namespace zevo::ui {

namespace {

// Where the grab began: the pointer and the window corner, both on the
// desktop, kept in the context's per-widget memory.
struct Grab {
    ImGuiID pointer_x;
    ImGuiID pointer_y;
    ImGuiID corner_x;
    ImGuiID corner_y;
};

ScreenPoint pointer_on_desktop(const NativeWindow& window) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const ScreenPoint corner = window.position();
    return {corner.x + static_cast<int>(mouse.x), corner.y + static_cast<int>(mouse.y)};
}

} // namespace

void drag_window(const UiRegion& region, std::string_view identifier) {
    if (region.context == nullptr)
        return;
    ImGuiContextScope current(region.context);
    ImGui::PushID(identifier.data(), identifier.data() + identifier.size());
    ImGui::PushID("drag-window");
    const Grab grab{ImGui::GetID("pointer-x"), ImGui::GetID("pointer-y"), ImGui::GetID("corner-x"),
                    ImGui::GetID("corner-y")};

    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(region.x, region.y));
    ImGui::InvisibleButton("area", ImVec2(std::max(region.width, 1.0f), std::max(region.height, 1.0f)));
    ImGui::SetCursorScreenPos(cursor);

    ImGuiStorage* memory = ImGui::GetStateStorage();
    if (region.window != nullptr && ImGui::IsItemActivated()) {
        // The pointer is taken on the desktop: its position inside the
        // window changes as the window moves under it.
        const ScreenPoint pointer = pointer_on_desktop(*region.window);
        const ScreenPoint corner = region.window->position();
        memory->SetInt(grab.pointer_x, pointer.x);
        memory->SetInt(grab.pointer_y, pointer.y);
        memory->SetInt(grab.corner_x, corner.x);
        memory->SetInt(grab.corner_y, corner.y);
    }
    if (region.window != nullptr && ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        const ScreenPoint pointer = pointer_on_desktop(*region.window);
        const ScreenPoint target{memory->GetInt(grab.corner_x) + pointer.x - memory->GetInt(grab.pointer_x),
                                 memory->GetInt(grab.corner_y) + pointer.y - memory->GetInt(grab.pointer_y)};
        if (target != region.window->position())
            region.window->move_to(target);
    }
    ImGui::PopID();
    ImGui::PopID();
}

} // namespace zevo::ui
