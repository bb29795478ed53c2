#include <array>
#include <cstdint>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

namespace {

// GLFW is not terminated: that unloads the GL driver, and the leak checker
// can then no longer tell the driver's own allocations from ours.
struct GlfwSession {
    bool ok = glfwInit() == GLFW_TRUE;
};

std::array<std::uint8_t, 4> pixel_at(int x, int y) {
    std::array<std::uint8_t, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace

TEST(GuiStack, ImGuiFrameReachesTheFramebuffer) {
    GlfwSession glfw;
    ASSERT_TRUE(glfw.ok) << "no display: run the tests under xvfb-run";

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(320, 240, "zevo gui smoke test", nullptr, nullptr);
    ASSERT_NE(window, nullptr) << "no OpenGL 3.3 core context";
    glfwMakeContextCurrent(window);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(ImGui_ImplGlfw_InitForOpenGL(window, false));
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330 core"));

    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    // A red square in the top-left quarter, drawn by ImGui over a blue clear.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(width / 2.0f, height / 2.0f),
                                                  IM_COL32(255, 0, 0, 255));
    ImGui::Render();
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();

    // OpenGL rows count from the bottom: the square is at the top left.
    EXPECT_EQ(pixel_at(width / 4, height * 3 / 4), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(width * 3 / 4, height / 4), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
}
