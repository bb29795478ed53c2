/*
 * Drives the UI without real windows: queued input goes into a pass on an ImGui context, and the
 * widget tree, paint log, window requests and triangles of that pass are kept for inspection.
 * Harness runs the main pass; when its body shows a pop-out, the call comes back through Popouts,
 * which runs a HeadlessViewport nested inside the unfinished main frame. All these contexts share
 * one font atlas, so a nested run has to put back both the current context and the atlas lock.
 * Pushing input runs nothing by itself, while the click helpers run the passes they need.
 */
#include "zevo-app/ui/testing/harness.hpp"

#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/panel.hpp"

#include "zevo-core/log.hpp"

#include <imgui.h>

#include <algorithm>

namespace zevo::ui::testing {

namespace {

// One atlas for every harness of the test program, as the program has one
// for all its windows.
ImFontAtlas* process_atlas() {
    FontService& fonts = FontService::process();
    if (!fonts.installed())
        fonts.install(build_definitions(installed_fonts()));
    return fonts.atlas();
}

// A painted text repeats the label of the widget it sits on: the widget's
// node is the one meant, and a text's only when no widget has the label.
bool is_painted_text(const TreeNode& node) {
    return node.info && node.info->role == WidgetRole::Text;
}

// Each headless pop-out's stand-in handle, never 0 (no window).
std::uint64_t next_native_handle() {
    // Counts up for the life of the process, so a pop-out that is closed and shown again comes
    // back with a different handle.
    static std::uint64_t last = 0;
    return ++last;
}

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

theme::StraightColor unpack(ImU32 c) {
    // ImGui's own shift constants give the channel order, so this follows however ImU32 is packed;
    // the casts keep the low byte.
    return {
        static_cast<std::uint8_t>(c >> IM_COL32_R_SHIFT), static_cast<std::uint8_t>(c >> IM_COL32_G_SHIFT),
        static_cast<std::uint8_t>(c >> IM_COL32_B_SHIFT), static_cast<std::uint8_t>(c >> IM_COL32_A_SHIFT)};
}

// A context on the process's atlas as a window of the program has one.
ImGuiContext* make_context(Vec2 size) {
    // A pop-out's context is made in the middle of the main pass, so the context that was current
    // must be put back. Where there was none, the new one stays current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext(process_atlas());
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Without this ImGui would load and save window state in a file, and one run could influence
    // the next.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(size.x, size.y);
    // ImGui's mark for no mouse position, so nothing is hovered until a move is pushed.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    if (previous != nullptr)
        ImGui::SetCurrentContext(previous);
    return context;
}

// The node with that label among `nodes`, as Harness::find picks it.
const TreeNode* find_in(const std::vector<TreeNode>& nodes, std::string_view label,
                        std::optional<WidgetRole> role) {
    // Without a role, a matching text is only remembered while the search goes on, so a button
    // "Save" listed after its painted text "Save" still wins. With a role, the first match is
    // returned. The result points into `nodes` and lasts no longer than they do.
    const TreeNode* text = nullptr;
    for (const TreeNode& node : nodes)
        if (node.info && node.info->label == label && (!role || node.info->role == *role)) {
            if (role || !is_painted_text(node))
                return &node;
            text = text != nullptr ? text : &node;
        }
    return text;
}

} // namespace

// The harness's pop-outs: each pass runs the bodies it is shown, and closes
// the pop-outs it was not.
struct Harness::Popouts final : ViewportHost {
    Harness& harness;
    // Owns the pop-outs; one lives on from pass to pass for as long as it is shown.
    std::vector<std::unique_ptr<HeadlessViewport>> open;
    // Borrowed from `open`, in the order shown in this pass, without duplicates.
    std::vector<HeadlessViewport*> shown;
    double step = 1.0 / 60.0;

    explicit Popouts(Harness& owner) : harness(owner) {}

    HeadlessViewport* find(std::string_view id) const {
        for (const auto& viewport : open)
            if (viewport->id() == id)
                return viewport.get();
        return nullptr;
    }

