#include "zevo-app/ui/host.hpp"

#include "zevo-app/shell/threads.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/frame_damage.hpp"
#include "zevo-app/ui/frame_hash.hpp"
#include "zevo-app/ui/gl_textures.hpp"
#include "zevo-app/ui/glfw_input.hpp"
#include "zevo-app/ui/host_window.hpp"
#include "zevo-app/ui/switches.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/window_present.hpp"
#include "zevo-core/log.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

namespace zevo::ui {

namespace {

constexpr const char* shader_version = "#version 330 core";
// A pop-out shown without a first size opens at this size.
constexpr Vec2 default_popout_size{480, 320};
// How often the host's own window drags look at the pointer while no event
// comes.
constexpr double drag_step = 1.0 / 120.0;
// What the threads the GL driver starts with a window's context are called.
constexpr std::string_view gl_driver_thread_name = "gl-driver";

// The windows the window system asked to draw again (uncovered, say): their
// screen content is gone, whatever their next frame shows. Only the UI
// thread, in the window library's event calls, adds to it.
std::set<GLFWwindow*>& damaged_windows() {
    static std::set<GLFWwindow*> damaged;
    return damaged;
}

void on_refresh(GLFWwindow* window) {
    damaged_windows().insert(window);
}

void log_window_error(int code, const char* text) {
    log::write("ui", "window library error " + std::to_string(code) + ": " + text);
}

void context_hints() {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
}

ImTextureID texture_handle(TextureId id) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the renderer names textures by pointer-sized ids
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id.value));
}

// The GL and toolkit contexts current when a scope began, and the atlas's
// lock, put back when it ends: a pop-out's frame runs inside another
// window's frame, and its end unlocks the shared atlas.
class ContextsInForce {
public:
    ContextsInForce()
        : gl_(glfwGetCurrentContext()), imgui_(ImGui::GetCurrentContext()),
          locked_(FontService::process().atlas()->Locked) {}
    ~ContextsInForce() {
        if (glfwGetCurrentContext() != gl_)
            glfwMakeContextCurrent(gl_);
        ImGui::SetCurrentContext(imgui_);
        FontService::process().atlas()->Locked = locked_;
    }
    ContextsInForce(const ContextsInForce&) = delete;
    ContextsInForce& operator=(const ContextsInForce&) = delete;

private:
    GLFWwindow* gl_;
    ImGuiContext* imgui_;
    bool locked_;
};

void make_current(const NativeWindow& w) {
    if (glfwGetCurrentContext() != w.window)
        glfwMakeContextCurrent(w.window);
    ImGui::SetCurrentContext(w.imgui);
}

// The whole frame just drawn, from the framebuffer drawn into (the kept
// frame, which the window shows once presented, or the back buffer).
void read_back(NativeWindow& w, int width, int height) {
    RgbaImage image = RgbaImage::make(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // The window shows opaque whatever its framebuffer's alpha says.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    // The framebuffer's rows run bottom up.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    w.pixels = std::move(image);
}

} // namespace

struct Host::Impl final : ViewportHost {
    NativeWindow main;
    std::vector<std::unique_ptr<NativeWindow>> popouts;
    std::unique_ptr<GlTextures> textures = std::make_unique<GlTextures>();
    TextureId font_texture;
    bool font_stale = true;
    // The renderer makes a font texture of its own with its shaders; made
    // from this small atlas, that costs nothing, and it is deleted at once.
    ImFontAtlas stand_in_atlas;
    CursorSet cursors;
    std::set<std::string> failed;
    // The pop-outs in the order this pass showed them.
    std::vector<NativeWindow*> shown;
    bool keep_pixels = false;
    std::optional<double> fixed_step;

    ~Impl() override {
        while (!popouts.empty()) {
            close_popout(*popouts.back());
            popouts.pop_back();
        }
        make_current(main);
        FontService& fonts = FontService::process();
        fonts.set_texture_callback({});
        if (fonts.atlas()->TexID == texture_handle(font_texture))
            fonts.atlas()->SetTexID(nullptr);
        textures.reset();
        stop_toolkit(main);
        glfwDestroyWindow(main.window);
        ImGui::SetCurrentContext(nullptr);
    }

