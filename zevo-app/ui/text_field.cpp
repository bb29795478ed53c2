#include "zevo-app/ui/text_field.hpp"

#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/field_typing.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-base/utf8_append.hpp"
#include "zevo-core/utf8.hpp"

#include <algorithm>
#include <cstdint>

namespace zevo::ui {

namespace {

// The toolkit's editor holds 16-bit characters: code points above U+FFFF
// stand in as U+E000 + their place in a table kept beside the field while
// it is edited.
constexpr char32_t placeholder_base = 0xE000;
constexpr char32_t placeholder_last = 0xF8FF;

std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        if (auto d = utf8::decode_at(text, i)) {
            out += d->c;
            i += d->size;
        } else {
            out += U'\uFFFD';
            ++i;
        }
    }
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text)
        utf8::append(out, c);
    return out;
}

// The stand-in of a wide code point, entered in the table if new; none
// once the table is full.
std::optional<char16_t> stand_in(char32_t c, std::u32string& wide) {
    auto found = std::find(wide.begin(), wide.end(), c);
    if (found == wide.end() && wide.size() <= placeholder_last - placeholder_base)
        found = wide.insert(wide.end(), c);
    if (found == wide.end())
        return std::nullopt;
    return static_cast<char16_t>(placeholder_base + static_cast<char32_t>(found - wide.begin()));
}

// The text as the editor holds it, with the table of the wide code points.
std::string to_editor(std::string_view text, std::u32string& wide) {
    std::u32string out;
    for (char32_t c : decode(text))
        out += c > 0xFFFF ? stand_in(c, wide).value_or(u'\uFFFD') : c;
    return encode(out);
}

std::string from_editor(std::string_view text, const std::u32string& wide) {
    std::u32string out;
    for (char32_t c : decode(text)) {
        const std::size_t k = c - placeholder_base;
        out += c >= placeholder_base && k < wide.size() ? wide[k] : c;
    }
    return encode(out);
}

} // namespace

FieldOutput text_field(Ui& ui, Id id, std::string& text, const FieldSetup& setup) {
    Ctx& ctx = ui.ctx();
    const float width = setup.width.value_or(ui.available_size().x);
    const float line = setup.font ? setup.font->size : 14.0f;
    const int rows = std::max(1, setup.rows);
    const float height = line * static_cast<float>(rows) + setup.margins.y * 2.0f;
    const Rect rect = ui.allocate_space({width, height});

    FieldOutput out;
    out.response = ui.interact(rect, id, Sense::focusable_noninteractive());
    Response& r = out.response;
    // The editor draws itself: inside an invisible scope it must not run,
    // or the field would show where nothing should.
    if (!ui.is_visible())
        return out;
    const bool enabled = ui.is_enabled();
    // The press that lands on the field is its own: it gives the field the
    // keys and its editor places the cursor, whatever lies beneath.
    if (enabled && r.contains_pointer)
        ctx.take_press(id);

    Memory& memory = ctx.memory();
    const Id wide_id = id.with("wide");
    std::u32string wide = decode(memory.get<std::string>(wide_id).value_or(""));
    std::string editing = to_editor(text, wide);

    bridge::TextEditSetup edit;
    edit.rect = rect;
    edit.clip = ui.clip_rect();
    edit.id = id.value();
    edit.hint = setup.hint;
    edit.password = setup.password;
    edit.rows = rows;
    edit.padding = setup.margins;
    edit.frameless = setup.frameless;
    edit.enabled = enabled;
    edit.focus_now = enabled && r.has_focus;
    edit.font_family = setup.font ? setup.font->family : "";
    edit.font_size = line;
    // What was typed goes in in the order it was pressed: the keys before a
    // press in the field ahead of the editor (which then takes the press),
    // those after it, and all of them once it starts editing, after.
    TypingSetup typing;
    typing.editor = bridge::editor_id(id.value());
    typing.area = rect.intersect(ui.clip_rect());
    typing.multiline = rows > 1;
    typing.password = setup.password;
    typing.narrow = [&wide](char32_t c) { return stand_in(c, wide); };
    const std::optional<std::size_t> split = typing_split(ctx.input(), typing.area);
    // Only the field our focus is on types: the one it left may still be
    // editing until it sees that.
    const bool was_editing = enabled && r.has_focus && bridge::editing(typing.editor);
    bool stopped = false;
    if (was_editing)
        stopped = type_into_editor(ctx, typing, 0, split.value_or(SIZE_MAX));
    bridge::TextEditResult result = bridge::text_edit(edit, editing);
    if (result.active && (r.has_focus || result.activated) && !stopped && (!was_editing || split)) {
        type_into_editor(ctx, typing, split.value_or(0), SIZE_MAX);
        std::string typed = bridge::editor_text(typing.editor);
        if (typed != editing) {
            editing = std::move(typed);
            result.changed = true;
        }
    }
    memory.insert(wide_id, encode(wide));

    if (result.activated && ctx.focused() != id)
        ctx.request_focus(id);
    if (result.changed) {
        text = from_editor(editing, wide);
        out.changed = true;
        r.mark_changed();
    }
    // The editor draws with the toolkit's own text code: characters typed
    // or pasted that no layout met yet are baked for the next frame.
    if (!setup.password)
        FontService::process().meet(text.empty() ? setup.hint : text, edit.font_family, line);
    if (result.cursor) {
        memory.insert(id.with("cursor"), static_cast<std::int64_t>(result.cursor->first));
        memory.insert(id.with("anchor"), static_cast<std::int64_t>(result.cursor->second));
    }

    // The edit that ran in this frame, also one the editor ended itself
    // (Enter on one line).
    if (result.active || result.deactivated) {
        InputState& input = ctx.input();
        if (input.key_pressed(Key::Escape)) {
            if (setup.escape == FieldEscape::Take)
                input.consume_key(Key::Escape, input.modifiers(), false);
            out.end = out.escaped = true;
        } else if (const Modifiers enter{.ctrl = rows > 1};
                   input.consume_key(Key::Enter, enter, false) ||
                   input.consume_key(Key::KeypadEnter, enter, false)) {
            // Enter ends one line; several end on Ctrl+Enter, Enter being a
            // line break there.
            out.end = true;
        } else if (result.deactivated || (!r.has_focus && !result.activated)) {
            // Our focus moved on (Tab, or a press elsewhere), or the editor let go.
            out.end = true;
        }
        if (out.end) {
            bridge::end_text_edit(result.item);
            // Ended, the field gives up our focus too, or it would take the
            // keys again at once.
            if (ctx.focused() == id)
                ctx.clear_focus();
        }
    }

    // While it edits, a field that takes Escape is first in line for the
    // next press.
    if (setup.escape == FieldEscape::Take && !out.end && (r.has_focus || result.active))
        offer_escape(ctx, {EscapeTaker::Field, id});

    r.widget_info([&] {
        // A field with no name of its own answers to its hint.
        WidgetInfo info = WidgetInfo::labeled(WidgetRole::TextField, enabled,
                                              setup.label.empty() ? setup.hint : setup.label);
        if (!setup.password)
            info.value = text;
        return info;
    });
    return out;
}

std::optional<CursorRange> field_cursor(Ui& ui, Id id) {
    const Memory& memory = ui.ctx().memory();
    const auto cursor = memory.get<std::int64_t>(id.with("cursor"));
    const auto anchor = memory.get<std::int64_t>(id.with("anchor"));
    if (!cursor || !anchor)
        return std::nullopt;
    return CursorRange{*cursor, *anchor};
}

} // namespace zevo::ui
