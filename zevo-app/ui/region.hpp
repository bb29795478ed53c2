// A rectangle of one window's UI frame that a command draws into or lays
// an interaction area over.
#pragma once

struct ImGuiContext;

namespace zevo {

class NativeWindow;

struct UiRegion {
    ImGuiContext* context = nullptr; // the window's UI context, inside its frame
    // The rectangle in the context's screen coordinates (UI points).
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    NativeWindow* window = nullptr; // the native window the context draws into
};

} // namespace zevo