    // The window's toolkit context and renderer; false when the renderer
    // cannot start.
    bool start_toolkit(NativeWindow& w) {
        glfwMakeContextCurrent(w.window);
        glfwSwapInterval(0);
        ImFontAtlas* atlas = FontService::process().atlas();
        w.imgui = ImGui::CreateContext(atlas);
        ImGui::SetCurrentContext(w.imgui);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        if (!ImGui_ImplOpenGL3_Init(shader_version)) {
            ImGui::DestroyContext(w.imgui);
            w.imgui = nullptr;
            return false;
        }
        // Its own font texture would be deleted with this window and take
        // the shared atlas's texture id with it: the atlas keeps ours.
        io.Fonts = &stand_in_atlas;
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        io.Fonts = atlas;
        if (font_texture)
            atlas->SetTexID(texture_handle(font_texture));
        w.ctx = std::make_unique<Ctx>(w.imgui);
        w.ctx->set_textures(textures.get());
        w.ctx->viewport() = ViewportLink{this, w.id};
        // A pop-out is read and drawn as its main window is: trees and
        // frozen cycles carry over.
        if (&w != &main && main.ctx) {
            w.ctx->set_collect_tree(main.ctx->collects_tree());
            w.ctx->freeze_cycles(main.ctx->cycles_frozen());
        }
        attach_window_input(w.window, *w.ctx);
        glfwSetWindowRefreshCallback(w.window, on_refresh);
        apply_density(w);
        return true;
    }

    // With the window's GL context current.
    void stop_toolkit(NativeWindow& w) {
        if (w.imgui == nullptr)
            return;
        ImGui::SetCurrentContext(w.imgui);
        ImGui_ImplOpenGL3_Shutdown();
        w.kept.release();
        glfwSetWindowRefreshCallback(w.window, nullptr);
        damaged_windows().erase(w.window);
        detach_window_input(w.window);
        w.ctx.reset();
        ImGui::DestroyContext(w.imgui);
        w.imgui = nullptr;
    }

