// A UI context without a window or fonts of the program's own, for tests of
// shortcuts and interaction areas: frames are run by hand with the keys and
// the pointer set directly.
#pragma once

#include <imgui.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace zevo::testing {

// A UI context without a window: frames are run by hand with the keys and
// the pointer set as a window layer would set them.
class HeadlessUi {
public:
    HeadlessUi() : context_(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        for (ImGuiKey key : {ImGuiKey_A, ImGuiKey_C, ImGuiKey_V, ImGuiKey_X, ImGuiKey_Y, ImGuiKey_Z})
            io.KeyMap[key] = letter(key);
    }
    ~HeadlessUi() { ImGui::DestroyContext(context_); }
    HeadlessUi(const HeadlessUi&) = delete;
    HeadlessUi& operator=(const HeadlessUi&) = delete;

    ImGuiContext* context() const { return context_; }

    struct Keys {
        std::string letters; // pressed in this frame, e.g. "ZY"
        bool ctrl = true;
        bool shift = false;
    };

    // One frame with the keys down (after a frame of the same body with
    // every key up, so that each press is a new one); `body` runs inside a
    // window.
    void frame(const Keys& keys, const std::function<void()>& body) {
        run({"", false, false}, body);
        run(keys, body);
    }

    // One frame with the pointer at (x, y) in the context's coordinates.
    void pointer_frame(float x, float y, bool down, const std::function<void()>& body) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        run({"", false, false}, body);
    }

private:
    static char letter(ImGuiKey key) {
        switch (key) {
        case ImGuiKey_A:
            return 'A';
        case ImGuiKey_C:
            return 'C';
        case ImGuiKey_V:
            return 'V';
        case ImGuiKey_X:
            return 'X';
        case ImGuiKey_Y:
            return 'Y';
        default:
            return 'Z';
        }
    }

    void run(const Keys& keys, const std::function<void()>& body) {
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        for (bool& down : io.KeysDown)
            down = false;
        for (char c : keys.letters)
            io.KeysDown[static_cast<unsigned char>(c)] = true;
        io.KeyCtrl = keys.ctrl && !keys.letters.empty();
        io.KeyShift = keys.shift;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
        ImGui::EndFrame();
    }

    ImGuiContext* context_;
};

} // namespace zevo::testing
