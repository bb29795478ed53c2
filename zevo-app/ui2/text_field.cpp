/*
 * Draws single-line text fields whose width and margins depend on the panel around them, and
 * reports how an edit ended. A setup from field_setup states a field's hint, size and Escape
 * behaviour; field_look resolves it against the panel markers, and hinted_text_field passes the
 * result to the ui layer's field. It keeps the text found at focus in the context's memory, so
 * that Escape can put it back and callers can compare. Enter is recognised by counting unconsumed
 * presses before and after the field is drawn, so that order matters.
 */
#include "zevo-app/ui2/text_field.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <algorithm>

namespace zevo::ui2_widgets {

namespace {

// Unconsumed presses of either Enter key in this frame.
std::size_t enter_presses(const ui::InputState& input) {
    return static_cast<std::size_t>(std::ranges::count_if(
        input.events(),
        [](const ui::InputEvent& e) {
            // Consumed presses are left out on purpose: when the field takes an Enter, the count
            // drops, for example from 1 to 0, and that drop is what hinted_text_field looks for.
            return e.kind == ui::InputEvent::Kind::Key && e.pressed && !e.consumed &&
                   (e.key == ui::Key::Enter || e.key == ui::Key::KeypadEnter);
        }));
}

float width_in(const ui::Ui& ui, FieldWidth width) {
    switch (width.kind) {
    case FieldWidth::Kind::Available:
        // Space that has run out can come back negative, so the width is held at zero.
        return std::max(0.0f, ui.available_size().x);
    case FieldWidth::Kind::Points:
        return width.points;
    case FieldWidth::Kind::Default:
        break;
    }
    return ui.style().text_edit_width;
}

constexpr FieldMargins inspector_margins{8, 5};
constexpr FieldMargins window_margins{10, 8};

TextFieldSetup inspector_field(std::string hint = {}) {
    return {.hint = std::move(hint), .width = FieldWidth::available(), .margins = inspector_margins};
}

// Without a width the panel decides both width and margins. With one, such as the 220 of
// preset_name, the width is fixed and only the margins follow the panel.
TextFieldSetup roomy_if(std::string hint = {}, std::optional<FieldWidth> width = std::nullopt) {
    return {.hint = std::move(hint), .roomy_when_marked = true, .width = width};
}

std::string web_address_hint() {
    return "https://\u2026";
}

} // namespace

// Later steps win: plain look, then the roomy one in a marked panel, then whatever the setup names
// itself. A place_search of width 240 stays 240 wide in either panel, but has roomy margins only
// in a marked one.
FieldLook field_look(const TextFieldSetup& setup, bool marked) {
    FieldLook look{.width = {}, .margins = plain_field_margins};
    if (setup.roomy_when_marked && marked)
        look = {.width = FieldWidth::available(), .margins = roomy_field_margins};
    if (setup.width)
        look.width = *setup.width;
    if (setup.margins)
        look.margins = *setup.margins;
    return look;
}

namespace detail {

ui::Id id_of_field(const ui::Ui& ui) {
    return ui.id();
}

HintedFieldOutput hinted_text_field(ui::Ui& ui, ui::Id id, std::string& text, const TextFieldSetup& setup) {
    // Either marker is enough to make the panel count as marked.
    const FieldLook look = field_look(setup, palette::FLOATING_PANEL || ui5::COMPACT_PANEL);
    ui::FieldSetup field{.hint = setup.hint,
                         .width = width_in(ui, look.width),
                         .margins = {look.margins.horizontal, look.margins.vertical},
                         .password = setup.hidden,
                         .escape = setup.pass_escape ? ui::FieldEscape::Pass : ui::FieldEscape::Take};
    ui::InputState& input = ui.ctx().input();
    // Has to be counted before the field is drawn, since drawing may consume the press.
    const std::size_t enters_before = enter_presses(input);
    const ui::FieldOutput out = ui::text_field(ui, id, text, field);

    HintedFieldOutput result{.response = out.response, .changed = out.changed, .ended = out.end};
    // The text as focus found it, kept in memory only (for a hidden field
    // too: it is never described or saved).
    ui::Memory& memory = ui.ctx().memory();
    // Derived from the field's own id, so each field remembers its own text.
    const ui::Id remembered = id.with("remembered");
    // Stored only when focus arrives. Storing it on every frame would overwrite the old text with
    // the edited one and leave Escape nothing to restore.
    if (out.response.gained_focus)
        memory.insert(remembered, text);
    if (out.escaped) {
        // The layer ended the edit and dropped the focus (taking the press
        // unless the field passes it on).
        if (const std::optional<std::string> before = memory.get<std::string>(remembered);
            before && *before != text) {
            // Only a differing text counts as a change: "Work" edited to "Works" goes back to
            // "Work" and reports one, while Escape on an untouched field reports none.
            text = *before;
            result.changed = true;
            result.response.mark_changed();
        }
        // Set even when there was nothing to put back, so the caller still learns of the Escape.
        result.end = TextFieldEnd::Escape;
    } else if (out.end && enter_presses(input) < enters_before) {
        // The edit ended and the field took an Enter. An edit that ends without taking one, as
        // when focus moves elsewhere, is still reported through ended, but not as Enter.
        result.end = TextFieldEnd::Enter;
    }
    if (result.ended || result.end != TextFieldEnd::None)
        result.text_at_focus = memory.get<std::string>(remembered);
    return result;
}

} // namespace detail

namespace field_setup {

TextFieldSetup palette_format() {
    return inspector_field();
}
TextFieldSetup palette_lt_line() {
    return inspector_field();
}
TextFieldSetup palette_cap_text() {
    return inspector_field();
}
TextFieldSetup palette_web_url() {
    return inspector_field(web_address_hint());
}
TextFieldSetup palette_src_url() {
    return inspector_field(web_address_hint());
}
TextFieldSetup annotate_name(std::string hint) {
    return inspector_field(std::move(hint));
}
TextFieldSetup source_url() {
    return roomy_if(web_address_hint(), FieldWidth::available());
}

TextFieldSetup stream_url(StreamKind kind) {
    // Only the hint depends on the kind of stream; width and margins are the same for all.
    std::string hint;
    switch (kind) {
    case StreamKind::Youtube:
        hint = config::youtube_ingest_url;
        break;
    case StreamKind::Linkedin:
        hint = "Paste the stream URL from your LinkedIn Live event";
        break;
    case StreamKind::Custom:
        hint = "rtmp://server/app";
        break;
    }
    return {.hint = std::move(hint), .width = FieldWidth::available(), .margins = window_margins};
}

TextFieldSetup stream_key(bool show_keys) {
    return {.hint = std::string(i18n::tr("Paste the stream key")),
            .width = FieldWidth::available(),
            .margins = window_margins,
            .hidden = !show_keys};
}

TextFieldSetup place_search(float width) {
    return roomy_if("Liverpool, Tokyo, 90210\u2026", FieldWidth::of(width));
}
TextFieldSetup caption() {
    return roomy_if("leave empty for none", FieldWidth::available());
}
TextFieldSetup set_rename(float width) {
    // It takes the focus back every frame, so it could never give up an
    // Escape of its own: the window cancels the rename on it.
    return {.width = FieldWidth::of(width), .margins = FieldMargins{10, 6}, .pass_escape = true};
}
TextFieldSetup set_new_name(float caller_width) {
    return {.hint = std::string(i18n::tr("Name, for example Work or Acme Ltd")),
            .width = FieldWidth::of(caller_width - 160),
            .margins = window_margins};
}
TextFieldSetup scene_rename(float width) {
    // The field still puts the old name back on Escape, but leaves the press for the code around
    // it.
    return {.width = FieldWidth::of(width), .margins = window_margins, .pass_escape = true};
}
TextFieldSetup preset_name() {
    return roomy_if({}, FieldWidth::of(220));
}
TextFieldSetup tpl_rename() {
    return roomy_if({}, FieldWidth::of(180));
}
TextFieldSetup tour_device_name() {
    // The tour closes on the same press that puts the old name back.
    TextFieldSetup setup = roomy_if({}, FieldWidth::available());
    // Names its margins outright, so the field is roomy even in a panel without a marker.
    setup.margins = roomy_field_margins;
    setup.pass_escape = true;
    return setup;
}
TextFieldSetup device_name() {
    // With neither width nor margins of its own, this field takes its whole look from the panel:
    // the style's default width normally, all the available width in a marked one.
    return roomy_if();
}
TextFieldSetup scene_name() {
    return roomy_if();
}
TextFieldSetup lt_title() {
    return roomy_if({}, FieldWidth::available());
}
TextFieldSetup lt_subtitle() {
    return roomy_if("optional", FieldWidth::available());
}
TextFieldSetup cue_text() {
    return roomy_if("Any Questions?", FieldWidth::available());
}
TextFieldSetup support_email() {
    // As wide and as roomy as the message field under it.
    return {.hint = "name@example.com", .width = FieldWidth::available(), .margins = window_margins};
}

} // namespace field_setup

} // namespace zevo::ui2_widgets
