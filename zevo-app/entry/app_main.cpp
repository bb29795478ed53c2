#include "zevo-app/entry/app_main.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/edit_shortcuts.hpp"
#include "zevo-app/entry/backend.hpp"
#include "zevo-app/entry/create_app.hpp"
#include "zevo-app/entry/instance.hpp"
#include "zevo-app/entry/start_options.hpp"
#include "zevo-app/net/http.hpp"
#include "zevo-app/shell/crash.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/glfw_input.hpp"
#include "zevo-app/ui/icon.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/version.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::app {

namespace {

constexpr const char* app_name = "Zevo Studio";

int install_mode() {
    log::write("install", "elevated install requested");
    if (auto installed = backend::install(); !installed) {
        log::write("install", "failed: " + installed.error());
        backend::write_install_error(installed.error());
        return 1;
    }
    backend::clear_install_error();
    log::write("install", "backend registered successfully");
    return 0;
}

int uninstall_mode() {
    log::write("install", "elevated uninstall requested");
    if (auto removed = backend::uninstall(); !removed) {
        log::write("install", "uninstall failed: " + removed.error());
        return 1;
    }
    log::write("install", "backend unregistered successfully");
    return 0;
}

// What the App needs of this frame's input: the close request, every key
// going down in the order it came (repeats too), for capturing a new hotkey
// chord, and whether Escape was pressed and nobody took it.
UpdateInputs frame_inputs(GLFWwindow* window, ui::Ctx& ctx) {
    UpdateInputs inputs;
    inputs.close_requested = glfwWindowShouldClose(window) != 0;
    for (const ui::InputEvent& e : ctx.input().events())
        if (e.kind == ui::InputEvent::Kind::Key && e.pressed && e.key != ui::Key::Unknown)
            inputs.key_presses.push_back(KeyPress{e.key, e.modifiers, e.repeat});
    inputs.escape_pressed = ctx.input().key_pressed(ui::Key::Escape);
    return inputs;
}

// The native window and the toolkit's event loop; 1 when it cannot start.
int run_window() {
    if (glfwInit() != GLFW_TRUE)
        return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // The program draws its own title bar and handles moving and resizing.
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(1600, 1000, app_name, nullptr, nullptr);
    if (window == nullptr)
        return 1;
    glfwSetWindowSizeLimits(window, 1010, 656, GLFW_DONT_CARE, GLFW_DONT_CARE);
    RgbaImage icon = draw_icon();
    GLFWimage image{static_cast<int>(icon.width), static_cast<int>(icon.height), icon.pixels.data()};
    glfwSetWindowIcon(window, 1, &image);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    ui::FontService& fonts = ui::FontService::process();
    ImGuiContext* context = ImGui::CreateContext(fonts.atlas());
    ImGui::GetIO().IniFilename = nullptr;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext(context);
        glfwDestroyWindow(window);
        return 1;
    }
    fonts.set_texture_callback([] {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    });
    auto ctx = std::make_unique<ui::Ctx>(context);
    ui::attach_window_input(window, *ctx);
    std::unique_ptr<App> app = create_app(*ctx);
    double last_frame = 0.0;
    const auto clear = theme::clear_color();
    while (true) {
        glfwPollEvents();
        ImGui_ImplOpenGL3_NewFrame();
        fonts.before_frame(ctx->pixels_per_point());
        theme::apply(*ctx, theme::mode_for(app->config().ui.theme));
        ui::Ctx::FrameSetup setup = ui::window_frame_setup(window, *ctx, last_frame);
        setup.framebuffer_scale = ui::window_framebuffer_scale(window, *ctx);
        ctx->begin_frame(setup);
        UpdateInputs inputs = frame_inputs(window, *ctx);
        app->update(inputs);
        canvas::handle_edit_shortcuts(*app, *ctx);
        ctx->end_frame();
        if (inputs.close_requested) {
            if (app->wants_close()) {
                ImGui::EndFrame();
                break;
            }
            glfwSetWindowShouldClose(window, GLFW_FALSE);
        }
        ImGui::Render();
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window);
    }
    app->on_exit();
    app.reset();
    ui::detach_window_input(window);
    ctx.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context);
    glfwDestroyWindow(window);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    crash::install_hook();
    log::log_file_path();
    log::write("log", std::string(app_name) + " " + std::string(version_text) + " started");

    std::vector<std::string_view> arguments(argv, argv + argc);
    switch (start_mode(arguments)) {
    case StartMode::Install:
        return install_mode();
    case StartMode::Uninstall:
        return uninstall_mode();
    case StartMode::Gui:
        break;
    }
    if (!multi_instance_allowed(std::getenv("ZEVO_MULTI")) && instance::acquire()) {
        instance::activate_existing_window();
        return 0;
    }
    // Before the first worker thread, so the TLS library's one-time set-up
    // belongs to this thread and not to a worker that ends with the process.
    net::init();
    return run_window();
}

} // namespace zevo::app
