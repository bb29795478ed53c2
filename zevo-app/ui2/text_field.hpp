// The one-line text field of the whole program: the layer's field with a
// hint while empty, the text it had when focus arrived put back on Escape,
// and an end to editing on Enter. Escape is taken by the field that it
// ends, so no window beneath also acts on it. A field never checks its text;
// what an empty or malformed text means is the caller's business.
//
// Each caller names one of the setups below (hint, width, margins, hidden
// input) and repeats no numbers; a setup may ask for the roomy style (the
// room's width, margins 10 and 8) inside the floating property inspector
// and the compact settings and Remote Control panels.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-core/config/streaming.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// How the edit ended in this frame.
enum class TextFieldEnd : std::uint8_t { None = 0, Enter = 1, Escape = 2 };

// Between the frame and the text: left and right alike, top and bottom alike.
struct FieldMargins {
    float horizontal = 4;
    float vertical = 2;
    bool operator==(const FieldMargins&) const = default;
};

// A field's width: the style's default text-field width, the room's
// width, or a number of points (never below 0).
struct FieldWidth {
    enum class Kind : std::uint8_t { Default, Available, Points };
    Kind kind = Kind::Default;
    float points = 0;

    static constexpr FieldWidth available() { return {Kind::Available, 0}; }
    static constexpr FieldWidth of(float points) { return {Kind::Points, points < 0 ? 0 : points}; }
    bool operator==(const FieldWidth&) const = default;
};

// The margins and width of plain fields, and of the roomy style.
inline constexpr FieldMargins plain_field_margins{4, 2};
inline constexpr FieldMargins roomy_field_margins{10, 8};

struct TextFieldSetup {
    // Shown greyed while the text is empty; never part of the text.
    std::string hint{};
    // Under either marker, first the roomy style (over the plain one).
    bool roomy_when_marked = false;
    // Fixed by the setup, over the roomy values when both apply.
    std::optional<FieldWidth> width{};
    std::optional<FieldMargins> margins{};
    // Masked characters, and no text in the accessibility tree.
    bool hidden = false;
    // Escape ends the edit and is left to the window around the field,
    // which closes on it (else the field would take the press).
    bool pass_escape = false;
};

// The width and margins a setup comes to, with or without a marker set.
struct FieldLook {
    FieldWidth width{};
    FieldMargins margins{};
    bool operator==(const FieldLook&) const = default;
};
FieldLook field_look(const TextFieldSetup& setup, bool marked);

struct HintedFieldOutput {
    ui::Response response{};
    // Typed in this frame, or put back by Escape to a different text.
    bool changed = false;
    TextFieldEnd end = TextFieldEnd::None;
    // The edit ended in this frame, for whatever reason (Enter, Escape, Tab,
    // a press elsewhere): the field has just lost the focus.
    bool ended = false;
    // In the frame the edit ends: the text the field held when it gained
    // the focus (for a caller whose change counts only at the end).
    std::optional<std::string> text_at_focus{};
};

namespace detail {
HintedFieldOutput hinted_text_field(ui::Ui& ui, ui::Id id, std::string& text, const TextFieldSetup& setup);
ui::Id id_of_field(const ui::Ui& ui);
} // namespace detail

// The field under the Ui's id with `salt` (a text, or a text with what
// tells repeated elements apart): two fields with one salt in one Ui share
// one identity and one remembered text.
template <class Salt>
HintedFieldOutput hinted_text_field(ui::Ui& ui, const Salt& salt, std::string& text,
                                    const TextFieldSetup& setup) {
    return detail::hinted_text_field(ui, detail::id_of_field(ui).with(salt), text, setup);
}

// The setups of the program's fields, each named after the salt its caller
// gives the field. Hints are in English except the two that are shown
// translated (the stream key's and the new set name's).
namespace field_setup {
// Property inspector fields: the room's width, margins 8 and 5.
TextFieldSetup palette_format();
TextFieldSetup palette_lt_line();
TextFieldSetup palette_cap_text();
TextFieldSetup palette_web_url();
TextFieldSetup palette_src_url();
// The drawing-page editor gives the hint.
TextFieldSetup annotate_name(std::string hint);
TextFieldSetup source_url();
// The streaming window: the hint follows the destination's service; the
// key is masked unless the user asked to see the keys.
TextFieldSetup stream_url(StreamKind kind);
TextFieldSetup stream_key(bool show_keys);
// The caller works the width out.
TextFieldSetup place_search(float width);
TextFieldSetup caption();
// The scene sets window: the rename field as wide as given, passing Escape
// to the window, and the new-name field 160 points narrower than the
// caller's width.
TextFieldSetup set_rename(float width);
TextFieldSetup set_new_name(float caller_width);
// Passes Escape to the rename window.
TextFieldSetup scene_rename(float width);
TextFieldSetup preset_name();
TextFieldSetup tpl_rename();
TextFieldSetup tour_device_name();
TextFieldSetup device_name();
TextFieldSetup scene_name();
TextFieldSetup lt_title();
TextFieldSetup lt_subtitle();
TextFieldSetup cue_text();
TextFieldSetup support_email();
} // namespace field_setup

} // namespace zevo::ui2_widgets