    void show(Ctx&, std::string_view id, const ViewportSetup& setup, const ViewportBody& body) override {
        HeadlessViewport* viewport = find(id);
        if (viewport == nullptr) {
            // The new pop-out gets this object as its host, so its own body can show further
            // pop-outs, and it shares the harness's textures.
            open.push_back(std::make_unique<HeadlessViewport>(std::string(id), &harness.textures_, this,
                                                              harness.ctx_->native_pixels_per_point()));
            viewport = open.back().get();
        } else if (std::ranges::find(shown, viewport) != shown.end()) {
            log::write("ui",
                       "pop-out " + std::string(id) + " shown twice in one pass; the second is left out");
            return;
        }
        // Listed before it runs, so a body that shows its own pop-out again is turned away as a
        // duplicate. The pointer survives a nested show that grows `open`, because the vector
        // holds unique_ptrs.
        shown.push_back(viewport);
        viewport->run(setup, body, step);
    }

    void begin_pass(double pass_step) {
        step = pass_step;
        shown.clear();
    }

    // Keeps the shown ones, in the order they were shown.
    void end_pass() {
        std::vector<std::unique_ptr<HeadlessViewport>> kept;
        for (HeadlessViewport* viewport : shown) {
            // Always found: show() lists a pop-out once and takes it from `open`, so no slot is
            // moved from twice.
            const auto found = std::ranges::find(open, viewport, &std::unique_ptr<HeadlessViewport>::get);
            kept.push_back(std::move(*found));
        }
        // Whatever was not moved out is destroyed here with its context: with A, B and C open and
        // C, A shown, `open` becomes C, A and B goes.
        open = std::move(kept);
    }
};

HeadlessViewport::HeadlessViewport(std::string id, TextureService* textures, ViewportHost* host,
                                   float pixels_per_point)
    : id_(std::move(id)), handle_(next_native_handle()), context_(make_context(size_)) {
    ctx_ = std::make_unique<Ctx>(context_);
    ctx_->set_native_pixels_per_point(pixels_per_point);
    ctx_->set_collect_tree(true);
    ctx_->set_record_paint(true);
    ctx_->set_textures(textures);
    ctx_->viewport() = ViewportLink{host, id_};
    // Opened links and copied text are dropped in a pop-out; the main harness records its own in
    // opened_ and copied_.
    ctx_->set_url_opener([](std::string_view) {});
    ctx_->set_clipboard_writer([](std::string_view) {});
    ctx_->set_style(theme::style_for(theme::active(), false));
}

HeadlessViewport::~HeadlessViewport() {
    // Ctx was built on the ImGui context, so it goes first. The atlas outlives both, since a
    // context given a shared atlas does not own it.
    ctx_.reset();
    ImGui::DestroyContext(context_);
}

const std::vector<TreeNode>& HeadlessViewport::tree() const {
    return ctx_->tree();
}

const TreeNode* HeadlessViewport::find(std::string_view label, std::optional<WidgetRole> role) const {
    return find_in(tree(), label, role);
}

void HeadlessViewport::push(InputEvent event) {
    ctx_->push_event(std::move(event));
}

void HeadlessViewport::move_to(Vec2 pos) {
    pointer_ = pos;
    push(InputEvent::moved(pos));
}

void HeadlessViewport::press(PointerButton button) {
    // Reported at the position of the last move_to, so move first.
    push(InputEvent::button_event(button, true, pointer_));
}

void HeadlessViewport::release(PointerButton button) {
    push(InputEvent::button_event(button, false, pointer_));
}

void HeadlessViewport::tap(Key key, Modifiers modifiers) {
    push(InputEvent::key_event(key, modifiers, true));
    push(InputEvent::key_event(key, modifiers, false));
    if (modifiers.any())
        push(InputEvent::key_event(Key::Unknown, {}, false));
}

void HeadlessViewport::type(std::string text) {
    push(InputEvent::typed(std::move(text)));
}

void HeadlessViewport::run(const ViewportSetup& setup, const ViewportBody& body, double step) {
    setup_ = setup;
    if (const auto size = first_size_to_apply(last_first_size_, setup))
        size_ = *size;
    // Inside the main frame: its context and its atlas lock come back after.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImFontAtlas* atlas = process_atlas();
    // ImGui locks the atlas when a frame starts and unlocks it when one ends, so the nested end
    // would leave the main frame running on an unlocked atlas.
    const bool locked = atlas->Locked;
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().FontGlobalScale = 1.0f / FontService::process().pixels_per_point();
    // Read, changed and written back, so the fields not set here keep their values.
    WindowState state = ctx_->window().state();
    state.close_requested = close_requested_;
    state.inner_size = size_;
    state.native_handle = handle_;
    ctx_->window().set_state(state);

    ctx_->begin_frame({size_, step});
    body(*ctx_, close_requested_);
    ctx_->end_frame();
    ImGui::Render();

    requests_ = ctx_->window().take_requests();
    // A close request is passed to the body in each run until the body cancels it. The pop-out
    // itself goes away when a main pass no longer shows it.
    if (requests_.cancel_close)
        close_requested_ = false;
    // Applied after the frame, so a requested size is first seen by the next run.
    if (requests_.inner_size)
        size_ = *requests_.inner_size;
    if (const PaintLog* log = ctx_->paint_log())
        paint_ = *log;
    ImGui::SetCurrentContext(previous);
    atlas->Locked = locked;
}

TextureId FakeTextures::upload(const std::string& name, int width, int height,
                               std::span<const std::uint8_t> rgba, TextureFilter filter) {
    // Counts every upload, including those that replace an entry: sending one name twice leaves
    // one entry and a count of 2.
    ++uploads_[name];
    for (auto& [id, entry] : entries_)
        if (entry.name == name) {
            // The id stays the same, so ids already handed out now refer to the new image. A hash
            // stands in for the pixels.
            entry = {name, width, height, fnv1a(rgba), filter};
            return TextureId{id};
        }
    const std::uint64_t id = next_++;
    entries_[id] = {name, width, height, fnv1a(rgba), filter};
    return TextureId{id};
}

std::optional<TextureInfo> FakeTextures::info(TextureId id) const {
    auto found = entries_.find(id.value);
    if (found == entries_.end())
        return std::nullopt;
    return TextureInfo{found->second.name, found->second.width, found->second.height};
}

void FakeTextures::release(TextureId id) {
    // The upload count is kept, and ids are not reused: uploading the name again makes a new id.
    entries_.erase(id.value);
}

const FakeTextures::Entry* FakeTextures::find(std::string_view name) const {
    for (const auto& [id, entry] : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::size_t FakeTextures::uploads(std::string_view name) const {
    const auto found = uploads_.find(name);
    return found != uploads_.end() ? found->second : 0;
}

bool DrawData::has_color(theme::StraightColor c) const {
    for (const DrawVertex& v : vertices)
        if (v.color == c)
            return true;
    return false;
}

std::optional<std::size_t> DrawData::first_drawn(theme::StraightColor c) const {
    // Walks the indices, which are in paint order, so comparing the results for two colours tells
    // which was painted first. The result is a place in the index list, not a vertex number.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (vertices[indices[i]].color == c)
            return i;
    return std::nullopt;
}

std::vector<Vec2> DrawData::positions_of(theme::StraightColor c) const {
    std::vector<Vec2> found;
    for (const DrawVertex& v : vertices)
        if (v.color == c)
            found.push_back(v.pos);
    return found;
}

Harness::Harness(Vec2 size, float pixels_per_point)
    : context_(make_context(size)), popouts_(std::make_unique<Popouts>(*this)) {
    // The pop-outs were made before ctx_ exists; they hold a reference to the harness and read
    // ctx_ only when one opens.
    window_.inner_size = size;
    window_.native_pixels_per_point = pixels_per_point;
    // make_context may have put an earlier context back, so this one is selected explicitly.
    ImGui::SetCurrentContext(context_);
    ctx_ = std::make_unique<Ctx>(context_);
    ctx_->set_native_pixels_per_point(pixels_per_point);
    ctx_->set_collect_tree(true);
    ctx_->set_record_paint(true);
    ctx_->set_textures(&textures_);
    ctx_->set_url_opener([this](std::string_view url) { opened_.emplace_back(url); });
    ctx_->set_clipboard_writer([this](std::string_view text) { copied_.emplace_back(text); });
    ctx_->set_style(theme::style_for(theme::active(), false));
    ctx_->viewport().host = popouts_.get();
}

Harness::~Harness() {
    // The pop-outs go first, because their contexts point at this harness's textures and at the
    // host being destroyed.
    popouts_.reset();
    ctx_.reset();
    ImGui::DestroyContext(context_);
}

void Harness::frame(const Body& body) {
    last_body_ = body;
    frame();
}

void Harness::frame() {
    // Repeating the last body is what lets the click helpers run several passes; before any body
    // was given, the panel is empty.
    const Body body = last_body_ ? last_body_ : [](Ui&) {};
    run([&](Ctx& ctx) { central_panel(ctx, "harness", {}, body); });
}

void Harness::pass(const std::function<void(Ctx&)>& frame) {
    // Draws without the central panel and does not become the remembered body, so a later frame()
    // still repeats the earlier one.
    run(frame);
}

void Harness::run(const std::function<void(Ctx&)>& frame) {
    ImGui::SetCurrentContext(context_);
    // Between frames, as the program's loop does: glyphs, sizes and the
    // density met in the last frame are baked now.
    FontService::process().before_frame(ctx_->pixels_per_point());
    ctx_->window().set_state(window_);
    ctx_->begin_frame({window_.inner_size, step_});
    popouts_->begin_pass(step_);
    // A step set by advance() lasts one pass. The pop-outs run later, inside the frame, and use
    // the copy begin_pass took.
    step_ = 1.0 / 60.0;
    frame(*ctx_);
    ctx_->end_frame();
    ImGui::Render();
    requests_ = ctx_->window().take_requests();
    // Unshown pop-outs are destroyed only now, after the main frame that nested them has ended.
    popouts_->end_pass();

    if (const PaintLog* log = ctx_->paint_log())
        paint_ = *log;
    // Emptied, not made anew: the lists keep their memory from frame to
    // frame, as the renderer's buffers do.
    draw_data_.vertices.clear();
    draw_data_.indices.clear();
    draw_data_.commands.clear();
    // Belongs to ImGui and is reused by the next frame, hence the copy below. It is read from the
    // current context, which nested runs have put back.
    const ImDrawData* data = ImGui::GetDrawData();
    if (data != nullptr) {
        draw_data_.vertices.reserve(static_cast<std::size_t>(data->TotalVtxCount));
        draw_data_.indices.reserve(static_cast<std::size_t>(data->TotalIdxCount));
    }
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        // ImGui numbers indices from the start of each list. Adding the vertices already copied
        // makes them absolute: after a list of 100, index 3 of the next becomes 103.
        const std::size_t base = draw_data_.vertices.size();
        for (const ImDrawIdx index : list->IdxBuffer)
            draw_data_.indices.push_back(base + index);
        for (const ImDrawVert& v : list->VtxBuffer)
            draw_data_.vertices.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, unpack(v.col)});
        // Commands keep a count but no start, so one's first index is the sum of the counts before
        // it.
        for (const ImDrawCmd& cmd : list->CmdBuffer)
            draw_data_.commands.push_back(
                {{{cmd.ClipRect.x, cmd.ClipRect.y}, {cmd.ClipRect.z, cmd.ClipRect.w}},
                 TextureId{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(cmd.TextureId))},
                 cmd.ElemCount});
    }
}

