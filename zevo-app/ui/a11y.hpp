// The accessibility registry: what widgets say of themselves, as tests and
// the picture tool read it. A widget hands `Response::widget_info` a
// callable that builds its description; the description is built when the
// widget makes an event in the frame (a click, a double or triple click, a
// focus gain or a change, the first of them) or while the context collects
// its tree, and never otherwise. There is no screen-reader bridge.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zevo::ui {

// "click", "double-click", "triple-click", "focus", "change".
std::string_view event_name(WidgetEvent kind);

// A value as it is written out: a number (sliders, dragged values), a text
// field's text, or nothing (also for a hidden field).
using A11yValue = std::variant<std::monostate, double, std::string>;
A11yValue value_of(const WidgetInfo& info);

// One event, with the description built in its frame.
struct A11yEvent {
    std::uint64_t frame = 0;
    std::string window;
    WidgetEvent kind = WidgetEvent::Click;
    // The widget's id path, if its id was made of texts only.
    std::optional<std::string> path;
    WidgetInfo info;
    A11yValue value;
};

// The texts an id was made of, joined with "/" ("settings/settings-close"),
// while some context collects its tree; none for ids with a number, a flag
// or a bare hash among their parts, and for ids made while no context
// collected.
std::optional<std::string> id_path(Id id);

// The events of a context. While the context collects its tree they are
// kept for the whole run, in order; otherwise only the last frame's are,
// so that a long session holds no history nobody reads.
class A11yEvents {
public:
    void begin_frame(bool keep_history);
    // At most one event per widget and frame: false when `id` had one.
    bool due(Id id) const;
    void add(A11yEvent event, Id id);
    const std::vector<A11yEvent>& all() const { return events_; }

private:
    std::vector<A11yEvent> events_;
    std::vector<Id> reported_; // this frame's
};

// Starts or stops remembering id paths for one more or one less context.
void keep_id_paths(bool keep);

// The name of the row a control sits in, and which of its controls take it.
struct RowName {
    std::string label;
    // Every control of the row names itself after the row (the property
    // panels' rows); else only those that have no name of their own, and
    // the sliders, which name themselves by their value.
    bool every = true;
};

// The name of a control in the row. A control with no name of its own, or
// the row's, and a slider (named by its value) take the row's name. Where
// the row names every control, a text field, drop-down or colour picker
// (the row's value) answers to the row alone, and any other control keeps
// its own text after the row's ("Align: Left"); elsewhere they keep theirs.
std::string row_control_label(const RowName& row, const WidgetInfo& info);

// Names the interactive or focusable items sensed while it lives by the row
// they sit in (a row's controls, by the row's caption), as
// `row_control_label` says: each keeps its role, value and states, in the
// tree and in its events. A scope that senses no interactive item names
// nothing; an inner scope names its own items and puts the outer name back
// when it ends.
class ControlName {
public:
    ControlName(Ctx& ctx, std::string label, bool every = true);
    ~ControlName();
    ControlName(const ControlName&) = delete;
    ControlName& operator=(const ControlName&) = delete;

private:
    Ctx& ctx_;
    std::optional<RowName> outer_;
};

} // namespace zevo::ui
