/*
 * Goes through a frame's paint calls and then its widget tree, and gathers each misfit as one line
 * of text. Texts are first held against their own clip and the window; what remains visible of
 * them is then compared pair by pair, and with the small filled circles. Controls get a similar
 * pass, in which the scroll view around them takes the place of the clip. Views tells a cut that
 * scrolling explains from one that is a fault.
 */
#include "tools/tests/fit_check.hpp"

#include <algorithm>
#include <optional>
#include <set>

namespace zevo::ui_shot_testing {

namespace {

// Half a pixel of rounding and a point of the glyphs' side bearings.
constexpr float slack = 1.0f;
// Less than this much in both directions is two boxes touching.
constexpr float overlap_least = 2.0f;
// Filled circles up to this radius are marks (progress dots, badges' dots).
constexpr float mark_radius = 6.0f;

// Each edge may stick out by `slack`: a box from 0 to 101 still fits one from 0 to 100, a box to
// 101.5 does not.
bool inside(const ui::Rect& inner, const ui::Rect& outer) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

// The shared part must be large both ways: a strip 50 wide and 2 high is no overlap, a patch of 3
// by 3 is.
bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    const ui::Rect both = a.intersect(b);
    return both.width() > overlap_least && both.height() > overlap_least;
}

bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

// Cuts at 80 bytes and turns line breaks into spaces, so that a fault stays on one line. Texts
// that agree in their first 80 bytes read the same in the result.
std::string in_quotes(std::string_view text) {
    std::string out(text.substr(0, 80));
    std::replace(out.begin(), out.end(), '\n', ' ');
    return "\"" + out + "\"";
}

// Answers questions about the frame's scroll areas. It keeps only a reference, so the list must
// outlive it.
class Views {
public:
    explicit Views(const std::vector<ui::ScrollView>& views) : views_(views) {}

    // Whether `clip` lies in a scroll area whose content runs past it that
    // way: what the clip cuts there is scrolled away.
    bool scrolls(const ui::Rect& clip, bool across) const {
        return std::any_of(views_.begin(), views_.end(), [&](const ui::ScrollView& v) {
            return (across ? v.across : v.down) && inside(clip, v.view);
        });
    }

    // The innermost scrolling view whose column (or row) holds `rect`.
    std::optional<ui::Rect> column_of(const ui::Rect& rect) const {
        std::optional<ui::Rect> best;
        // Only the sides across the scrolling direction are tested, so a control scrolled far
        // above or below its column still finds it. Among nested views the smallest area wins: 300
        // by 400 (120,000) is chosen over 800 by 600 (480,000).
        for (const ui::ScrollView& v : views_) {
            const bool in_column =
                v.down && rect.min.x >= v.view.min.x - slack && rect.max.x <= v.view.max.x + slack;
            const bool in_row =
                v.across && rect.min.y >= v.view.min.y - slack && rect.max.y <= v.view.max.y + slack;
            if ((in_column || in_row) &&
                (!best || v.view.width() * v.view.height() < best->width() * best->height()))
                best = v.view;
        }
        return best;
    }

private:
    const std::vector<ui::ScrollView>& views_;
};

bool is_control(const ui::TreeNode& node) {
    if (!node.info)
        return false;
    // There is no default case, so a compiler that checks switches over enums can point out a role
    // added later.
    switch (node.info->role) {
    case ui::WidgetRole::Button:
    case ui::WidgetRole::CheckBox:
    case ui::WidgetRole::RadioButton:
    case ui::WidgetRole::Slider:
    case ui::WidgetRole::ComboBox:
    case ui::WidgetRole::Selectable:
    case ui::WidgetRole::TextField:
    case ui::WidgetRole::Link:
    case ui::WidgetRole::MenuItem:
    case ui::WidgetRole::ColorPicker:
        return true;
    case ui::WidgetRole::Label:
    case ui::WidgetRole::Text:
    case ui::WidgetRole::Other:
        return false;
    }
    return false;
}

// Reads node.info without a test, so call it only for nodes that is_control accepted.
std::string control_name(const ui::TreeNode& node) {
    std::string name(ui::role_name(node.info->role));
    if (!node.info->label.empty())
        return name + " " + in_quotes(node.info->label);
    return name + " " + (node.path ? *node.path : std::string("(no id)"));
}

// A text reduced to what is visible of it after its clip and the window. `target` is only
// compared, to keep texts of different targets apart.
struct ShownText {
    std::string text;
    ui::Rect shown;
    const void* target;
};

} // namespace