void Harness::advance(double seconds) {
    step_ = seconds;
}

void Harness::push(InputEvent event) {
    ctx_->push_event(std::move(event));
}

void Harness::move_to(Vec2 pos) {
    pointer_ = pos;
    push(InputEvent::moved(pos));
}

void Harness::move_away() {
    // Leaves pointer_ as it was, so a later press is still reported at the last position moved to.
    push(InputEvent::gone());
}

void Harness::scroll(Vec2 lines) {
    push(InputEvent::wheel_event(lines));
}

void Harness::press(PointerButton button) {
    push(InputEvent::button_event(button, true, pointer_));
}

void Harness::release(PointerButton button) {
    push(InputEvent::button_event(button, false, pointer_));
}

void Harness::key(Key key, Modifiers modifiers, bool pressed, bool repeat) {
    push(InputEvent::key_event(key, modifiers, pressed, repeat));
}

void Harness::tap(Key key, Modifiers modifiers) {
    push(InputEvent::key_event(key, modifiers, true));
    push(InputEvent::key_event(key, modifiers, false));
    // The modifier keys go up too, as a window reports them: a key without
    // a name of ours.
    if (modifiers.any())
        push(InputEvent::key_event(Key::Unknown, {}, false));
}

void Harness::type(std::string text) {
    push(InputEvent::typed(std::move(text)));
}