    // The atlas's coverage into our one-channel texture, which every window
    // draws its text and shapes from.
    void upload_fonts() {
        ImFontAtlas* atlas = FontService::process().atlas();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
        font_texture = textures->upload_coverage(
            "fonts", width, height,
            {pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)});
        atlas->SetTexID(texture_handle(font_texture));
        font_stale = false;
    }

    NativeWindow* find(std::string_view id) {
        for (const auto& w : popouts)
            if (w->id == id)
                return w.get();
        return nullptr;
    }

    // One frame of a window with its contexts current; false when the
    // window closes.
    bool frame(NativeWindow& w, const std::function<void(Ctx&)>& body) {
        make_current(w);
        apply_density(w);
        w.ctx->window().set_state(window_state(w));
        if (&w != &main) {
            // The look is the main window's, as its frame set it.
            ImGui::SetCurrentContext(main.imgui);
            const ImGuiStyle look = ImGui::GetStyle();
            ImGui::SetCurrentContext(w.imgui);
            ImGui::GetStyle() = look;
            w.ctx->set_style(main.ctx->style());
        }
        ImGui::GetIO().FontGlobalScale = 1.0f / FontService::process().pixels_per_point();
        Ctx::FrameSetup setup = window_frame_setup(w.window, *w.ctx, w.clock);
        if (fixed_step)
            setup.delta_time = *fixed_step;
        setup.framebuffer_scale = window_framebuffer_scale(w.window, *w.ctx);
        ImGui_ImplOpenGL3_NewFrame();
        w.ctx->begin_frame(setup);
        body(*w.ctx);
        w.ctx->end_frame();
        make_current(w);
        ImGui::Render();

        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(w.window, &width, &height);
        if (const Drawing drawing = drawing_of(w, width, height); drawing.needed)
            draw(w, width, height, drawing.part);
        w.drawn_at = glfwGetTime();
        return apply_requests(w, w.ctx->window().take_requests(), cursors);
    }

    // What of the frame just built the window must draw: nothing when it
    // shows what the screen shows already, the pixels it changed when only
    // vertices moved or changed colour since the last drawn frame or
    // textures it draws got new pixels, else all of it (other draw lists,
    // size or clear colour, screen content lost).
    struct Drawing {
        bool needed = false;
        std::optional<PixelRect> part;
    };

    Drawing drawing_of(NativeWindow& w, int width, int height) {
        const auto clear = theme::clear_color();
        ImDrawData& data = *ImGui::GetDrawData();
        std::uint64_t hash = frame_hash(data, width, height);
        hash = hash_bytes({reinterpret_cast<const std::uint8_t*>(clear.data()), sizeof clear}, hash);
        const bool damaged = damaged_windows().erase(w.window) != 0;
        const std::uint64_t transfers_before = w.transfers_drawn;
        const bool same = w.drawn_hash == hash && transfers_before == textures->transfers();
        w.drawn_hash = hash;
        w.transfers_drawn = textures->transfers();
        if (same && !damaged && !(keep_pixels && w.pixels.width == 0))
            return {};
        const std::optional<DamageRect> changed =
            w.damage.update(data, textures->transferred_since(transfers_before));
        const bool same_clear = w.drawn_clear == clear;
        w.drawn_clear = clear;
        // The renderer's own framebuffer height, which its scissors count from.
        const bool same_height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y) == height;
        if (!changed || damaged || !same_clear || !same_height || !w.kept.holds_frame() ||
            (keep_pixels && w.pixels.width == 0))
            return {true, std::nullopt};
        const std::optional<PixelRect> part = damage_pixels(data, *changed, width, height);
        if (part && (part->x1 <= part->x0 || part->y1 <= part->y0))
            return {};
        return {true, part};
    }

    void draw(NativeWindow& w, int width, int height, std::optional<PixelRect> part) {
        const bool kept = w.kept.bind(width, height);
        if (!kept || !w.kept.holds_frame())
            part.reset();
        ImDrawData& data = *ImGui::GetDrawData();
        glViewport(0, 0, width, height);
        const auto clear = theme::clear_color();
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        if (part) {
            // Only the changed pixels, over the kept frame.
            glEnable(GL_SCISSOR_TEST);
            glScissor(part->x0, part->y0, part->x1 - part->x0, part->y1 - part->y0);
            clip_commands(data, *part, height);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ImGui_ImplOpenGL3_RenderDrawData(&data);
        if (keep_pixels && width > 0 && height > 0)
            read_back(w, width, height);
        if (!w.presents_part)
            w.presents_part = presents_part(w.window);
        // The rest of the window shows the kept frame already.
        const bool part_on_screen = part && *w.presents_part;
        if (kept)
            w.kept.present(part_on_screen ? part : std::nullopt);
        if (part_on_screen)
            present_part(w.window, *part);
        else
            glfwSwapBuffers(w.window);
        ++w.rendered;
        if (part)
            ++w.rendered_in_part;
        if (part_on_screen)
            ++w.presented_in_part;
    }

    NativeWindow* open_popout(std::string_view id, const ViewportSetup& setup) {
        auto w = std::make_unique<NativeWindow>();
        w->id = std::string(id);
        w->setup = setup;
        w->min_size = setup.min_size;
        first_size_to_apply(w->last_first_size, setup);
        // The size in pixels at the main window's density, the nearest guess
        // before the window knows its own.
        const float ppp = main.ctx->pixels_per_point();
        const Vec2 size = setup.first_size.value_or(default_popout_size) * ppp;
        context_hints();
        glfwWindowHint(GLFW_DECORATED, setup.decorated ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_FLOATING, setup.on_top ? GLFW_TRUE : GLFW_FALSE);
        const threads::LentName driver_threads(gl_driver_thread_name);
        w->window =
            glfwCreateWindow(std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)),
                             setup.title.c_str(), nullptr, main.window);
        if (w->window == nullptr)
            return nullptr;
        if (!start_toolkit(*w)) {
            glfwDestroyWindow(w->window);
            return nullptr;
        }
        set_min_size(*w, setup.min_size);
        popouts.push_back(std::move(w));
        return popouts.back().get();
    }

    void set_min_size(NativeWindow& w, Vec2 min_size) {
        w.min_size = min_size;
        if (min_size.x <= 0 && min_size.y <= 0) {
            glfwSetWindowSizeLimits(w.window, GLFW_DONT_CARE, GLFW_DONT_CARE, GLFW_DONT_CARE, GLFW_DONT_CARE);
            return;
        }
        const auto [width, height] = window_pixels(w, min_size);
        glfwSetWindowSizeLimits(w.window, width, height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    }

    // What changed in a shown pop-out's description since the last pass.
    void update_setup(NativeWindow& w, const ViewportSetup& setup) {
        if (setup.title != w.setup.title)
            glfwSetWindowTitle(w.window, setup.title.c_str());
        if (setup.min_size != w.min_size)
            set_min_size(w, setup.min_size);
        if (setup.on_top != w.setup.on_top)
            glfwSetWindowAttrib(w.window, GLFW_FLOATING, setup.on_top ? GLFW_TRUE : GLFW_FALSE);
        if (setup.decorated != w.setup.decorated)
            glfwSetWindowAttrib(w.window, GLFW_DECORATED, setup.decorated ? GLFW_TRUE : GLFW_FALSE);
        if (const auto size = first_size_to_apply(w.last_first_size, setup)) {
            const auto [width, height] = window_pixels(w, *size);
            glfwSetWindowSize(w.window, width, height);
        }
        w.setup = setup;
    }

    void close_popout(NativeWindow& w) {
        glfwMakeContextCurrent(w.window);
        stop_toolkit(w);
        glfwDestroyWindow(w.window);
        w.window = nullptr;
    }

    void show(Ctx& parent, std::string_view id, const ViewportSetup& setup,
              const ViewportBody& body) override {
        NativeWindow* w = find(id);
        if (w != nullptr && w->shown) {
            log::write("ui",
                       "pop-out " + std::string(id) + " shown twice in one pass; the second is left out");
            return;
        }
        if (w == nullptr && failed.contains(std::string(id))) {
            body(parent, false);
            return;
        }
        bool opened = true;
        {
            const ContextsInForce in_force;
            if (w == nullptr)
                w = open_popout(id, setup);
            if (w != nullptr) {
                update_setup(*w, setup);
                w->shown = true;
                shown.push_back(w);
                const bool close = glfwWindowShouldClose(w->window) != 0;
                frame(*w, [&](Ctx& ctx) { body(ctx, close); });
            } else {
                opened = false;
            }
        }
        if (!opened) {
            // Drawn inside the window that asked, from now on.
            log::write("ui", "pop-out " + std::string(id) +
                                 " could not open a window; it is drawn inside its owner");
            failed.insert(std::string(id));
            body(parent, false);
        }
    }

    // Keeps the shown pop-outs, in the order they were shown.
    void close_unshown() {
        std::vector<std::unique_ptr<NativeWindow>> kept;
        for (NativeWindow* w : shown) {
            const auto found = std::ranges::find(popouts, w, &std::unique_ptr<NativeWindow>::get);
            kept.push_back(std::move(*found));
        }
        for (auto& w : popouts)
            if (w)
                close_popout(*w);
        popouts = std::move(kept);
        shown.clear();
        make_current(main);
    }
};

