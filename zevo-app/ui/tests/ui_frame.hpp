// A toolkit context without a window or renderer: one font atlas baked once
// for the test program, frames run by hand with pointer input set directly,
// and the vertices a widget adds read back from the window's draw list.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <vector>

namespace zevo::testing {

// What one widget call left: its item rectangle and its vertices.
struct Drawn {
    ImVec2 min, max;
    std::vector<ImDrawVert> vertices;

    ImVec2 size() const { return ImVec2(max.x - min.x, max.y - min.y); }

    // Vertices of exactly this colour (anti-aliased fringes have alpha 0
    // and so a colour of their own).
    std::vector<ImVec2> of(theme::StraightColor c) const {
        std::vector<ImVec2> found;
        for (const ImDrawVert& v : vertices)
            if (v.col == IM_COL32(c.r, c.g, c.b, c.a))
                found.push_back(v.pos);
        return found;
    }
    std::vector<ImVec2> of(theme::Color32 premultiplied) const {
        return of(theme::to_straight(premultiplied));
    }
    bool has(theme::Color32 premultiplied) const { return !of(premultiplied).empty(); }
    bool has(theme::StraightColor straight) const { return !of(straight).empty(); }
};

struct Bounds {
    float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
};
inline Bounds bounds(const std::vector<ImVec2>& points) {
    Bounds b;
    for (const ImVec2& p : points) {
        b.min_x = std::min(b.min_x, p.x), b.min_y = std::min(b.min_y, p.y);
        b.max_x = std::max(b.max_x, p.x), b.max_y = std::max(b.max_y, p.y);
    }
    return b;
}

class UiFixture : public ::testing::Test {
protected:
    static ImFontAtlas& atlas() {
        static ImFontAtlas* shared = [] {
            auto* made = new ImFontAtlas;
            ImGuiContext* baking = ImGui::CreateContext(made);
            ui::install(ImGui::GetIO(), ui::build_definitions(ui::installed_fonts()));
            ImGui::DestroyContext(baking);
            return made;
        }();
        return *shared;
    }

    UiFixture() : context(ImGui::CreateContext(&atlas())), ctx(std::make_unique<ui::Ctx>(context)) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = ImVec2(-1000, -1000);
        theme::install_style(*ctx, theme::DARK);
    }
    ~UiFixture() override {
        // The look is process-wide: leave the dark one for the next test.
        theme::install_style(*ctx, theme::DARK);
        ctx.reset();
        ImGui::DestroyContext(context);
    }

    // One pass with `body` drawn in a 400 x 300 window at the origin.
    void frame(const std::function<void()>& body) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        body();
        ImGui::End();
        ImGui::Render();
    }

    // Runs `widget` and records what it added.
    static Drawn capture(const std::function<void()>& widget) {
        ImDrawList* painter = ImGui::GetWindowDrawList();
        const int first = painter->VtxBuffer.Size;
        widget();
        Drawn d{ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), {}};
        d.vertices.assign(painter->VtxBuffer.Data + first, painter->VtxBuffer.Data + painter->VtxBuffer.Size);
        return d;
    }

    Drawn draw(const std::function<void()>& widget) {
        Drawn d;
        frame([&] { d = capture(widget); });
        return d;
    }

    static void pointer(ImVec2 at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
    }

    ImGuiContext* context;
    std::unique_ptr<ui::Ctx> ctx;
};

} // namespace zevo::testing
