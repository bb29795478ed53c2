/*
 * Turns a ShotTree into one pretty-printed JSON document, with the frame number first and then the
 * arrays windows, nodes and events. tree_json opens the outer object and hands each element to the
 * helper for its kind, which writes one object into the shared writer. The helpers keep no state,
 * so the text depends only on the tree and on the order of the calls. Absent optionals are written
 * as null under their key, so every object of a kind has the same keys.
 */
#include "tools/zevo-ui-shot/shot_tree.hpp"

#include "zevo-base/json/writer.hpp"

#include <cmath>

namespace zevo::ui_shot {

namespace {

// Whole numbers as integers; others as the shortest text that reads back as
// the same value: points are floats, whose digits as doubles would be noise.
void number(json::Writer& w, double v, bool single) {
    // JSON has no form for infinity or NaN, so they become null and never reach the cast below.
    // The size bound keeps that cast within int64 range. For example, 12.0 is written as 12, while
    // 0.1 held in a float goes out through f32 as 0.1 and not as 0.10000000149011612.
    if (!std::isfinite(v))
        w.null();
    else if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        w.i64(static_cast<std::int64_t>(v));
    else if (single)
        w.f32(static_cast<float>(v));
    else
        w.f64(v);
}

void optional_text(json::Writer& w, const std::optional<std::string>& text) {
    if (text)
        w.string(*text);
    else
        w.null();
}

void optional_bool(json::Writer& w, std::optional<bool> v) {
    if (v)
        w.boolean(*v);
    else
        w.null();
}

// Numbers held here are real doubles, so they go out with single off and keep their full
// precision. A variant holding neither a number nor a string gives null.
void value(json::Writer& w, const ShotValue& v) {
    if (const double* d = std::get_if<double>(&v))
        number(w, *d, false);
    else if (const std::string* s = std::get_if<std::string>(&v))
        w.string(*s);
    else
        w.null();
}

void rect(json::Writer& w, const ShotRect& r) {
    w.begin_object();
    w.key("x");
    number(w, r.x, true);
    w.key("y");
    number(w, r.y, true);
    w.key("w");
    number(w, r.w, true);
    w.key("h");
    number(w, r.h, true);
    w.end_object();
}

void window(json::Writer& w, const ShotWindow& win) {
    w.begin_object();
    w.key("id");
    w.string(win.id);
    w.key("title");
    w.string(win.title);
    w.key("x");
    number(w, win.x, true);
    w.key("y");
    number(w, win.y, true);
    w.key("w");
    number(w, win.w, true);
    w.key("h");
    number(w, win.h, true);
    w.key("ppp");
    number(w, win.ppp, true);
    w.key("focused");
    w.boolean(win.focused);
    w.end_object();
}

void node(json::Writer& w, const ShotNode& n) {
    w.begin_object();
    w.key("window");
    w.string(n.window);
    w.key("id");
    optional_text(w, n.id);
    w.key("role");
    w.string(n.role);
    w.key("label");
    w.string(n.label);
    w.key("value");
    value(w, n.value);
    w.key("enabled");
    w.boolean(n.enabled);
    w.key("focused");
    w.boolean(n.focused);
    w.key("selected");
    optional_bool(w, n.selected);
    w.key("checked");
    optional_bool(w, n.checked);
    w.key("rect");
    rect(w, n.rect);
    w.end_object();
}

void event(json::Writer& w, const ShotEvent& e) {
    w.begin_object();
    w.key("frame");
    w.u64(e.frame);
    w.key("window");
    w.string(e.window);
    w.key("kind");
    w.string(e.kind);
    w.key("id");
    optional_text(w, e.id);
    w.key("role");
    w.string(e.role);
    w.key("label");
    w.string(e.label);
    w.key("value");
    value(w, e.value);
    w.key("enabled");
    w.boolean(e.enabled);
    w.key("selected");
    optional_bool(w, e.selected);
    w.key("checked");
    optional_bool(w, e.checked);
    w.end_object();
}

} // namespace

std::string tree_json(const ShotTree& tree) {
    json::Writer w(json::Layout::Pretty);
    w.begin_object();
    w.key("frame");
    w.u64(tree.frame);
    w.key("windows");
    w.begin_array();
    for (const ShotWindow& win : tree.windows)
        window(w, win);
    w.end_array();
    w.key("nodes");
    w.begin_array();
    for (const ShotNode& n : tree.nodes)
        node(w, n);
    w.end_array();
    w.key("events");
    w.begin_array();
    for (const ShotEvent& e : tree.events)
        event(w, e);
    w.end_array();
    w.end_object();
    // The text is taken only after the outer object is closed; the added newline ends its last
    // line.
    std::string text = w.take();
    text.push_back('\n');
    return text;
}

} // namespace zevo::ui_shot