Result<std::unique_ptr<Host>> Host::open(const MainWindowSetup& setup) {
    glfwSetErrorCallback(log_window_error);
    const threads::LentName driver_threads(gl_driver_thread_name);
    // Never terminated: that would unload the GL driver while the leak
    // checker still tells its allocations from ours.
    if (glfwInit() != GLFW_TRUE)
        return fail("There is no display to open the window on.");
    context_hints();
    glfwWindowHint(GLFW_DECORATED, setup.decorated ? GLFW_TRUE : GLFW_FALSE);
    float x_scale = 1.0f;
    float y_scale = 1.0f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
        glfwGetMonitorContentScale(monitor, &x_scale, &y_scale);
    const UiScale scale = ui_scale();
    const float ppp = scale.valid ? scale.scale : x_scale;
    GLFWwindow* window = glfwCreateWindow(std::max(1, static_cast<int>(setup.inner_size.x * ppp)),
                                          std::max(1, static_cast<int>(setup.inner_size.y * ppp)),
                                          setup.title.c_str(), nullptr, nullptr);
    if (window == nullptr)
        return fail("The window could not be opened with OpenGL 3.3.");
    if (setup.icon && setup.icon->width > 0) {
        RgbaImage icon = *setup.icon;
        const GLFWimage image{static_cast<int>(icon.width), static_cast<int>(icon.height),
                              icon.pixels.data()};
        glfwSetWindowIcon(window, 1, &image);
    }
    auto impl = std::make_unique<Impl>();
    impl->main.window = window;
    impl->main.setup.title = setup.title;
    if (!impl->start_toolkit(impl->main)) {
        glfwDestroyWindow(window);
        impl->main.window = nullptr;
        return fail("The window's OpenGL 3.3 renderer could not start.");
    }
    impl->set_min_size(impl->main, setup.min_size);
    Impl* state = impl.get();
    FontService::process().set_texture_callback([state] { state->font_stale = true; });
    return std::unique_ptr<Host>(new Host(std::move(impl)));
}

