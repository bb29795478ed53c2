#include "zevo-app/ui/testing/harness.hpp"

#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/panel.hpp"

#include <imgui.h>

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

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

theme::StraightColor unpack(ImU32 c) {
    return {
        static_cast<std::uint8_t>(c >> IM_COL32_R_SHIFT), static_cast<std::uint8_t>(c >> IM_COL32_G_SHIFT),
        static_cast<std::uint8_t>(c >> IM_COL32_B_SHIFT), static_cast<std::uint8_t>(c >> IM_COL32_A_SHIFT)};
}

} // namespace

TextureId FakeTextures::upload(const std::string& name, int width, int height,
                               std::span<const std::uint8_t> rgba) {
    for (auto& [id, entry] : entries_)
        if (entry.name == name) {
            entry = {name, width, height, fnv1a(rgba)};
            return TextureId{id};
        }
    const std::uint64_t id = next_++;
    entries_[id] = {name, width, height, fnv1a(rgba)};
    return TextureId{id};
}

std::optional<TextureInfo> FakeTextures::info(TextureId id) const {
    auto found = entries_.find(id.value);
    if (found == entries_.end())
        return std::nullopt;
    return TextureInfo{found->second.name, found->second.width, found->second.height};
}

void FakeTextures::release(TextureId id) {
    entries_.erase(id.value);
}

const FakeTextures::Entry* FakeTextures::find(std::string_view name) const {
    for (const auto& [id, entry] : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool DrawData::has_color(theme::StraightColor c) const {
    for (const DrawVertex& v : vertices)
        if (v.color == c)
            return true;
    return false;
}

std::optional<std::size_t> DrawData::first_drawn(theme::StraightColor c) const {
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

Harness::Harness(Vec2 size, float pixels_per_point) : context_(nullptr), size_(size) {
    ImFontAtlas* atlas = process_atlas();
    context_ = ImGui::CreateContext(atlas);
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(size.x, size.y);
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ctx_ = std::make_unique<Ctx>(context_);
    ctx_->set_native_pixels_per_point(pixels_per_point);
    ctx_->set_collect_tree(true);
    ctx_->set_record_paint(true);
    ctx_->set_textures(&textures_);
    ctx_->set_url_opener([this](std::string_view url) { opened_.emplace_back(url); });
    ctx_->set_clipboard_writer([this](std::string_view text) { copied_.emplace_back(text); });
    ctx_->set_style(theme::style_for(theme::active(), false));
}

Harness::~Harness() {
    ctx_.reset();
    ImGui::DestroyContext(context_);
}

void Harness::frame(const Body& body) {
    last_body_ = body;
    frame();
}

void Harness::frame() {
    ImGui::SetCurrentContext(context_);
    // Between frames, as the program's loop does: glyphs, sizes and the
    // density met in the last frame are baked now.
    FontService::process().before_frame(ctx_->pixels_per_point());
    ctx_->begin_frame({size_, step_});
    step_ = 1.0 / 60.0;
    const Body body = last_body_ ? last_body_ : [](Ui&) {};
    central_panel(*ctx_, "harness", {}, body);
    ctx_->end_frame();
    ImGui::Render();

    if (const PaintLog* log = ctx_->paint_log())
        paint_ = *log;
    draw_data_ = {};
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        const std::size_t base = draw_data_.vertices.size();
        for (const ImDrawIdx index : list->IdxBuffer)
            draw_data_.indices.push_back(base + index);
        for (const ImDrawVert& v : list->VtxBuffer)
            draw_data_.vertices.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, unpack(v.col)});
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

void Harness::click_at(Vec2 pos, PointerButton button) {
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

const TreeNode* Harness::find(std::string_view label, std::optional<WidgetRole> role) const {
    const TreeNode* text = nullptr;
    for (const TreeNode& node : tree())
        if (node.info && node.info->label == label && (!role || node.info->role == *role)) {
            if (role || !is_painted_text(node))
                return &node;
            text = text != nullptr ? text : &node;
        }
    return text;
}

bool Harness::click(std::string_view label) {
    for (const bool texts : {false, true}) {
        const TreeNode* node = nullptr;
        for (const TreeNode& candidate : tree())
            if (candidate.info && candidate.info->label == label && is_painted_text(candidate) == texts) {
                if (node != nullptr)
                    return false;
                node = &candidate;
            }
        if (node != nullptr) {
            click_at(node->rect.center());
            return true;
        }
    }
    return false;
}

} // namespace zevo::ui::testing