std::vector<std::string> fit_faults(const ui::PaintLog& paint, const std::vector<ui::TreeNode>& tree,
                                    ui::Vec2 window_size) {
    const ui::Rect window = ui::Rect::from_min_size({0, 0}, window_size);
    const Views views(paint.scroll_views());
    // The set drops repeated lines and puts the result in alphabetical order, not in the order of
    // drawing.
    std::set<std::string> faults;

    std::vector<ShownText> texts;
    std::vector<const ui::PaintCall*> marks;
    for (const ui::PaintCall& call : paint.calls()) {
        if (call.kind == ui::PaintKind::Circle && call.circle_radius <= mark_radius && call.fill.a > 0)
            marks.push_back(&call);
        if (call.kind != ui::PaintKind::Text || blank(call.text) || !call.rect.is_positive())
            continue;
        const ui::Rect& r = call.rect;
        const ui::Rect& clip = call.clip;
        const ui::Rect shown = r.intersect(clip);
        const bool across = views.scrolls(clip, true);
        const bool down = views.scrolls(clip, false);
        // Nothing of this text is visible. That is a fault only if its clip scrolls in neither
        // direction and its box also leaves the window; in either case it takes no part in the
        // overlap checks.
        if (!shown.is_positive()) {
            if (!across && !down && !inside(r, window))
                faults.insert("outside the window: " + in_quotes(call.text));
            continue;
        }
        const bool cut_side = r.min.x < clip.min.x - slack || r.max.x > clip.max.x + slack;
        const bool cut_end = r.min.y < clip.min.y - slack || r.max.y > clip.max.y + slack;
        // Each direction needs its own excuse: in a list that scrolls only down, a text 120 wide
        // in a clip 100 wide is cut, while one halfway past the lower edge is not. A text reported
        // as cut is not also reported as running off the window.
        if ((cut_side && !across) || (cut_end && !down))
            faults.insert("cut: " + in_quotes(call.text));
        else if (!inside(shown, window))
            faults.insert("runs off the window: " + in_quotes(call.text));
        texts.push_back({call.text, shown.intersect(window), call.target});
    }

    // Equal texts drawn over each other are let through, as are texts with different targets.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].target == texts[j].target && texts[i].text != texts[j].text &&
                overlaps(texts[i].shown, texts[j].shown))
                faults.insert("overlaps: " + in_quotes(texts[i].text) + " and " + in_quotes(texts[j].text));
    // A circle counts as its bounding square: radius 3 gives 6 by 6, which must reach more than 2
    // into a text both ways.
    for (const ui::PaintCall* mark : marks) {
        const ui::Rect dot =
            ui::Rect::from_center_size(mark->center, ui::Vec2::splat(2 * mark->circle_radius))
                .intersect(mark->clip);
        for (const ShownText& t : texts)
            if (t.target == mark->target && overlaps(dot, t.shown))
                faults.insert("a mark over: " + in_quotes(t.text));
    }

    struct Shown {
        const ui::TreeNode* node;
        ui::Rect rect;
    };
    std::vector<Shown> controls;
    for (const ui::TreeNode& node : tree) {
        if (!is_control(node) || !node.rect.is_positive())
            continue;
        const std::optional<ui::Rect> column = views.column_of(node.rect);
        // Only a control that no scroll view's column or row holds can be outside the window. The
        // others are cut to their view, and drop out when nothing of them is left.
        if (!column && !inside(node.rect, window)) {
            faults.insert("outside the window: " + control_name(node));
            continue;
        }
        const ui::Rect shown = column ? node.rect.intersect(*column) : node.rect;
        if (shown.is_positive())
            controls.push_back({&node, shown});
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Shown& a = controls[i];
            const Shown& b = controls[j];
            // A control that lies wholly within another, give or take `slack`, is taken as nested
            // and not as a collision; only partial overlaps in the same window count.
            if (a.node->window != b.node->window || !overlaps(a.rect, b.rect) || inside(a.rect, b.rect) ||
                inside(b.rect, a.rect))
                continue;
            faults.insert("controls overlap: " + control_name(*a.node) + " and " + control_name(*b.node));
        }
    return {faults.begin(), faults.end()};
}

} // namespace zevo::ui_shot_testing