Host::Host(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Host::~Host() = default;

Ctx& Host::ctx() {
    return *impl_->main.ctx;
}

GlTextures& Host::textures() {
    return *impl_->textures;
}

void Host::run(const Frame& frame) {
    do
        wait();
    while (pass(frame));
}

void Host::poll() {
    glfwPollEvents();
}

void Host::wait() {
    const Impl& s = *impl_;
    const double now = glfwGetTime();
    std::optional<double> deadline;
    const auto consider = [&](const NativeWindow& w) {
        std::optional<double> at;
        if (w.drawn_at < 0.0)
            at = now;
        else if (const auto after = w.ctx->repaint_after())
            at = w.drawn_at + *after;
        if (w.drag)
            at = std::min(at.value_or(now + drag_step), now + drag_step);
        if (at && (!deadline || *at < *deadline))
            deadline = at;
    };
    consider(s.main);
    for (const auto& w : s.popouts)
        consider(*w);
    if (!deadline)
        glfwWaitEvents();
    else if (*deadline <= now)
        glfwPollEvents();
    else
        glfwWaitEventsTimeout(*deadline - now);
}

bool Host::pass(const Frame& frame) {
    Impl& s = *impl_;
    s.textures->begin_pass();
    follow_drag(s.main);
    for (const auto& w : s.popouts) {
        follow_drag(*w);
        w->shown = false;
    }
    s.shown.clear();
    make_current(s.main);
    // Fonts are baked between frames only, at the main window's density.
    apply_density(s.main);
    FontService& fonts = FontService::process();
    fonts.before_frame(s.main.ctx->pixels_per_point());
    if (s.font_stale || fonts.atlas()->TexID != texture_handle(s.font_texture))
        s.upload_fonts();
    const bool open = s.frame(s.main, frame);
    s.close_unshown();
    return open;
}

void Host::set_fixed_step(std::optional<double> seconds) {
    impl_->fixed_step = seconds;
}

void Host::set_keep_pixels(bool keep) {
    impl_->keep_pixels = keep;
}

namespace {

const NativeWindow* window_of(const Host::Impl& s, std::string_view id) {
    if (id.empty())
        return &s.main;
    for (const auto& w : s.popouts)
        if (w->id == id)
            return w.get();
    return nullptr;
}

} // namespace

const RgbaImage* Host::pixels(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr && w->pixels.width > 0 ? &w->pixels : nullptr;
}

std::string Host::title(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr ? w->setup.title : std::string();
}

GLFWwindow* Host::native_window(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr ? w->window : nullptr;
}

Ctx* Host::window_ctx(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr ? w->ctx.get() : nullptr;
}

std::vector<std::string> Host::viewport_ids() const {
    std::vector<std::string> ids;
    for (const auto& w : impl_->popouts)
        ids.push_back(w->id);
    return ids;
}

std::uint64_t Host::rendered_frames(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr ? w->rendered : 0;
}

std::uint64_t Host::rendered_in_part(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr ? w->rendered_in_part : 0;
}

std::uint64_t Host::presented_in_part(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr ? w->presented_in_part : 0;
}

bool Host::capture_excluded(std::string_view viewport_id) const {
    const NativeWindow* w = window_of(*impl_, viewport_id);
    return w != nullptr && w->capture_excluded;
}

} // namespace zevo::ui