void Harness::type_keys(std::string_view text) {
    for (InputEvent& e : typing_events(text))
        push(std::move(e));
}

void Harness::click_at(Vec2 pos, PointerButton button) {
    // Move, press and release get a pass each, so the widget is hovered before it is pressed. The
    // tree left behind is that of the release pass.
    move_to(pos);
    frame();
    press(button);
    frame();
    release(button);
    frame();
}

const std::vector<TreeNode>& Harness::tree() const {
    return ctx_->tree();
}

const std::vector<A11yEvent>& Harness::events() const {
    return ctx_->a11y_events();
}

const TreeNode* Harness::find(std::string_view label, std::optional<WidgetRole> role) const {
    // Searches the main window's tree; a widget in a pop-out is found through viewport(id).
    return find_in(tree(), label, role);
}

bool Harness::click(std::string_view label) {
    // Widgets are tried first, painted texts only if no widget matched. Each round covers the main
    // window and all pop-outs, and a second match gives up before any input is pushed: a button
    // "OK" beats its own text, but two "OK" buttons return false.
    for (const bool texts : {false, true}) {
        const TreeNode* node = nullptr;
        HeadlessViewport* in = nullptr;
        const auto look = [&](const std::vector<TreeNode>& nodes, HeadlessViewport* window) {
            for (const TreeNode& candidate : nodes)
                if (candidate.info && candidate.info->label == label && is_painted_text(candidate) == texts) {
                    if (node != nullptr)
                        return false;
                    node = &candidate;
                    in = window;
                }
            return true;
        };
        if (!look(tree(), nullptr))
            return false;
        for (HeadlessViewport* viewport : viewports())
            if (!look(viewport->tree(), viewport))
                return false;
        if (node == nullptr)
            continue;
        // Copied out because the passes below rebuild the tree `node` points into.
        const Vec2 at = node->rect.center();
        if (in == nullptr) {
            click_at(at);
            return true;
        }
        // The pop-out's frames run inside the main ones.
        in->move_to(at);
        frame();
        in->press();
        frame();
        in->release();
        frame();
        return true;
    }
    return false;
}

// The pointers are borrowed: a pop-out is destroyed at the end of the first pass that does not
// show it.
std::vector<HeadlessViewport*> Harness::viewports() const {
    std::vector<HeadlessViewport*> out;
    for (const auto& viewport : popouts_->open)
        out.push_back(viewport.get());
    return out;
}

HeadlessViewport* Harness::viewport(std::string_view id) const {
    return popouts_->find(id);
}

} // namespace zevo::ui::testing
