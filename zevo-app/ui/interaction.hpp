// What a widget senses and what it learns back in the frame it is drawn:
// hover, presses, clicks and drags on its rectangle, and the description it
// gives of itself for the accessibility tree.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zevo::ui {

class Ctx;

// Every item senses hovering; these add presses and keyboard focus.
struct Sense {
    bool click = false;
    bool drag = false;
    bool focusable = false;

    static constexpr Sense hover() { return {}; }
    static constexpr Sense click_only() { return {true, false, true}; }
    static constexpr Sense drag_only() { return {false, true, true}; }
    static constexpr Sense click_and_drag() { return {true, true, true}; }
    static constexpr Sense focusable_noninteractive() { return {false, false, true}; }
    constexpr Sense operator|(Sense o) const {
        return {click || o.click, drag || o.drag, focusable || o.focusable};
    }
    constexpr bool interactive() const { return click || drag; }
    constexpr bool operator==(const Sense&) const = default;
};

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

enum class WidgetRole {
    Button,
    CheckBox,
    RadioButton,
    Slider,
    ComboBox,
    Selectable,
    TextField,
    Link,
    Label,
    Text,
    MenuItem,
    ColorPicker,
    Other
};

// "button", "check-box", "radio-button", "slider", "combo-box",
// "selectable", "text-field", "link", "label", "text", "menu-item",
// "color-picker", "other".
std::string_view role_name(WidgetRole role);

struct WidgetInfo {
    WidgetRole role = WidgetRole::Other;
    std::string label;
    // The value as shown (a text field's text; none for a hidden one).
    std::optional<std::string> value;
    bool enabled = true;
    std::optional<bool> selected;
    std::optional<bool> checked;
    // The value of a slider or a dragged number.
    std::optional<double> number;

    static WidgetInfo labeled(WidgetRole role, bool enabled, std::string label) {
        WidgetInfo info;
        info.role = role;
        info.enabled = enabled;
        info.label = std::move(label);
        return info;
    }
    static WidgetInfo selected_labeled(WidgetRole role, bool enabled, bool selected, std::string label) {
        WidgetInfo info = labeled(role, enabled, std::move(label));
        info.selected = selected;
        return info;
    }
    bool operator==(const WidgetInfo&) const = default;
};

// What a widget did in a frame that is reported with its description.
enum class WidgetEvent { Click, DoubleClick, TripleClick, Focus, Change };

struct Response {
    Ctx* ctx = nullptr;
    Id id;
    Rect rect;
    Sense sense;
    bool enabled = true;

    // The pointer is over the item and no other item holds the press. A
    // disabled item is hovered, but never clicked, dragged or focused.
    bool hovered = false;
    // The pointer is over the item in its window, also while another item
    // holds the press (a drop target under a dragged payload).
    bool contains_pointer = false;
    // A press that began on the item is held.
    bool pressed = false;
    // A press and release over the item without a drag, per button.
    bool clicked = false;
    bool secondary_clicked = false;
    bool middle_clicked = false;
    // The click was the second or third of a quick series.
    bool double_clicked = false;
    bool triple_clicked = false;
    // A drag begins once the pointer travels more than 6 points while held
    // (at once for an item that senses only drags).
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    // Pointer travel in this frame while dragged.
    Vec2 drag_delta;
    bool has_focus = false;
    // The focus came to the item in this frame.
    bool gained_focus = false;
    // The widget changed its value in this frame.
    bool changed = false;

    // The pointer while over the item.
    std::optional<Vec2> hover_pos;
    // The pointer while the item holds the press (also outside it) and in
    // the frame of the release.
    std::optional<Vec2> interact_pos;
    // Where the held press began.
    std::optional<Vec2> press_origin;

    bool clicked_by(PointerButton button) const;
    void mark_changed() { changed = true; }

    // The event the widget makes in this frame, the first of a click (a
    // click of a quick series counts as the double or triple click it
    // makes), a focus gain and a change.
    std::optional<WidgetEvent> event() const;

    // Describes the widget: reports the frame's event with the description
    // and fills the widget's node of the accessibility tree. `describe`
    // runs only for an event or while the context collects the tree.
    template <class Describe>
        requires std::invocable<Describe>
    void widget_info(Describe&& describe) const {
        if (wants_description())
            record(std::forward<Describe>(describe)());
    }
    void widget_info(WidgetInfo info) const {
        if (wants_description())
            record(std::move(info));
    }

    // Both items' states together (the first one's id and context).
    Response union_with(const Response& other) const;

private:
    bool wants_description() const;
    void record(WidgetInfo info) const;
};

} // namespace zevo::ui
